/*
 * Runs the forcing and releasing of an input for the dialogs derived from it. The derived
 * constructor builds its controls and passes them to Montar, which adds the buttons; a click then
 * forces with the derived class's writes or clears the force. Success closes the dialog, while a
 * failure shows the kind's own error text and leaves it open for another try.
 */
#include "TFormIODebugBase.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ServicoMensagens.h"

namespace io {

// The flag is read through debug in the initialiser list, so debug must not be null.
TFormIODebugBase::TFormIODebugBase(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, int offsetForcado,
                                   const QString& titulo, IdTexto erroForcar, IdTexto erroAuto)
    : QDialog(dono), debug_(debug), offsetForcado_(offsetForcado),
      forcadoAntes_(LerForcado(*debug, offsetForcado)), erroForcar_(erroForcar), erroAuto_(erroAuto) {
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
}

void TFormIODebugBase::Montar(QWidget* valores) {
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnAuto_ = new QPushButton(QStringLiteral("AUTO"), this);
    btnAuto_->setObjectName(QStringLiteral("btnAuto"));
    btnAuto_->setEnabled(forcadoAntes_);
    auto* forcar = new QPushButton(QStringLiteral("FORÇAR"), this);
    forcar->setObjectName(QStringLiteral("btnForcar"));
    forcar->setDefault(true);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAuto_, &QPushButton::clicked, this, [this] { Auto(); });
    connect(forcar, &QPushButton::clicked, this, [this] { Forcar(); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cancelar);
    botoes->addStretch();
    botoes->addWidget(btnAuto_);
    botoes->addWidget(forcar);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(valores);
    coluna->addLayout(botoes);
    // The height comes from the finished layout, so the value controls must already be in their
    // group when Montar is called.
    setFixedWidth(329);
    setFixedHeight(sizeHint().height());
}

void TFormIODebugBase::Forcar() {
    // The io:: prefix is needed because the member Forcar hides the free function. EscritasValores
    // is called at each click, so a retry takes the values as edited by then.
    if (io::Forcar(*debug_, offsetForcado_, forcadoAntes_, EscritasValores())) {
        accept();
        return;
    }
    btnAuto_->setEnabled(forcadoAntes_);
    kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(), Texto(erroForcar_));
}

void TFormIODebugBase::Auto() {
    if (Liberar(*debug_, offsetForcado_)) {
        accept();
        return;
    }
    kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(), Texto(erroAuto_));
}

} // namespace io
