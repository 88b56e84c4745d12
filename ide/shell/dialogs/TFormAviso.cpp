/*
 * Fills the base box as a warning, with one button that Escape also presses.
 */
#include "TFormAviso.h"

#include <QPushButton>

#include "ServicoDialogos.h"

TFormAviso::TFormAviso(QWidget* dono, const QString& texto) : TFormGeral(dono, texto) {
    Configurar(QString::fromUtf8("Aviso"), 14548991, QStringLiteral("aviso"));
    SetBotaoEscape(AddBotao(QStringLiteral("OK"), mrOk));
}
