// The Nuvo-PRO configuration dialog. Nothing in it depends on the version.

#include "Nuvo_Configs.h"
#include "PecasDialogo.h"

namespace nuvo {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// With no third number, these items are offered in both versions of the model. The second value is
// the code kept in tipoEntrada, so the order of the list may change but the codes may not.
constexpr ItemLista kTipoEntrada[] = {{"Digital", 0}, {"NTC AN", 1}, {"NTC CP", 2}};

constexpr Controle kTipos[] = {Lista("comboTipoEntrada#", "BI/S#:", "tipoEntrada", 6, kTipoEntrada)};
// Ten controls, against six for the input type above: the count follows the polaridadeEntrada
// field, and a # in the id and label stands for the input's number.
constexpr Controle kPolaridadeE[] = {
    Lista("comboPolaridadeE#", "BI#:", "polaridadeEntrada", 10, kPolaridade)};
constexpr Controle kTipoAI[] = {Lista("comboTipoAI#", "AI#:", "tipoAI", 2, kSinal4)};
constexpr Grupo kEntradas[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade entradas digitais", kPolaridadeE),
    G("Tipo entrada analógica", kTipoAI).Abaixo(),
};

constexpr Controle kPolaridadeS[] = {Lista("comboPolaridadeS#", "DO#:", "polaridadeSaida", 10, kPolaridade)};
constexpr Grupo kSaidas[] = {G("Polaridade das saídas digitais", kPolaridadeS)};

// This model has no Modbus fields, so the tab carries the BACnet group alone.
constexpr Grupo kComunicacao[] = {kGrupoBacnetMsTp};

constexpr Controle kGeral[] = {Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32)};
constexpr Grupo kDiversos[] = {kGrupoFeriados, G("Geral", kGeral), kGrupoVerao};

constexpr Aba kAbas[] = {
    {"tabEntradas", "Entradas", kEntradas},
    {"tabSaidas", "Saídas", kSaidas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    {"tabDiversos", "Diversos", kDiversos},
};

constexpr Dialogo kDialogo{"formNuvoConfigs", "Configurações Nuvo-PRO", kAbas};

} // namespace

const equip::dlg::Dialogo& Nuvo_Configs::Dialogo() {
    return kDialogo;
}

} // namespace nuvo
