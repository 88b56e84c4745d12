#include "TFormSNMSDebug.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "LeituraEscritaModuloDebugGenerica.h"
#include "ServicoMensagens.h"

namespace snms {

TFormSNMSDebug::TFormSNMSDebug(const TipoObjeto& tipo, LeituraEscritaModuloDebugGenerica* debug,
                               QWidget* dono)
    : QDialog(dono), tipo_(tipo), debug_(debug) {
    setWindowTitle(QStringLiteral("Forçar ") + QString::fromLatin1(tipo.rotulo));
    auto* coluna = new QVBoxLayout(this);
    if (tipo.familia == Familia::Bit) {
        auto* grupo = new QGroupBox(QStringLiteral("  VALOR  "));
        auto* l = new QHBoxLayout(grupo);
        radioFalse_ = new QRadioButton(QStringLiteral("FALSE"));
        radioFalse_->setObjectName(QStringLiteral("radioFalse"));
        radioTrue_ = new QRadioButton(QStringLiteral("TRUE"));
        radioTrue_->setObjectName(QStringLiteral("radioTrue"));
        l->addWidget(radioFalse_);
        l->addWidget(radioTrue_);
        coluna->addWidget(grupo);
    } else {
        auto* f = new QFormLayout;
        if (tipo.familia == Familia::Int) {
            editInteiro_ = new QSpinBox;
            editInteiro_->setObjectName(QStringLiteral("editValor"));
            editInteiro_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            editInteiro_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
            f->addRow(QStringLiteral("VALOR:"), editInteiro_);
        } else {
            editReal_ = new QDoubleSpinBox;
            editReal_->setObjectName(QStringLiteral("editValor"));
            editReal_->setLocale(QLocale::c());
            editReal_->setDecimals(1);
            editReal_->setRange(-3.4e38, 3.4e38);
            f->addRow(QStringLiteral("VALOR:"), editReal_);
        }
        coluna->addLayout(f);
    }
    auto* botoes = new QHBoxLayout;
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnAuto_ = new QPushButton(QStringLiteral("AUTO"));
    btnAuto_->setObjectName(QStringLiteral("btnAuto"));
    auto* forcar = new QPushButton(QStringLiteral("FORÇAR"));
    forcar->setObjectName(QStringLiteral("btnForcar"));
    forcar->setDefault(true);
    botoes->addWidget(cancelar);
    botoes->addWidget(btnAuto_);
    botoes->addWidget(forcar);
    coluna->addLayout(botoes);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAuto_, &QPushButton::clicked, this, [this] { Auto(); });
    connect(forcar, &QPushButton::clicked, this, [this] { Forcar(); });

    bool forcado = false;
    btnAuto_->setEnabled(debug_->LerBool(tipo.offsetForcado, &forcado) && forcado);
    if (radioTrue_ != nullptr) {
        bool v = false;
        (debug_->LerBool(tipo.offsetValor, &v) && v ? radioTrue_ : radioFalse_)->setChecked(true);
    } else if (editInteiro_ != nullptr) {
        std::int32_t v = 0;
        editInteiro_->setValue(debug_->LerS32(tipo.offsetValor, &v) ? v : 0);
    } else {
        float v = 0;
        editReal_->setValue(debug_->LerFloat(tipo.offsetValor, &v) ? static_cast<double>(v) : 0.0);
    }
}

void TFormSNMSDebug::Falha() {
    kit::MostrarMensagem(this, kit::Icone::Erro, windowTitle(),
                         tipo_.familia == Familia::Bit ? QStringLiteral("Erro ao escrever no equipamento!")
                                                       : QStringLiteral("Erro escrevendo no equipamento!"));
}

void TFormSNMSDebug::Forcar() {
    bool ok = false;
    if (radioTrue_ != nullptr)
        ok = debug_->EscreverBool(tipo_.offsetValor, radioTrue_->isChecked());
    else if (editInteiro_ != nullptr)
        ok = debug_->EscreverS32(tipo_.offsetValor, editInteiro_->value());
    else
        ok = debug_->EscreverFloat(tipo_.offsetValor, static_cast<float>(editReal_->value()));
    if (!ok || !debug_->EscreverBool(tipo_.offsetForcado, true)) {
        Falha();
        return;
    }
    debug_->SetForcado(true);
    accept();
}

void TFormSNMSDebug::Auto() {
    if (!debug_->EscreverBool(tipo_.offsetForcado, false)) {
        Falha();
        return;
    }
    debug_->SetForcado(false);
    accept();
}

bool BlocoForcado(const TipoObjeto* tipo, LeituraEscritaModuloDebugGenerica& debug) {
    if (tipo == nullptr || tipo->offsetForcado < 0)
        return false;
    bool forcado = false;
    return debug.LerBool(tipo->offsetForcado, &forcado) && forcado;
}

} // namespace snms
