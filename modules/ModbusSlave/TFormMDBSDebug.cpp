#include "TFormMDBSDebug.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "EditInteiroCortado.h"
#include "ServicoMensagens.h"

namespace mdbs {

namespace {

const char* const kFalhaBooleano = "Não foi possível forçar o estado do ponto no controlador.";
const char* const kFalhaNumerico = "Não foi possível forçar o valor do ponto no controlador.";

} // namespace

TFormMDBSDebug::TFormMDBSDebug(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug,
                               const DialogoDebug& descricao)
    : QDialog(dono), debug_(debug), descricao_(descricao) {
    setWindowTitle(QString::fromUtf8(descricao.titulo));
    setObjectName(QString::fromLatin1(descricao.classe));
    auto* layout = new QVBoxLayout(this);
    if (Booleano()) {
        auto* grupo = new QGroupBox(qstrcmp(descricao.classe, "TFormMDBSDebugSCHEDULE") == 0
                                        ? QStringLiteral("  ACTIVE  ")
                                        : QStringLiteral("  VAL  "),
                                    this);
        auto* g = new QHBoxLayout(grupo);
        radioFalse = new QRadioButton(QStringLiteral("FALSE"), grupo);
        radioTrue = new QRadioButton(QStringLiteral("TRUE"), grupo);
        radioFalse->setObjectName(QStringLiteral("radioFalse"));
        radioTrue->setObjectName(QStringLiteral("radioTrue"));
        g->addWidget(radioFalse);
        g->addWidget(radioTrue);
        layout->addWidget(grupo);
    } else {
        auto* grupo = new QGroupBox(this);
        auto* g = new QHBoxLayout(grupo);
        g->addWidget(new QLabel(QStringLiteral("VAL:"), grupo));
        QAbstractSpinBox* campo;
        if (descricao.valor == DialogoDebug::Valor::Float) {
            editReal = new QDoubleSpinBox(grupo);
            editReal->setDecimals(1);
            editReal->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
            campo = editReal;
        } else {
            auto* e = new kit::EditInteiroCortado(grupo);
            if (descricao.valor == DialogoDebug::Valor::S16)
                e->setRange(INT16_MIN, INT16_MAX);
            else
                e->setRange(INT32_MIN, INT32_MAX);
            editInteiro = e;
            campo = e;
        }
        campo->setObjectName(QStringLiteral("editValue"));
        campo->setAlignment(Qt::AlignCenter);
        g->addWidget(campo, 1);
        layout->addWidget(grupo);
    }
    auto* botoes = new QHBoxLayout;
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnAuto = new QPushButton(QStringLiteral("AUTO"), this);
    btnForce = new QPushButton(QStringLiteral("FORÇAR"), this);
    btnForce->setDefault(true);
    for (QPushButton* b : {btnCancelar, btnAuto, btnForce}) {
        b->setFixedSize(100, 25);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAuto, &QPushButton::clicked, this, [this] { btnAutoClick(); });
    connect(btnForce, &QPushButton::clicked, this, [this] { btnForceClick(); });
    FormShow();
}

void TFormMDBSDebug::FormShow() {
    bool forcado = false;
    debug_->LerBool(descricao_.offsetForcado, &forcado);
    btnAuto->setEnabled(forcado);
    const int o = descricao_.offsetValor;
    switch (descricao_.valor) {
    case DialogoDebug::Valor::Bool: {
        bool v = false;
        debug_->LerBool(o, &v);
        // The opposite of the live value: FORÇAR alone flips it.
        (v ? radioFalse : radioTrue)->setChecked(true);
        break;
    }
    case DialogoDebug::Valor::Float: {
        float v = 0;
        debug_->LerFloat(o, &v);
        editReal->setValue(static_cast<double>(v));
        break;
    }
    case DialogoDebug::Valor::S16: {
        std::int16_t v = 0;
        debug_->LerS16(o, &v);
        editInteiro->setValue(v);
        break;
    }
    case DialogoDebug::Valor::S32: {
        std::int32_t v = 0;
        debug_->LerS32(o, &v);
        editInteiro->setValue(v);
        break;
    }
    }
}

bool TFormMDBSDebug::EscreverValor() {
    const int o = descricao_.offsetValor;
    switch (descricao_.valor) {
    case DialogoDebug::Valor::Bool:
        return debug_->EscreverBool(o, radioTrue->isChecked());
    case DialogoDebug::Valor::Float:
        return debug_->EscreverFloat(o, static_cast<float>(editReal->value()));
    case DialogoDebug::Valor::S16:
        return debug_->EscreverS16(o, static_cast<std::int16_t>(editInteiro->value()));
    case DialogoDebug::Valor::S32:
        return debug_->EscreverS32(o, static_cast<std::int32_t>(editInteiro->value()));
    }
    return false;
}

void TFormMDBSDebug::FalhaEscrita() {
    kit::MostrarMensagem(this, kit::Icone::Aviso, windowTitle(),
                         QString::fromUtf8(Booleano() ? kFalhaBooleano : kFalhaNumerico));
}

void TFormMDBSDebug::btnForceClick() {
    if (editInteiro != nullptr)
        editInteiro->interpretText(); // a typed value beyond the limits is cropped first
    if (!EscreverValor() || !debug_->EscreverBool(descricao_.offsetForcado, true)) {
        FalhaEscrita();
        return;
    }
    debug_->SetForcado(true);
    accept();
}

void TFormMDBSDebug::btnAutoClick() {
    if (!debug_->EscreverBool(descricao_.offsetForcado, false)) {
        FalhaEscrita();
        return;
    }
    debug_->SetForcado(false);
    accept();
}

} // namespace mdbs
