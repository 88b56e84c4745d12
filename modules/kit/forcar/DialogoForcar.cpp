/*
 * Runs the force/AUTO exchange between a dialog and the live data. A derived constructor first
 * creates its value controls, filled from that data, and then calls Montar to set the buttons
 * below them. FORÇAR asks the derived class for its writes and hands them to Forcar, while AUTO
 * goes to Liberar. Success closes the dialog; a failure shows a message and leaves it open. The
 * forced flag read on opening enables AUTO and is updated by Forcar.
 */
#include "DialogoForcar.h"

#include <cstdint>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>

#include "CampoFloat.h"
#include "EditInteiroCortado.h"
#include "ServicoMensagens.h"

namespace kit {

// `debug` is read already in the initialiser list, so it must not be null, and it has to outlive
// the dialog, which keeps the pointer for its later writes.
DialogoForcar::DialogoForcar(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, int offsetForcado,
                             const QString& titulo, const QString& erroForcar, const QString& erroAuto)
    : QDialog(dono), debug_(debug), offsetForcado_(offsetForcado),
      forcadoAntes_(LerForcado(*debug, offsetForcado)), erroForcar_(erroForcar), erroAuto_(erroAuto) {
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
}

void DialogoForcar::Montar(QWidget* valores) {
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnAuto = new QPushButton(QStringLiteral("AUTO"), this);
    btnAuto->setObjectName(QStringLiteral("btnAuto"));
    // AUTO has something to release only when the point was found forced.
    btnAuto->setEnabled(forcadoAntes_);
    btnForce = new QPushButton(QStringLiteral("FORÇAR"), this);
    btnForce->setObjectName(QStringLiteral("btnForce"));
    btnForce->setDefault(true);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAuto, &QPushButton::clicked, this, [this] { btnAutoClick(); });
    connect(btnForce, &QPushButton::clicked, this, [this] { btnForceClick(); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnCancelar);
    botoes->addStretch();
    for (QPushButton* b : {btnCancelar, btnAuto, btnForce})
        b->setFixedSize(100, 25);
    botoes->addWidget(btnAuto);
    botoes->addWidget(btnForce);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(valores);
    coluna->addLayout(botoes);
    // The width is fixed and the height comes from the finished layout, so this has to follow the
    // adding of the controls and buttons.
    setFixedSize(329, sizeHint().height());
}

// The writes are built before Forcar starts, so the values are already taken from the controls
// when the flag is set.
void DialogoForcar::btnForceClick() {
    if (Forcar(*debug_, offsetForcado_, forcadoAntes_, EscritasValores())) {
        accept();
        return;
    }
    // After a failure the flag may have stayed set in the controller; Forcar then turned
    // `forcadoAntes_` true, and AUTO becomes available to release the point.
    btnAuto->setEnabled(forcadoAntes_);
    MostrarMensagem(this, Icone::Erro, QCoreApplication::applicationName(), erroForcar_);
}

void DialogoForcar::btnAutoClick() {
    if (Liberar(*debug_, offsetForcado_)) {
        accept();
        return;
    }
    MostrarMensagem(this, Icone::Erro, QCoreApplication::applicationName(), erroAuto_);
}

CampoFloat* DialogoForcar::CampoFloatEm(QWidget* pai, int offset, const char* nome) {
    auto* campo = new CampoFloat(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    float valor = 0;
    if (!debug_->LerFloat(offset, &valor))
        valor = 0;
    campo->SetFloat(valor);
    return campo;
}

// Two bytes give a signed 16-bit field; any other `bytes` is handled as signed 32-bit. The range
// is set before the value, since a spin box cuts a value to its current range.
QSpinBox* DialogoForcar::CampoInteiroEm(QWidget* pai, int offset, int bytes, const char* nome) {
    auto* campo = new widgets::EditInteiroCortado(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setAlignment(Qt::AlignCenter);
    if (bytes == 2) {
        campo->setRange(INT16_MIN, INT16_MAX);
        std::int16_t v = 0;
        campo->setValue(debug_->LerS16(offset, &v) ? v : 0);
    } else {
        campo->setRange(INT32_MIN, INT32_MAX);
        std::int32_t v = 0;
        campo->setValue(debug_->LerS32(offset, &v) ? v : 0);
    }
    return campo;
}

// With `oposto` the selection is inverted: a byte read as true checks "FALSE". EscritaBool does
// not know of this and writes the state of "TRUE" as it stands.
QRadioButton* DialogoForcar::RadiosEm(QWidget* pai, QBoxLayout* linha, int offset, bool oposto,
                                      const char* nomeFalso, const char* nomeVerdadeiro,
                                      bool verdadeiroPrimeiro) {
    // Radio buttons under one parent exclude each other, so a second pair needs a parent of its
    // own.
    auto* falso = new QRadioButton(QStringLiteral("FALSE"), pai);
    falso->setObjectName(QString::fromLatin1(nomeFalso));
    auto* verdadeiro = new QRadioButton(QStringLiteral("TRUE"), pai);
    verdadeiro->setObjectName(QString::fromLatin1(nomeVerdadeiro));
    linha->addWidget(verdadeiroPrimeiro ? verdadeiro : falso);
    linha->addWidget(verdadeiroPrimeiro ? falso : verdadeiro);
    bool valor = false;
    if (!debug_->LerBool(offset, &valor))
        valor = false;
    (valor != oposto ? verdadeiro : falso)->setChecked(true);
    return verdadeiro;
}

// The state is copied into the write, which then no longer depends on the widget.
Escrita DialogoForcar::EscritaBool(int offset, const QRadioButton* verdadeiro) {
    const bool v = verdadeiro->isChecked();
    return [offset, v](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverBool(offset, v); };
}

Escrita DialogoForcar::EscritaFloat(int offset, CampoFloat* campo) {
    const float v = campo->Float();
    return [offset, v](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverFloat(offset, v); };
}

Escrita DialogoForcar::EscritaInteiro(int offset, int bytes, QSpinBox* campo) {
    campo->interpretText(); // a typed value beyond the limits is cropped first
    const int v = campo->value();
    // `bytes` must match the one the field was made with: the 16-bit range is what makes the
    // narrowing below lossless.
    if (bytes == 2)
        return [offset, v](LeituraEscritaModuloDebugGenerica& d) {
            return d.EscreverS16(offset, static_cast<std::int16_t>(v));
        };
    return [offset, v](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverS32(offset, v); };
}

} // namespace kit
