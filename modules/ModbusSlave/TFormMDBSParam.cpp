/*
 * Asks for one value in a modal dialog and closes with acceptance only when the text converts to
 * the kind requested. The validator merely limits what can be typed, while BitBtn2Click does the
 * real conversion and leaves the result in `valor`. Callers should read `valor` after the dialog
 * was accepted, since a cancel leaves it empty.
 */
#include "TFormMDBSParam.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "BotoesDialogo.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"

namespace mdbs {

// An unknown kind still builds the dialog, without a validator, and is refused when "OK" is
// pressed.
TFormMDBSParam::TFormMDBSParam(QWidget* dono, const QString& padrao, int t, const QString& rotulo)
    : QDialog(dono), tipo(t) {
    setObjectName(QStringLiteral("TFormMDBSParam"));
    setWindowTitle(QStringLiteral("Selecionar parâmetro"));
    resize(438, 104);
    Label1 = new QLabel(rotulo);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setPointSize(10);
    Label1->setFont(f);
    editValue = new QLineEdit(padrao);
    editValue->setObjectName(QStringLiteral("editValue"));
    // Digits, a sign and a separator while typing; the conversion decides on "OK".
    if (tipo >= tInteiro64 && tipo <= tReal)
        editValue->setValidator(new QRegularExpressionValidator(
            QRegularExpression(tipo == tReal ? QStringLiteral("[-+]?[0-9]*[.,]?[0-9]*")
                                             : QStringLiteral("[-+]?[0-9]*")),
            editValue));
    auto* botoes = widgets::BotoesDialogo(widgets::OrdemBotoes::CancelarAEsquerda, this);
    BitBtn1 = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter in the text field then acts as "OK".
    BitBtn2->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(Label1);
    coluna->addWidget(editValue);
    coluna->addWidget(botoes);
}

// Every failing path returns before accept(), so the dialog stays open with the typed text. For
// example, "3000000000" passes as tInteiro64 but fails as tInteiro32, whose highest value is
// 2147483647.
void TFormMDBSParam::BitBtn2Click() {
    const QString texto = editValue->text();
    bool ok = true;
    qint64 n = 0;
    double r = 0;
    switch (tipo) {
    case tTexto:
        break;
    case tInteiro64:
        ok = kit::TextoParaInteiro(texto, n);
        break;
    case tInteiro32:
        ok = kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, n);
        break;
    case tReal:
        ok = kit::TextoParaReal(texto, r);
        break;
    default:
        kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(),
                             QStringLiteral("Tipo de parâmetro inválido."));
        return;
    }
    if (!ok) {
        kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(),
                             QStringLiteral("'%1' não é um valor válido.").arg(texto));
        editValue->setFocus();
        return;
    }
    // The text is stored as typed, not the converted number, so a caller that needs a number
    // converts it again.
    valor = texto;
    accept();
}

} // namespace mdbs
