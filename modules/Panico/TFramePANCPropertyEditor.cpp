/*
 * Shows the location and message of one panic block in two text fields and writes them back on
 * request. The constructor copies the block's values into the fields, and nothing typed reaches
 * the block until Aplicar runs. The page keeps a plain pointer to the block, which must outlive
 * it.
 */
#include "TFramePANCPropertyEditor.h"

#include "CampoTexto.h"
#include "LeituraEscritaModuloGenerica.h"
#include <QFormLayout>

namespace panico {

namespace {

const QString kModulo = QStringLiteral("panc");

kit::CampoTexto* Campo(const QString& nome, const QString& texto, QWidget* dono) {
    auto* e = new kit::CampoTexto(32, dono);
    e->setObjectName(nome);
    e->SetTextoGuardado(texto);
    e->setFixedWidth(187);
    return e;
}

} // namespace

TFramePANCPropertyEditor::TFramePANCPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    resize(282, 285);
    QString local, mensagem;
    // The results of the lookups are ignored, so a missing parameter does not stop the page from
    // opening.
    bloco_->GetValorParamModulo(kModulo, QStringLiteral("location"), local);
    bloco_->GetValorParamModulo(kModulo, QStringLiteral("message"), mensagem);
    editLocal_ = Campo(QStringLiteral("editLocal"), local, this);
    editMensagem_ = Campo(QStringLiteral("editMensagem"), mensagem, this);
    auto* layout = new QFormLayout(this);
    layout->setLabelAlignment(Qt::AlignRight);
    layout->addRow(QStringLiteral("Local:"), editLocal_);
    layout->addRow(QStringLiteral("Mensagem:"), editMensagem_);
}

bool TFramePANCPropertyEditor::Aplicar() {
    // Both texts are stored without a check, so applying cannot be refused and the result is
    // always true.
    bloco_->SetValorParamModulo(kModulo, QStringLiteral("location"), editLocal_->text());
    bloco_->SetValorParamModulo(kModulo, QStringLiteral("message"), editMensagem_->text());
    return true;
}

} // namespace panico
