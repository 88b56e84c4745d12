#include "TFormBACSDebugSCHFLOAT.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>

#include "ModuloBACS.h"

namespace bacs {

TFormBACSDebugSCHFLOAT::TFormBACSDebugSCHFLOAT(QWidget* dono, std::uint8_t versao,
                                               LeituraEscritaModuloDebugGenerica* debug)
    : TFormBACSDebugBase(
          dono, debug, bacs::OffsetForcado(QStringLiteral("sch"), QStringLiteral("float1"), versao),
          QStringLiteral("Forçar SCHEDULE"), QStringLiteral("Erro escrevendo no equipamento!")) {
    float valor = 0;
    debug->LerFloat(0, &valor);
    auto* grupo = new QGroupBox(this);
    editValue_ = CampoValor(grupo);
    editValue_->setValue(valor);
    auto* f = new QFormLayout(grupo);
    f->addRow(QStringLiteral("VALUE:"), editValue_);
    Montar(grupo);
}

std::vector<TFormBACSDebugBase::Escrita> TFormBACSDebugSCHFLOAT::EscritasValores() {
    const float valor = static_cast<float>(editValue_->value());
    return {[=](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverFloat(0, valor); }};
}

} // namespace bacs
