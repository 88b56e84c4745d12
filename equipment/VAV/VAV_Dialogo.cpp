// The VAV configuration dialog. Nothing in it depends on the version.

#include "PecasDialogo.h"
#include "VAV_Configs.h"

namespace vav {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

constexpr ItemLista kTipoEntrada[] = {{"Digital", 0}, {"NTC AN", 1}, {"NTC CP", 2}};
constexpr ItemLista kSinal[] = {{"0-10V", 0}, {"2-10V", 1}, {"0-20mA", 2}, {"4-20mA", 3}};

constexpr Controle kTipos[] = {
    Lista("comboTipoEntrada#", "DI/NTC#:", "tipoEntrada", 2, kTipoEntrada),
    Lista("comboTipoEntrada3", "AI1:", "tipoAI", 1, kSinal),
};
constexpr Controle kPolaridadeE[] = {Lista("comboPolaridadeE#", "DI#:", "polaridadeEntrada", 2, kPolaridade)};
constexpr Controle kOffset[] = {Real("editNTCOffset#", "NTC#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 2)};
constexpr Grupo kEntradas[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade entradas digitais", kPolaridadeE),
    G("Offset NTC", kOffset).Abaixo(),
};

constexpr Controle kPolaridadeS[] = {Lista("comboPolaridadeS#", "DO#:", "polaridadeSaida", 2, kPolaridade)};
constexpr Controle kTipoAO[] = {Lista("comboTipoAO1", "AO1:", "tipoAO", 1, kSinal)};
constexpr Controle kDamper[] = {
    Inteiro("editTempoAbertura", "Tempo abertura:", "tempoAbertura", 15, 255).Sufixo("s")};
constexpr Grupo kSaidas[] = {
    G("Polaridade das saídas digitais", kPolaridadeS),
    G("Tipo de saída analógica", kTipoAO),
    G("Damper", kDamper).Abaixo(),
};

constexpr Grupo kComunicacao[] = {kGrupoBacnetMsTp, kGrupoAuxiliar, kGrupoModbus};

constexpr Controle kObjetos[] = {
    Marca("checkNTC#", "NTC_#", "objetosAI", 2),    Marca("checkAI1", "AI_1", "objetosAI").Elem(2),
    Marca("checkDI#", "DI_#", "objetosBI", 2),      Marca("checkAO1", "AO_1", "objetosAO"),
    Marca("checkDO#", "DO_#", "objetosBO", 2),      Marca("checkPressure", "Pressure", "objetoPressao"),
    Marca("checkDamper", "Damper", "objetoDamper"),
};
constexpr Grupo kBacnetObjetos[] = {G("Habilitação objetos", kObjetos)};

constexpr Controle kGeral[] = {Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32)};
constexpr Grupo kDiversos[] = {kGrupoFeriados, G("Geral", kGeral), kGrupoVerao};

constexpr Aba kAbas[] = {
    {"tabEntradas", "Entradas", kEntradas},
    {"tabSaidas", "Saídas", kSaidas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    {"tabBacnet", "BACnet", kBacnetObjetos},
    Aba{"tabDiversos", "Diversos", kDiversos}.Dica(kDicaZEBAba),
};

constexpr Dialogo kDialogo{"formVAVConfigs", "Configurações VAV", kAbas};

} // namespace

const equip::dlg::Dialogo& VAV_Configs::Dialogo() {
    return kDialogo;
}

} // namespace vav
