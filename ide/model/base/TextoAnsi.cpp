/*
 * Converts by way of UTF-8 in both directions, since the code page functions take and give
 * std::string.
 */
#include "TextoAnsi.h"

#include "Windows1252.h"

QByteArray ParaAnsi(const QString& texto) {
    return QByteArray::fromStdString(win1252::DeUtf8(texto.toStdString()));
}

QString DeAnsi(const QByteArray& bytes) {
    return QString::fromStdString(win1252::ParaUtf8(std::string_view(bytes.constData(), bytes.size())));
}
