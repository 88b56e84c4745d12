/*
 * Supplies the binary input's pair of radio buttons and its single write to the common force
 * dialog, which sets the flag first.
 */
#include "TFormIODebugBI.h"

#include <QGroupBox>
#include <QHBoxLayout>

#include "ForcadoIO.h"
#include "TextosIO.h"

namespace io {

TFormIODebugBI::TFormIODebugBI(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : DialogoForcar(dono, debug, kForcadoBI, QStringLiteral("Forçar BI"), Texto(kErroForcarBI),
                    Texto(kErroAutoBI)) {
    setObjectName(QStringLiteral("TFormIODebugBI"));
    auto* grupo = new QGroupBox(QStringLiteral("  VAL  "), this);
    // The row layout is created on the group itself, which therefore owns it.
    radioTrue_ = RadiosEm(grupo, new QHBoxLayout(grupo), 0, false, "radioFalse", "radioTrue");
    Montar(grupo);
}

std::vector<kit::Escrita> TFormIODebugBI::EscritasValores() {
    return {EscritaBool(0, radioTrue_)};
}

} // namespace io
