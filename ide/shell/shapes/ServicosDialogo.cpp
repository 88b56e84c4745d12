/*
 * Default behaviour of the replaceable dialogs: each std::function runs a modal Qt dialog until
 * another is assigned. The colour and font choosers write to their argument only when the user
 * confirms.
 */
#include "ServicosDialogo.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QMessageBox>

std::function<int(int, const QString&)> ServicosDialogo::mostrarDialogo = [](int tipo, const QString& texto) {
    switch (tipo) {
    case 0:
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), texto);
        return 1;
    case 1:
        QMessageBox::warning(nullptr, QStringLiteral("Aviso"), texto);
        return 1;
    case 2:
        QMessageBox::information(nullptr, QStringLiteral("Informação"), texto);
        return 1;
    default:
        // Any kind but 0, 1 and 2 ends up here, and any answer but Yes gives 7.
        return QMessageBox::question(nullptr, QStringLiteral("Confirmação"), texto) == QMessageBox::Yes ? 6
                                                                                                        : 7;
    }
};

std::function<bool(QColor&, QWidget*)> ServicosDialogo::escolherCor = [](QColor& cor, QWidget* pai) {
    const QColor c = QColorDialog::getColor(cor, pai);
    // A cancelled dialog returns an invalid colour.
    if (!c.isValid()) return false;
    cor = c;
    return true;
};

std::function<bool(QFont&, QWidget*)> ServicosDialogo::escolherFonte = [](QFont& fonte, QWidget* pai) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, fonte, pai);
    if (ok) fonte = f;
    return ok;
};
