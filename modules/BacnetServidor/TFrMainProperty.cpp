#include "TFrMainProperty.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "EditorPropriedadesBACS.h"
#include "TFrameBACSPropertyEditor.h"

namespace bacs {

TFrMainProperty::TFrMainProperty(LeituraEscritaModuloGenerica* bloco, QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("TFrMainProperty"));
    setWindowTitle(QStringLiteral("Propriedades do objeto"));
    editor_ = CriarEditorPropriedades(bloco, this, &motivo_);

    auto* salvar =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salvar"), this);
    salvar->setObjectName(QStringLiteral("btSalvar"));
    salvar->setDefault(true);
    auto* cancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                     QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btCancelar"));
    connect(salvar, &QPushButton::clicked, this, [this] {
        if (Aplicar())
            accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cancelar);
    botoes->addStretch();
    botoes->addWidget(salvar);
    auto* coluna = new QVBoxLayout(this);
    if (editor_ != nullptr)
        coluna->addWidget(editor_, 1);
    coluna->addLayout(botoes);
    if (editor_ == nullptr || dynamic_cast<TFrameBACSPropertyEditor*>(editor_) != nullptr)
        setFixedSize(340, 431);
    else
        coluna->setSizeConstraint(QLayout::SetFixedSize);
}

bool TFrMainProperty::Aplicar() {
    return editor_ != nullptr && editor_->Aplicar();
}

} // namespace bacs
