#include "TFormBACSDebugAV.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "ModuloBACS.h"

namespace bacs {

TFormBACSDebugAV::TFormBACSDebugAV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormBACSDebugAV(dono, debug, "in", QStringLiteral("Forçar AV"), 0, 5) {}

TFormBACSDebugAV::TFormBACSDebugAV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug,
                                   const char* subtipo, const QString& titulo, int offsetValor,
                                   int offsetValido)
    : TFormBACSDebugBase(dono, debug,
                         bacs::OffsetForcado(QStringLiteral("av"), QString::fromLatin1(subtipo), 0), titulo,
                         QStringLiteral("Erro escrevendo no equipamento!")),
      offsetValor_(offsetValor), offsetValido_(offsetValido) {
    float valor = 0;
    debug->LerFloat(offsetValor_, &valor);
    bool valido = false;
    debug->LerBool(offsetValido_, &valido);
    auto* grupo = new QGroupBox(QStringLiteral("  Valor  "), this);
    editValue_ = CampoValor(grupo);
    editValue_->setValue(valor);
    auto* radioFalse = new QRadioButton(QStringLiteral("FALSE"), grupo);
    radioFalse->setObjectName(QStringLiteral("radioFalse"));
    radioTrue_ = new QRadioButton(QStringLiteral("TRUE"), grupo);
    radioTrue_->setObjectName(QStringLiteral("radioTrue"));
    (valido ? radioTrue_ : radioFalse)->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(radioFalse);
    radios->addWidget(radioTrue_);
    auto* f = new QFormLayout(grupo);
    f->addRow(QStringLiteral("VALUE:"), editValue_);
    f->addRow(QStringLiteral("VALID:"), radios);
    Montar(grupo);
}

std::vector<TFormBACSDebugBase::Escrita> TFormBACSDebugAV::EscritasValores() {
    const bool valido = radioTrue_->isChecked();
    const float valor = static_cast<float>(editValue_->value());
    const int ov = offsetValor_, ok = offsetValido_;
    return {[=](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverBool(ok, valido); },
            [=](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverFloat(ov, valor); }};
}

} // namespace bacs
