/*
 * Builds a page from the base's address combo and four check boxes, which the base loads and saves
 * through the list given to AdicionarOpcoes.
 */
#pragma once

#include "TFrPropertyEditorMPBUS.h"

namespace mpbus {

// The page of the "RS" profile: the address and its options.
class TFrPropertyEditorMPBUS_RS : public TFrPropertyEditorMPBUS {
public:
    TFrPropertyEditorMPBUS_RS(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                              LeituraEscritaModuloGlobaisGenerica* globais)
        : TFrPropertyEditorMPBUS(bloco, dono, globais, 296, 283) {
        setObjectName(QStringLiteral("TFrPropertyEditorMPBUS_RS"));
        // Parameter names differ from pin names: READ_T is the option that binds the pin TEMP.
        AdicionarOpcoes({
            {"checkTEMP", "Ler TEMPERATURA", "READ_T"},
            {"checkRH", "Ler UMIDADE", "READ_RH"},
            {"checkCO2", "Ler CO2", "READ_CO2"},
            {"checkDEW", "Ler DEW", "READ_DEW"},
        });
    }
};

} // namespace mpbus
