/*
 * Edits a message block: recipient, minimum time between messages and text. The constructor fills
 * the fields from the block, and Aplicar checks them all before it writes anything back. The time
 * goes through InteiroNaFaixa, which loads the stored text and judges it again at OK.
 */
#include "TFrameSMS_MessageEditor.h"

#include <memory>

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "EditTexto.h"
#include "InteiroNaFaixa.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloSMS.h"
#include "NumerosModulo.h"
#include "ParametrosBloco.h"
#include "ServicoMensagens.h"
#include "TextoEquipamento.h"

namespace sms {

// The block is read at once and kept for Aplicar, so it must not be null and must outlive the
// page.
TFrameSMS_MessageEditor::TFrameSMS_MessageEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameSMS_MessageEditor"));
    resize(335, 250);
    editDestinatario_ = new QLineEdit(Valor(*bloco_, QStringLiteral("DEST")));
    editDestinatario_->setObjectName(QStringLiteral("editDestinatario"));
    editTempoMin_ = new widgets::EditInteiroCortado;
    editTempoMin_->setObjectName(QStringLiteral("editTempoMin"));
    // The limits are in minutes: 1440 is 24 hours.
    tempo_ = std::make_unique<InteiroNaFaixa>(editTempoMin_, QStringLiteral("Tempo mínimo entre mensagens"),
                                              0, 1440);
    QString tempo;
    // Without a stored time nothing is loaded, and the field stays at its lowest value, 0.
    if (bloco_->GetValorParam(QStringLiteral("TEMPO_MIN"), tempo))
        tempo_->Carregar(tempo);
    editMensagem_ = new widgets::EditTexto;
    editMensagem_->setObjectName(QStringLiteral("editMensagem"));
    editMensagem_->setPlainText(Valor(*bloco_, QStringLiteral("MENSAGEM")));
    // Installed on the page, the layout makes the page the parent of the fields added to it, so Qt
    // deletes them with it.
    auto* l = new QFormLayout(this);
    // Each field under its caption: beside the long caption of the time, the recipient would show
    // only the end of a number.
    l->setRowWrapPolicy(QFormLayout::WrapAllRows);
    l->addRow(QStringLiteral("Destinatário:"), editDestinatario_);
    l->addRow(QStringLiteral("Tempo mínimo entre mensagens (minutos):"), editTempoMin_);
    l->addRow(QStringLiteral("Mensagem:"), editMensagem_);
}

// Defined here, where InteiroNaFaixa is a complete type, as the unique_ptr needs to delete it.
TFrameSMS_MessageEditor::~TFrameSMS_MessageEditor() = default;

bool TFrameSMS_MessageEditor::Aplicar() {
    // Shows the numbered message and returns false, so that each check can refuse in a single
    // return.
    auto recusar = [&](int numero) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao),
                             Mensagem(numero));
        return false;
    };
    // Trimming serves the test only; the recipient is stored as typed, blanks included.
    if (editDestinatario_->text().trimmed().isEmpty())
        return recusar(34000);
    // Qt gives line breaks as a single \n, while the block stores \r\n: "a\nb" becomes "a\r\nb".
    // Done before the checks, so they see the text that will be stored.
    const QString mensagem = editMensagem_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    if (mensagem.trimmed().isEmpty())
        return recusar(34001);
    // An empty answer means both texts are accepted; otherwise it is the message to show.
    if (const QString erro = kit::RecusaTextos({{QStringLiteral("Destinatário"), editDestinatario_->text()},
                                                {QStringLiteral("Mensagem"), mensagem}});
        !erro.isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao), erro);
        return false;
    }
    QString tempo, erro;
    if (!tempo_->Texto(tempo, erro)) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao), erro);
        return false;
    }
    if (!kit::ConferirParametros(this, QString::fromLatin1(kIdentidade.descricao), *bloco_,
                                 {QStringLiteral("TEMPO_MIN")}))
        return false;
    // Writing starts only after the last check, so a refusal leaves these values in the block
    // untouched.
    const QString m = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(m, QStringLiteral("DEST"), editDestinatario_->text());
    bloco_->SetValorParam(QStringLiteral("TEMPO_MIN"), tempo);
    bloco_->SetValorParamModulo(m, QStringLiteral("MENSAGEM"), mensagem);
    return true;
}

} // namespace sms
