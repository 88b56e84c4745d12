/*
 * Edits a tag block's name: the field is filled from the block on construction, and Aplicar writes
 * it back only after the text passes the check.
 */
#include "TFrameTAGSPropertyEditor.h"

#include <QFormLayout>
#include <QLineEdit>

#include "LeituraEscritaModuloGenerica.h"
#include "ModuloTAGS.h"
#include "ServicoMensagens.h"
#include "TextoEquipamento.h"

namespace tags {

TFrameTAGSPropertyEditor::TFrameTAGSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameTAGSPropertyEditor"));
    resize(234, 333);
    editName_ = new QLineEdit(Valor(*bloco_, "name"));
    editName_->setObjectName(QStringLiteral("editName"));
    auto* l = new QFormLayout(this);
    l->addRow(QStringLiteral("Name:"), editName_);
}

bool TFrameTAGSPropertyEditor::Aplicar() {
    if (const QString erro = kit::RecusaTexto(QStringLiteral("Name"), editName_->text()); !erro.isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromUtf8(kIdentidade.descricao), erro);
        return false;
    }
    // The text is stored as typed, outer spaces included; returning false above leaves the block's
    // old name in place.
    bloco_->SetValorParamModulo(QString::fromLatin1(kId), QStringLiteral("name"), editName_->text());
    return true;
}

} // namespace tags
