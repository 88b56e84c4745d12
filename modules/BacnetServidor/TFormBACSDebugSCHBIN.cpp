#include "TFormBACSDebugSCHBIN.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "ModuloBACS.h"

namespace bacs {

TFormBACSDebugSCHBIN::TFormBACSDebugSCHBIN(QWidget* dono, std::uint8_t versao,
                                           LeituraEscritaModuloDebugGenerica* debug)
    : TFormBACSDebugBase(
          dono, debug, bacs::OffsetForcado(QStringLiteral("sch"), QStringLiteral("bin1"), versao),
          QStringLiteral("Forçar SCHEDULE"), QStringLiteral("Erro ao escrever no equipamento!")) {
    bool valor = false;
    debug->LerBool(0, &valor);
    auto* grupo = new QGroupBox(QStringLiteral("  ACTIVE  "), this);
    auto* radioFalse = new QRadioButton(QStringLiteral("FALSE"), grupo);
    radioFalse->setObjectName(QStringLiteral("radioFalse"));
    radioTrue_ = new QRadioButton(QStringLiteral("TRUE"), grupo);
    radioTrue_->setObjectName(QStringLiteral("radioTrue"));
    (valor ? radioFalse : radioTrue_)->setChecked(true);
    auto* l = new QHBoxLayout(grupo);
    l->addWidget(radioFalse);
    l->addWidget(radioTrue_);
    Montar(grupo);
}

std::vector<TFormBACSDebugBase::Escrita> TFormBACSDebugSCHBIN::EscritasValores() {
    const bool valor = radioTrue_->isChecked();
    return {[=](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverBool(0, valor); }};
}

} // namespace bacs
