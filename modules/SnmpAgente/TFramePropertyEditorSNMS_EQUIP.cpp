/*
 * Shows the property page of the equipment block and stores its two values. The constructor fills
 * the fields from the block, and Aplicar checks the name and writes both back. The page keeps a
 * pointer to the block, which must stay alive as long as the page can be applied.
 */
#include "TFramePropertyEditorSNMS_EQUIP.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>

#include "EditInteiroCortado.h"
#include "EmissorTabela.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloSNMS.h"
#include "ServicoMensagens.h"
#include "TextoEquipamento.h"

namespace snms {

TFramePropertyEditorSNMS_EQUIP::TFramePropertyEditorSNMS_EQUIP(LeituraEscritaModuloGenerica* bloco,
                                                               QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFramePropertyEditorSNMS_EQUIP"));
    auto* f = new QFormLayout(this);
    // Created without a parent; addRow below places it in the page's layout, which makes the page
    // its owner.
    editName_ = new QLineEdit;
    editName_->setObjectName(QStringLiteral("editName"));
    editOID_ = new widgets::EditInteiroCortado;
    editOID_->setObjectName(QStringLiteral("editOID"));
    editOID_->setRange(1000, 65535);
    editOID_->setValue(1000);
    f->addRow(QStringLiteral("Nome:"), editName_);
    f->addRow(QStringLiteral("OID:"), editOID_);
    editName_->setText(ValorModulo(*bloco_, "NAME"));
    // toInt gives 0 for a missing or non-numeric text, which lies below the range set above.
    editOID_->setValue(ValorModulo(*bloco_, "OID").toInt());
}

// Both checks come before the first write, so a refused name leaves the block unchanged.
bool TFramePropertyEditorSNMS_EQUIP::Aplicar() {
    // Trimming serves only this test: a name of spaces is refused, but an accepted one is stored
    // as typed.
    if (kit::EmissorTabela::Aparar(editName_->text()).isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(),
                             QStringLiteral("Nome não pode ficar vazio!"));
        return false;
    }
    if (const QString erro = kit::RecusaTexto(QStringLiteral("Nome"), editName_->text()); !erro.isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), erro);
        return false;
    }
    const QString m = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(m, QStringLiteral("NAME"), editName_->text());
    bloco_->SetValorParamModulo(m, QStringLiteral("OID"), QString::number(editOID_->value()));
    return true;
}

} // namespace snms
