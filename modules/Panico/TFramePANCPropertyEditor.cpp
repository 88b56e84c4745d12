#include "TFramePANCPropertyEditor.h"

#include <QFormLayout>
#include <QLineEdit>

#include "LeituraEscritaModuloGenerica.h"

namespace panico {

namespace {

const QString kModulo = QStringLiteral("panc");

QLineEdit* Campo(const QString& nome, const QString& texto, QWidget* dono) {
    auto* e = new QLineEdit(texto, dono);
    e->setObjectName(nome);
    e->setMaxLength(32);
    e->setFixedWidth(187);
    return e;
}

} // namespace

TFramePANCPropertyEditor::TFramePANCPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    resize(282, 285);
    QString local, mensagem;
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
    bloco_->SetValorParamModulo(kModulo, QStringLiteral("location"), editLocal_->text());
    bloco_->SetValorParamModulo(kModulo, QStringLiteral("message"), editMensagem_->text());
    return true;
}

} // namespace panico
