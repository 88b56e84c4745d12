/*
 * Supplies the analogue input's controls and writes to the common force dialog. The constructor
 * fills them from the live data and then calls Montar; FORÇAR later collects their values through
 * EscritasValores.
 */
#include "TFormIODebugAI.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "CampoFloat.h"
#include "ForcadoIO.h"
#include "TextosIO.h"

namespace io {

TFormIODebugAI::TFormIODebugAI(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : DialogoForcar(dono, debug, kForcadoAI, QStringLiteral("Forçar AI"), Texto(kErroForcarAI),
                    Texto(kErroAutoAI)) {
    setObjectName(QStringLiteral("TFormIODebugAI"));
    auto* grupo = new QGroupBox(QStringLiteral("  Valor  "), this);
    editVal_ = CampoFloatEm(grupo, 0, "editVal");
    auto* radios = new QHBoxLayout;
    // This layout has no parent until the form takes it over with its row.
    radioTrue_ = RadiosEm(grupo, radios, 4, false, "radioFalse", "radioTrue");
    auto* form = new QFormLayout(grupo);
    form->addRow(QStringLiteral("VAL:"), editVal_);
    form->addRow(QStringLiteral("VALID:"), radios);
    Montar(grupo);
}

std::vector<kit::Escrita> TFormIODebugAI::EscritasValores() {
    // VALID is written before the value.
    return {EscritaBool(4, radioTrue_), EscritaFloat(0, editVal_)};
}

} // namespace io
