/*
 * Fills the base box as an error, with one button that Escape also presses.
 */
#include "TFormErro.h"

#include <QPushButton>

#include "ServicoDialogos.h"

TFormErro::TFormErro(QWidget* dono, const QString& texto) : TFormGeral(dono, texto) {
    Configurar(QString::fromUtf8("Erro"), 14868991, QStringLiteral("erro"));
    SetBotaoEscape(AddBotao(QStringLiteral("OK"), mrOk));
}
