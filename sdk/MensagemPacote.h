#pragma once

// A package's message box: through the program's dialog service when there is one
// (PonteDialogos.h); without it a plain message box; without a graphical application nothing.
// One routine for every package family. Needs Qt Widgets.

#include <QApplication>
#include <QMessageBox>

#include "PonteDialogos.h"

namespace ponte_dialogos {

// Answers the standard button pressed (QMessageBox::Ok for "OK").
inline int MostrarMensagemPacote(QWidget* dono, Icone icone, const QString& titulo, const QString& texto,
                                 const QString& detalhe = {}) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return QMessageBox::Ok;
    int resposta = QMessageBox::Ok;
    if (PedirMensagemPonte(icone, titulo, texto, detalhe, &resposta))
        return resposta;
    const QMessageBox::Icon i = icone == Icone::Erro    ? QMessageBox::Critical
                                : icone == Icone::Aviso ? QMessageBox::Warning
                                                        : QMessageBox::Information;
    QMessageBox caixa(i, titulo, texto, QMessageBox::Ok, dono);
    if (!detalhe.isEmpty())
        caixa.setInformativeText(detalhe);
    return caixa.exec();
}

} // namespace ponte_dialogos
