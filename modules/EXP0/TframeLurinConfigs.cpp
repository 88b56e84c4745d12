/*
 * Describes eleven channels, UI1 to UI8 and then AO1 to AO3, in digit order; AO3 is a group of its
 * own because it has only two types, yet it shares the AO box.
 */
#include "TframeLurinConfigs.h"

namespace exp0 {

TframeLurinConfigs::TframeLurinConfigs(QWidget* dono, int slot, LeituraEscritaModuloGlobaisGenerica* globais)
    : TframeConfigsExpansao(
          dono, slot, globais,
          {{"  Tipo UI  ",
            "UI",
            "comboAI",
            1,
            8,
            {"Digital", "NTC 10k AN", "NTC 10k CP", "0-20mA", "4-20mA", "0-10V", "2-10V"}},
           {"  Tipo AO  ", "AO", "comboAO", 1, 2, {"0-20mA", "4-20mA", "0-10V", "2-10V", "0-5V", "1-5V"}},
           {"  Tipo AO  ", "AO", "comboAO", 3, 3, {"0-10V", "2-10V"}}}) {
    setObjectName(QStringLiteral("TframeLurinConfigs"));
    Carregar();
}

} // namespace exp0
