/*
 * Edits the tag of a block plus the values its subtype uses: two texts for bool, a number of
 * decimals for float, nothing more for the rest. The constructor builds the same widgets for every
 * subtype, then loads the ones in use and disables the others. Aplicar follows the same split: it
 * validates the tag and the fields in use, stops at the first refusal with a message, and writes
 * to the block once all of them pass.
 */
#include "TFrameSMS_SendEditor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "InteiroNaFaixa.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloSMS.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"
#include "TextoEquipamento.h"

namespace sms {

namespace {

// Disabling stops input; the palette change also gives the field the button colour as background,
// a cue that the subtype does not use it.
void Desabilitar(QWidget* w) {
    w->setEnabled(false);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    w->setPalette(p);
}

} // namespace

TFrameSMS_SendEditor::TFrameSMS_SendEditor(LeituraEscritaModuloGenerica* bloco, const QString& subtipo,
                                           QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco), subtipo_(subtipo) {
    setObjectName(QStringLiteral("TFrameSMS_SendEditor"));
    resize(335, 395);
    editTag_ = new QLineEdit(Valor(*bloco_, QStringLiteral("TAG")));
    editTag_->setObjectName(QStringLiteral("editTag"));
    editTRUEText_ = new QLineEdit;
    editTRUEText_->setObjectName(QStringLiteral("editTRUEText"));
    editFALSEText_ = new QLineEdit;
    editFALSEText_->setObjectName(QStringLiteral("editFALSEText"));
    editDecimals_ = new widgets::EditInteiroCortado;
    editDecimals_->setObjectName(QStringLiteral("editDecimals"));
    // Needs editDecimals_ to exist already. The limits are applied at OK, not on loading: a stored
    // 12 is shown and then refused.
    decimais_ =
        std::make_unique<InteiroNaFaixa>(editDecimals_, QStringLiteral("Decimais"), 0, kDecimaisMaximo);

    auto* grupoBool = new QGroupBox(QStringLiteral("  BOOL  "));
    auto* fb = new QFormLayout(grupoBool);
    fb->addRow(QStringLiteral("Texto para TRUE:"), editTRUEText_);
    fb->addRow(QStringLiteral("Texto para FALSE:"), editFALSEText_);
    auto* grupoFloat = new QGroupBox(QStringLiteral("  FLOAT  "));
    auto* ff = new QFormLayout(grupoFloat);
    ff->addRow(QStringLiteral("Decimais:"), editDecimals_);
    auto* tag = new QFormLayout;
    tag->addRow(QStringLiteral("Tag:"), editTag_);
    // Installing this layout makes the page the parent of the groups, which in turn own the fields
    // created above without a parent.
    auto* l = new QVBoxLayout(this);
    l->addLayout(tag);
    l->addWidget(grupoBool);
    l->addWidget(grupoFloat);
    l->addStretch();

    if (subtipo_ == QLatin1String("bool")) {
        editTRUEText_->setText(Valor(*bloco_, QStringLiteral("TRUE_TEXT")));
        editFALSEText_->setText(Valor(*bloco_, QStringLiteral("FALSE_TEXT")));
        Desabilitar(editDecimals_);
    } else if (subtipo_ == QLatin1String("float")) {
        QString decimais;
        // When the read returns false the field keeps its starting value.
        if (bloco_->GetValorParamModulo(QString::fromLatin1(kId), QStringLiteral("DECIMALS"), decimais))
            decimais_->Carregar(decimais);
        Desabilitar(editTRUEText_);
        Desabilitar(editFALSEText_);
    } else {
        Desabilitar(editTRUEText_);
        Desabilitar(editFALSEText_);
        Desabilitar(editDecimals_);
    }
}

// Defined here, where InteiroNaFaixa is a complete type. The member is destroyed before the base
// class deletes the spin box it was given.
TFrameSMS_SendEditor::~TFrameSMS_SendEditor() = default;

bool TFrameSMS_SendEditor::Aplicar() {
    auto recusar = [&](int numero) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao),
                             Mensagem(numero));
        return false;
    };
    // Every check first: a refused page writes nothing.
    const bool booleano = subtipo_ == QLatin1String("bool");
    if (editTag_->text().trimmed().isEmpty())
        return recusar(34003);
    // The two texts are required for bool alone; elsewhere their fields are disabled and may be
    // blank without refusing the page.
    if (booleano && editTRUEText_->text().trimmed().isEmpty())
        return recusar(34004);
    if (booleano && editFALSEText_->text().trimmed().isEmpty())
        return recusar(34005);
    // Subtypes other than bool pass empty strings for the two texts, so in effect just the tag is
    // examined.
    if (const QString erro = kit::RecusaTextos(
            {{QStringLiteral("Tag"), editTag_->text()},
             {QStringLiteral("Texto para TRUE"), booleano ? editTRUEText_->text() : QString()},
             {QStringLiteral("Texto para FALSE"), booleano ? editFALSEText_->text() : QString()}});
        !erro.isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao), erro);
        return false;
    }
    QString decimais, erro;
    // Texto either fills decimais with the text to store or fills erro with the reason. It runs
    // before the writes, so a bad number leaves even the tag unchanged.
    if (subtipo_ == QLatin1String("float") && !decimais_->Texto(decimais, erro)) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao), erro);
        return false;
    }
    const QString m = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(m, QStringLiteral("TAG"), editTag_->text());
    if (booleano) {
        bloco_->SetValorParamModulo(m, QStringLiteral("TRUE_TEXT"), editTRUEText_->text());
        bloco_->SetValorParamModulo(m, QStringLiteral("FALSE_TEXT"), editFALSEText_->text());
    } else if (subtipo_ == QLatin1String("float")) {
        bloco_->SetValorParamModulo(m, QStringLiteral("DECIMALS"), decimais);
    }
    return true;
}

} // namespace sms
