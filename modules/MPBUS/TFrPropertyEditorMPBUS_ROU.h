/*
 * Builds a page from the base's address combo and ten check boxes; loading and saving are the
 * base's, driven by the list given to AdicionarOpcoes. The first four options are the ones the
 * "RS" page also has.
 */
#pragma once

#include "TFrPropertyEditorMPBUS.h"

namespace mpbus {

// The page of the "ROU" profile: the address and its options.
class TFrPropertyEditorMPBUS_ROU : public TFrPropertyEditorMPBUS {
public:
    TFrPropertyEditorMPBUS_ROU(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                               LeituraEscritaModuloGlobaisGenerica* globais)
        : TFrPropertyEditorMPBUS(bloco, dono, globais, 296, 392) {
        setObjectName(QStringLiteral("TFrPropertyEditorMPBUS_ROU"));
        // The base decodes the captions as UTF-8, which the accented ones need. INT_STATUS has no
        // box because the compiler binds it without an option.
        AdicionarOpcoes({
            {"checkTEMP", "Ler TEMPERATURA", "READ_T"},
            {"checkRH", "Ler UMIDADE", "READ_RH"},
            {"checkCO2", "Ler CO2", "READ_CO2"},
            {"checkDEW", "Ler DEW", "READ_DEW"},
            {"checkReadSP", "Ler SETPOINT TEMPERATURA", "READ_SP"},
            {"checkReadVent", "Ler SETPOINT VENTILAÇÃO", "READ_VENT"},
            {"checkWarning", "Escrever WARNING ICON", "WRITE_WARNING"},
            {"checkWindow", "Escrever WINDOW ICON", "WRITE_WINDOW"},
            {"checkHeatCool", "Escrever HEAT/COOL ICON", "WRITE_HEATCOOL"},
            {"checkMode", "Ler MODO OPERAÇÃO", "READ_MODE"},
        });
    }
};

} // namespace mpbus
