/*
 * Carries out the forcing and releasing of a block's value on the controller, leaving the value
 * controls to derived dialogs. The constructor reads the forced flag, then the derived constructor
 * creates its controls and calls Montar, which adds the buttons. A click on FORÇAR collects the
 * writes from EscritasValores and runs them; AUTO only clears the flag. forcadoAntes_ links the
 * steps: it decides whether AUTO is enabled and what a failed force goes back to.
 */
#include "TFormBACSDebugBase.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "ServicoMensagens.h"

namespace bacs {

// debug is used here and again at each click, so it must not be null and must outlive the dialog.
TFormBACSDebugBase::TFormBACSDebugBase(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug,
                                       int offsetForcado, const QString& titulo, const QString& erroEscrita)
    : QDialog(dono), debug_(debug), offsetForcado_(offsetForcado), erroEscrita_(erroEscrita) {
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    bool forcado = false;
    // A failed read counts as not forced: the read must succeed and the flag must be set.
    forcadoAntes_ = debug_->LerBool(offsetForcado_, &forcado) && forcado;
}

QDoubleSpinBox* TFormBACSDebugBase::CampoValor(QWidget* pai) {
    auto* e = new QDoubleSpinBox(pai);
    e->setObjectName(QStringLiteral("editValue"));
    e->setDecimals(1);
    e->setAlignment(Qt::AlignCenter);
    // The spin box's default range is 0 to 99.99, so it is widened to all finite floats; with one
    // decimal, 21.37 is shown as 21.4.
    e->setRange(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    return e;
}

void TFormBACSDebugBase::Montar(QWidget* valores) {
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancel"));
    btnAuto_ = new QPushButton(QStringLiteral("AUTO"), this);
    btnAuto_->setObjectName(QStringLiteral("btnAuto"));
    btnAuto_->setEnabled(forcadoAntes_);
    auto* forcar = new QPushButton(QStringLiteral("FORÇAR"), this);
    forcar->setObjectName(QStringLiteral("btnForce"));
    forcar->setDefault(true);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAuto_, &QPushButton::clicked, this, [this] { btnAutoClick(); });
    connect(forcar, &QPushButton::clicked, this, [this] { btnForceClick(); });
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cancelar);
    botoes->addStretch();
    botoes->addWidget(btnAuto_);
    botoes->addWidget(forcar);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(valores);
    coluna->addLayout(botoes);
    // The height comes from the size hint, so valores must already hold its controls when Montar
    // is called.
    setFixedSize(329, sizeHint().height());
}

// If the flag write fails, no value is written and the block's mark stays as it was. If a value
// write fails, the remaining ones are skipped and only the flag is put back. For example, with the
// flag found clear and the second value failing, the flag goes true and then false, and AUTO stays
// disabled.
void TFormBACSDebugBase::btnForceClick() {
    const std::vector<Escrita> valores = EscritasValores();
    bool ok = debug_->EscreverBool(offsetForcado_, true);
    if (ok) {
        for (const Escrita& escrever : valores) {
            if (escrever(*debug_))
                continue;
            ok = false;
            // When even the way back fails, the controller holds the flag set: so does the mark.
            if (!debug_->EscreverBool(offsetForcado_, forcadoAntes_))
                forcadoAntes_ = true;
            debug_->SetForcado(forcadoAntes_);
            break;
        }
    }
    if (ok) {
        forcadoAntes_ = true;
        debug_->SetForcado(true);
        accept();
        return;
    }
    // When the flag could not be put back, forcadoAntes_ is now true, so AUTO becomes available to
    // clear it.
    btnAuto_->setEnabled(forcadoAntes_);
    kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(), erroEscrita_);
}

void TFormBACSDebugBase::btnAutoClick() {
    if (debug_->EscreverBool(offsetForcado_, false)) {
        debug_->SetForcado(false);
        accept();
        return;
    }
    kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(), erroEscrita_);
}

} // namespace bacs
