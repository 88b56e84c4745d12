/*
 * Shows the block's element count in a spin box and writes it back when applied. The constructor
 * reads the definition before the count, since the definition names the count's parameter, and an
 * exception from either leaves no page.
 */
#include "TTFrameDYNA_PropertyEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "EditInteiroCortado.h"

namespace dynarray {

TTFrameDYNA_PropertyEditor::TTFrameDYNA_PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco), definicao_(LerDefinicao(*bloco)) {
    const int contagem = LerContagem(*bloco_, definicao_);
    Label = new QLabel(definicao_.rotulo, this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editValue = new widgets::EditInteiroCortado(this);
    editValue->setObjectName(QStringLiteral("editValue"));
    // The range goes in before the value because a spin box clamps what it is given: under Qt's
    // default maximum of 99, a count of 100 would show as 99.
    editValue->setRange(definicao_.minimo, definicao_.maximo);
    editValue->setValue(contagem);
    // Kept apart from the box, which shows a stored 500 as 100 when that is the maximum.
    contagemLida_ = contagem;
    lido_.Guardar(editValue, QString::number(contagem));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Label, 1);
    layout->addWidget(editValue);
}

bool TTFrameDYNA_PropertyEditor::Aplicar() {
    // Text still being typed becomes the box's value here, before value() is read.
    editValue->interpretText();
    // An untouched count goes back as read, even beyond the limits: the build reports it.
    GravarContagem(*bloco_, definicao_, lido_.Alterado(editValue) ? editValue->value() : contagemLida_);
    return true;
}

} // namespace dynarray
