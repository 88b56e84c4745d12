#include "TFrameTAGSPropertyEditor.h"

#include <QFormLayout>
#include <QLineEdit>

#include "LeituraEscritaModuloGenerica.h"
#include "ModuloTAGS.h"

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
    bloco_->SetValorParamModulo(QString::fromLatin1(kId), QStringLiteral("name"), editName_->text());
    return true;
}

} // namespace tags
