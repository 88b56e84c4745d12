// The Ventrax configuration dialog: the VAV dialog without the MS/TP max info frames.

#include "DialogoFamiliaVAV.h"
#include "Ventrax_Configs.h"

namespace ventrax {

namespace {

using namespace equip::dlg;

constexpr Dialogo kDialogo{"formVentraxConfigs", "Configurações Ventra-PRO",
                           familia_vav::Abas<pecas::kGrupoBacnet>::kAbas};

} // namespace

const equip::dlg::Dialogo& Ventrax_Configs::Dialogo() {
    return kDialogo;
}

} // namespace ventrax
