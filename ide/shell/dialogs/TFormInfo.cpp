/*
 * Fills the base box as information, with one button that Escape also presses.
 */
#include "TFormInfo.h"

#include <QPushButton>

#include "ServicoDialogos.h"

TFormInfo::TFormInfo(QWidget* dono, const QString& texto) : TFormGeral(dono, texto) {
    Configurar(QString::fromUtf8("Informação"), 16770250, QStringLiteral("info"));
    SetBotaoEscape(AddBotao(QStringLiteral("OK"), mrOk));
}
