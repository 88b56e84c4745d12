#include "TFormBACSDebugBV.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ModuloBACS.h"

namespace bacs {

namespace {

QRadioButton* Radio(const char* texto, const char* nome, QWidget* pai) {
    auto* r = new QRadioButton(QString::fromLatin1(texto), pai);
    r->setObjectName(QString::fromLatin1(nome));
    return r;
}

} // namespace

TFormBACSDebugBV::TFormBACSDebugBV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormBACSDebugBV(dono, debug, "in", QStringLiteral("Forçar BV"), 0, 2) {}

TFormBACSDebugBV::TFormBACSDebugBV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug,
                                   const char* subtipo, const QString& titulo, int offsetValor,
                                   int offsetValido)
    : TFormBACSDebugBase(dono, debug,
                         bacs::OffsetForcado(QStringLiteral("bv"), QString::fromLatin1(subtipo), 0), titulo,
                         QStringLiteral("Erro ao escrever no equipamento!")),
      offsetValor_(offsetValor), offsetValido_(offsetValido) {
    bool valor = false, valido = false;
    debug->LerBool(offsetValor_, &valor);
    debug->LerBool(offsetValido_, &valido);
    auto* valores = new QWidget(this);
    auto* coluna = new QVBoxLayout(valores);
    coluna->setContentsMargins(0, 0, 0, 0);
    auto* gValido = new QGroupBox(QStringLiteral("  VALID  "), valores);
    radioValidTrue_ = Radio("TRUE", "radioValidTrue", gValido);
    auto* radioValidFalse = Radio("FALSE", "radioValidFalse", gValido);
    auto* lv = new QHBoxLayout(gValido);
    lv->addWidget(radioValidTrue_);
    lv->addWidget(radioValidFalse);
    auto* gValor = new QGroupBox(QStringLiteral("  VALUE  "), valores);
    radioValueTrue_ = Radio("TRUE", "radioValueTrue", gValor);
    auto* radioValueFalse = Radio("FALSE", "radioValueFalse", gValor);
    auto* lr = new QHBoxLayout(gValor);
    lr->addWidget(radioValueTrue_);
    lr->addWidget(radioValueFalse);
    coluna->addWidget(gValido);
    coluna->addWidget(gValor);
    (valido ? radioValidTrue_ : radioValidFalse)->setChecked(true);
    (valor ? radioValueFalse : radioValueTrue_)->setChecked(true);
    Montar(valores);
}

std::vector<TFormBACSDebugBase::Escrita> TFormBACSDebugBV::EscritasValores() {
    const bool valor = radioValueTrue_->isChecked();
    const bool valido = radioValidTrue_->isChecked();
    const int ov = offsetValor_, ok = offsetValido_;
    return {[=](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverBool(ov, valor); },
            [=](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverBool(ok, valido); }};
}

} // namespace bacs
