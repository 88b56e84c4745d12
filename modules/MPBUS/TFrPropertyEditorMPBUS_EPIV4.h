/*
 * Builds a page from the base's address combo and nine check boxes, with no loading or saving code
 * of its own. The base's Carregar and Aplicar walk the list handed to AdicionarOpcoes, which ties
 * each box to its parameter.
 */
#pragma once

#include "TFrPropertyEditorMPBUS.h"

namespace mpbus {

// The page of the "EPIV4" profile: the address and its options.
class TFrPropertyEditorMPBUS_EPIV4 : public TFrPropertyEditorMPBUS {
public:
    TFrPropertyEditorMPBUS_EPIV4(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                 LeituraEscritaModuloGlobaisGenerica* globais)
        : TFrPropertyEditorMPBUS(bloco, dono, globais, 296, 392) {
        setObjectName(QStringLiteral("TFrPropertyEditorMPBUS_EPIV4"));
        // The third column must match the option names in OpcoesDoProfile and in the compiler's
        // "EPIV4" rows.
        AdicionarOpcoes({
            {"checkPosition", "Ler POSITION", "READ_POSITION"},
            {"checkSensor1", "Ler SENSOR1", "READ_SENSOR1"},
            {"checkAnalogSP", "Ler ANALOG_SP", "READ_ANALOGSP"},
            {"checkVolFlow", "Ler VOL_FLOW", "READ_VOLFLOW"},
            {"checkGlycol", "Ler GLYCOL", "READ_GLYCOL"},
            {"checkTemperature", "Ler TEMPERATURE", "READ_TEMPERATURE"},
            {"checkTotalVol", "Ler TOTAL_VOL", "READ_TOTALVOL"},
            {"checkSetpoint", "Escrever SETPOINT", "WRITE_SETPOINT"},
            {"checkOverride", "Escrever OVERRIDE", "WRITE_OVERRIDE"},
        });
    }
};

} // namespace mpbus
