/*
 * Shows a pulse input's counter and writes back an edited count. The count passes through a double
 * in the spin box, so Contagem brings it back into the unsigned 32-bit range before the write is
 * built.
 */
#include "TFormIODebugPULSE.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>

#include <cmath>
#include <limits>

namespace io {

namespace {
// A double holds 4294967295 exactly, so the limit is not rounded.
constexpr double kMaxContagem = std::numeric_limits<std::uint32_t>::max();
}

TFormIODebugPULSE::TFormIODebugPULSE(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormIODebugBase(dono, debug, kForcadoPULSE, QStringLiteral("Forçar PULSE"), kErroForcarPULSE,
                       kErroAutoPULSE) {
    setObjectName(QStringLiteral("TFormIODebugPULSE"));
    std::uint32_t contagem = 0;
    debug->LerU32(1, &contagem);

    auto* grupo = new QGroupBox(QStringLiteral("  Valor  "), this);
    editVal_ = new QDoubleSpinBox(grupo);
    editVal_->setObjectName(QStringLiteral("editVal"));
    editVal_->setDecimals(0);
    editVal_->setRange(0, kMaxContagem);
    editVal_->setValue(contagem);
    auto* form = new QFormLayout(grupo);
    form->addRow(QStringLiteral("VAL:"), editVal_);
    Montar(grupo);
}

std::uint32_t TFormIODebugPULSE::Contagem(double valor) {
    // Written as a negation so that NaN, for which each comparison is false, also gives 0.
    if (!(valor > 0))
        return 0;
    // Converting a double beyond the target's range is undefined in C++, so the limit is applied
    // before the cast.
    if (valor >= kMaxContagem)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::trunc(valor));
}

std::vector<Escrita> TFormIODebugPULSE::EscritasValores() {
    const std::uint32_t contagem = Contagem(editVal_->value());
    return {[contagem](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverU32(1, contagem); }};
}

} // namespace io
