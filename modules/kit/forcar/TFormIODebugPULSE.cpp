/*
 * Supplies the pulse count's control and write to the common force dialog. The count is unsigned
 * 32-bit but is edited in a real-number field, since QSpinBox holds a signed int, and is turned
 * back into an integer when FORÇAR collects the writes.
 */
#include "TFormIODebugPULSE.h"

#include <QFormLayout>
#include <QGroupBox>

#include <cmath>
#include <limits>

#include "CampoReal.h"
#include "ForcadoIO.h"
#include "TextosIO.h"

namespace io {

namespace {
// A double holds every 32-bit integer exactly, so this limit is not rounded.
constexpr double kMaxContagem = std::numeric_limits<std::uint32_t>::max();
}

TFormIODebugPULSE::TFormIODebugPULSE(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : DialogoForcar(dono, debug, kForcadoPULSE, QStringLiteral("Forçar PULSE"), Texto(kErroForcarPULSE),
                    Texto(kErroAutoPULSE)) {
    setObjectName(QStringLiteral("TFormIODebugPULSE"));
    std::uint32_t contagem = 0;
    if (!debug->LerU32(1, &contagem))
        contagem = 0;

    auto* grupo = new QGroupBox(QStringLiteral("  Valor  "), this);
    // Shown whole, but a typed 7.9 is kept as typed so that the count is its whole part.
    editVal_ = new kit::CampoReal(grupo);
    editVal_->setObjectName(QStringLiteral("editVal"));
    editVal_->SetCasas(0);
    editVal_->setAlignment(Qt::AlignCenter);
    editVal_->setRange(0, kMaxContagem);
    editVal_->setValue(contagem);
    auto* form = new QFormLayout(grupo);
    form->addRow(QStringLiteral("VAL:"), editVal_);
    Montar(grupo);
}

std::uint32_t TFormIODebugPULSE::Contagem(double valor) {
    // The negated test also sends NaN to 0. With both ends handled first, the cast stays within
    // range: 7.9 gives 7, -3 gives 0 and 5e9 gives the maximum.
    if (!(valor > 0))
        return 0;
    if (valor >= kMaxContagem)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::trunc(valor));
}

std::vector<kit::Escrita> TFormIODebugPULSE::EscritasValores() {
    // Takes in text still being typed before the value is read.
    editVal_->interpretText();
    const std::uint32_t contagem = Contagem(editVal_->value());
    return {[contagem](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverU32(1, contagem); }};
}

} // namespace io
