// The Pelin-A configuration dialog: input types and the BACnet objects depend on the version.

#include "PecasDialogo.h"
#include "PelinA_Configs.h"

namespace pelina {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// The third number is the first version that offers the item: version 4 has the first three,
// version 5 adds code 3 and version 6 adds code 4. Versions 4 to 6 share layout D, so the block
// size cannot tell which codes are allowed; the version has to.
constexpr ItemLista kTipoEntrada[] = {
    {"Digital", 0}, {"NTC AN", 1}, {"NTC CP", 2}, {"NTC JCI 50k", 3, 5}, {"NTC Honeywell 20k", 4, 6}};

constexpr Controle kTipos[] = {Lista("comboTipoEntrada#", "E#/NTC#:", "tipoEntrada", 18, kTipoEntrada)};
constexpr Controle kPolaridadeE[] = {
    Lista("comboPolaridadeE#", "Entrada #:", "polaridadeEntrada", 18, kPolaridade)};
constexpr Grupo kEntradasDigitais[] = {G("Tipo de entrada", kTipos),
                                       G("Polaridade da entrada", kPolaridadeE)};

// The analog inputs follow the universal ones: E19 is AI1.
#define PELINA_AI(n, e) Lista("comboTipoAI" #n, "E" #e "/AI" #n ":", "tipoAI", 1, kSinal4).Elem(n - 1)
// The label carries two numbers, which a single # in a control text cannot give, so the macro
// writes out each control. PELINA_AI(1, 19) makes the id comboTipoAI1, the label E19/AI1: and
// element 0 of tipoAI. The second argument must be the first plus 18, and both must be plain
// numbers because they are turned into text as written.
constexpr Controle kTipoAI[] = {PELINA_AI(1, 19), PELINA_AI(2, 20), PELINA_AI(3, 21), PELINA_AI(4, 22),
                                PELINA_AI(5, 23), PELINA_AI(6, 24), PELINA_AI(7, 25), PELINA_AI(8, 26)};
#undef PELINA_AI
constexpr Grupo kEntradasAnalogicas[] = {G("Tipo de entrada", kTipoAI)};

constexpr Controle kOffset[] = {Real("editNTCOffset#", "NTC#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 18)};
constexpr Grupo kNtcs[] = {G("Offset NTC", kOffset)};

// The 16 controls match the 16 elements of polaridadeSaida, one per digital output.
constexpr Controle kPolaridadeS[] = {
    Lista("comboPolaridadeS#", "Saída #:", "polaridadeSaida", 16, kPolaridade)};
constexpr Grupo kSaidasDigitais[] = {G("Polaridade da saída", kPolaridadeS)};

constexpr Controle kTipoAO[] = {Lista("comboTipoAO#", "A#:", "tipoAO", 4, kSinal4)};
constexpr Grupo kSaidasAnalogicas[] = {G("Tipo de saída", kTipoAO)};

constexpr Grupo kComunicacao[] = {kGrupoBacnetMsTp, kGrupoModbus};

constexpr Controle kGeral[] = {
    Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32),
    Texto("editSenhaWeb", "Senha configuração web:", "senhaWeb"),
};
constexpr Grupo kDiversos[] = {kGrupoFeriados, G("Geral", kGeral), kGrupoVerao};

constexpr Controle kBO[] = {Marca("checkDO#", "DO_#", "objetosBO", 16).Digitos(2)};
constexpr Controle kAO[] = {Marca("checkAO#", "AO_#", "objetosAO", 4)};
constexpr Controle kBI[] = {Marca("checkBI#", "BI_#", "objetosBI", 18).Digitos(2)};
// Two sets of boxes divide the 26 elements of objetosAI. The NTC set covers elements 0 to 17;
// Elem(18) starts the AI set after them, so its 8 boxes cover 18 to 25. Without it both sets would
// edit the same first elements.
constexpr Controle kAI[] = {
    Marca("checkNTC#", "NTC_#", "objetosAI", 18).Digitos(2),
    Marca("checkAI#", "AI_#", "objetosAI", 8).Elem(18),
};
constexpr Grupo kObjetos[] = {G("BO", kBO), G("AO", kAO), G("BI", kBI), G("AI", kAI)};

// The objects tab is shown and read from version 4, the first whose block, layout D, has room for
// those fields. Moving that limit means moving the version map in step.
constexpr Aba kAbas[] = {
    {"tabEntradasDigitais", "Entradas digitais", kEntradasDigitais},
    {"tabEntradasAnalogicas", "Entradas analógicas", kEntradasAnalogicas},
    {"tabNTCs", "NTCs", kNtcs},
    {"tabSaidasDigitais", "Saídas digitais", kSaidasDigitais},
    {"tabSaidasAnalogicas", "Saídas analógicas", kSaidasAnalogicas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    {"tabDiversos", "Diversos", kDiversos},
    Aba{"tabObjetosBacnet", "Objetos BACnet", kObjetos}.Mostrar(Desde(4)).Ler(Desde(4)),
};

constexpr Dialogo kDialogo{"formPelinAConfigs", "Configurações Pelin-A", kAbas};

} // namespace

const equip::dlg::Dialogo& PelinA_Configs::Dialogo() {
    return kDialogo;
}

} // namespace pelina
