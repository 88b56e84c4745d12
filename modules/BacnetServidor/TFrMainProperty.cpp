/*
 * Wraps a block's property page in a dialog with "Cancelar" and "Salvar". The constructor asks for
 * the page that suits the block and sizes the dialog by the kind it gets. The caller must check
 * Editor before showing the dialog, since without a page only the buttons are there.
 */
#include "TFrMainProperty.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "BotoesDialogo.h"
#include "EditorPropriedadesBACS.h"
#include "PaginaEmDialogo.h"
#include "TFrameBACSPropertyEditor.h"

namespace bacs {

TFrMainProperty::TFrMainProperty(LeituraEscritaModuloGenerica* bloco, QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("TFrMainProperty"));
    setWindowTitle(QStringLiteral("Propriedades do objeto"));
    editor_ = CriarEditorPropriedades(bloco, this, &motivo_);

    auto* botoes = widgets::BotoesDialogo(widgets::OrdemBotoes::CancelarAEsquerda, this);
    auto* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancelar->setObjectName(QStringLiteral("btCancelar"));
    auto* salvar = botoes->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole);
    salvar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    salvar->setObjectName(QStringLiteral("btSalvar"));
    salvar->setDefault(true);
    // The click is handled directly instead of through the box's accepted signal, so accept runs
    // only after Aplicar returns true.
    connect(salvar, &QPushButton::clicked, this, [this] {
        if (Aplicar())
            accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* coluna = new QVBoxLayout(this);
    if (editor_ != nullptr)
        coluna->addWidget(editor_, 1);
    coluna->addWidget(botoes);
    // The general page, or no page, gets a fixed size; for the others the layout holds the dialog
    // at its size hint and follows it when it changes.
    if (editor_ == nullptr || dynamic_cast<TFrameBACSPropertyEditor*>(editor_) != nullptr)
        setFixedSize(kit::TamanhoQueCabe(*this, QSize(340, 431)));
    else
        coluna->setSizeConstraint(QLayout::SetFixedSize);
}

// With no page it returns false, so "Salvar" cannot close the dialog as accepted.
bool TFrMainProperty::Aplicar() {
    return editor_ != nullptr && editor_->Aplicar();
}

} // namespace bacs
