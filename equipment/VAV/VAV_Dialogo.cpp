// The VAV configuration dialog. Nothing in it depends on the version.

#include "DialogoFamiliaVAV.h"
#include "VAV_Configs.h"

namespace vav {

namespace {

using namespace equip::dlg;

constexpr Dialogo kDialogo{"formVAVConfigs", "Configurações VAV",
                           familia_vav::Abas<pecas::kGrupoBacnetMsTp>::kAbas};

} // namespace

const equip::dlg::Dialogo& VAV_Configs::Dialogo() {
    return kDialogo;
}

} // namespace vav
