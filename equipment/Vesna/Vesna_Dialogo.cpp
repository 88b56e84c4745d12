// The Vesna configuration dialog: input types, pulse filters, the installation location and the
// BACnet objects depend on the version.

#include "PecasDialogo.h"
#include "Vesna_Configs.h"

namespace vesna {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// "Pulso" only on inputs 1 to 4 (elements 0 to 3); the other inputs skip its code.
constexpr ItemLista kTipoEntrada[] = {{"Digital", 0},        {"NTC AN", 1},
                                      {"NTC CP", 2},         {"Pulso", 3, 4, 0, 3},
                                      {"NTC JCI 50k", 4, 5}, {"NTC Honeywell 20k", 5, 7}};

// The position in the list is not the code. In version 5 "NTC JCI 50k" is at index 4 on input 1
// and at index 3 on input 5, which has no "Pulso"; both save code 4.
constexpr Controle kTipos[] = {Lista("comboTipoEntrada#", "DI/NTC#:", "tipoEntrada", 18, kTipoEntrada)};
constexpr Controle kPolaridadeE[] = {
    Lista("comboPolaridadeE#", "DI#:", "polaridadeEntrada", 18, kPolaridade)};
// The limit of 65535 is what the 16-bit items of layout D can hold. Four filters match the four
// inputs that offer "Pulso".
constexpr Controle kFiltros[] = {Inteiro("editFiltroPulso#", "Pulso #:", "filtroPulso", 0, 65535, 1, 4)};
// The filters have no place in the block before version 4, so the group is neither shown nor read
// back there.
constexpr Grupo kEntradasDigitais[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade da entrada", kPolaridadeE),
    G("Filtro entradas de pulso (ms)", kFiltros).Nome("groupFiltroPulsos").Mostrar(Desde(4)).Ler(Desde(4)),
};

constexpr Controle kTipoAI[] = {Lista("comboTipoAI#", "AI#:", "tipoAI", 8, kSinal4)};
constexpr Grupo kEntradasAnalogicas[] = {G("Tipo de entrada", kTipoAI)};

constexpr Controle kOffset[] = {Real("editNTCOffset#", "NTC#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 18)};
constexpr Grupo kNtcs[] = {G("Offset NTC", kOffset)};

constexpr Controle kPolaridadeS[] = {
    Lista("comboPolaridadeS#", "Saída #:", "polaridadeSaida", 16, kPolaridade)};
constexpr Grupo kSaidasDigitais[] = {G("Polaridade da saída", kPolaridadeS)};

constexpr Controle kTipoAO[] = {Lista("comboTipoAO#", "AO#:", "tipoAO", 4, kSinal4)};
// Outputs 5 to 8 have their own list of signals. Elem(4) starts at the fifth element and Num(5)
// numbers the controls from 5, so AO5 edits element 4 and the names do not clash with comboTipoAO1
// to comboTipoAO4.
constexpr Controle kTipoAOTensao[] = {
    Lista("comboTipoAO#", "AO#:", "tipoAO", 4, kSinalTensao).Elem(4).Num(5)};
// The second group has no title, so the form builds it without a frame, and Abaixo keeps it in the
// column of the first: the eight outputs read as one list.
constexpr Grupo kSaidasAnalogicas[] = {G("Tipo de saída", kTipoAO), G("", kTipoAOTensao).Abaixo()};

constexpr Grupo kComunicacao[] = {kGrupoBacnet, kGrupoModbus};

// Above version 2 the location is greyed and left empty. As the field counts as untouched, saving
// keeps the text the record has.
constexpr Controle kGeral[] = {
    // From version 3 the block has no installation location.
    Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32)
        .Habilitar(Ate(2))
        .Com(kLimparDesabilitado),
    Texto("editSenhaWeb", "Senha configuração web:", "senhaWeb"),
};
constexpr Grupo kDiversos[] = {kGrupoFeriados, G("Geral", kGeral), kGrupoVerao};

// Both rows edit objetosAI: NTC_01 to NTC_18 are elements 0 to 17, and AI_1 to AI_8 are elements
// 18 to 25.
constexpr Controle kAI[] = {
    Marca("checkNTC#", "NTC_#", "objetosAI", 18).Digitos(2),
    Marca("checkAI#", "AI_#", "objetosAI", 8).Elem(18),
};
constexpr Controle kBI[] = {Marca("checkBI#", "BI_#", "objetosBI", 18).Digitos(2)};
constexpr Controle kAO[] = {Marca("checkAO#", "AO_#", "objetosAO", 8)};
constexpr Controle kBO[] = {Marca("checkDO#", "DO_#", "objetosBO", 16).Digitos(2)};
constexpr Grupo kObjetos[] = {G("AI", kAI), G("BI", kBI), G("AO", kAO), G("BO", kBO)};

// The objects tab needs Ler as well as Mostrar. Hiding a tab does not stop the form from reading
// its controls, and check boxes are written on saving even when untouched.
constexpr Aba kAbas[] = {
    {"tabEntradasDigitais", "Entradas digitais", kEntradasDigitais},
    {"tabEntradasAnalogicas", "Entradas analógicas", kEntradasAnalogicas},
    {"tabNTCs", "NTCs", kNtcs},
    {"tabSaidasDigitais", "Saídas digitais", kSaidasDigitais},
    {"tabSaidasAnalogicas", "Saídas analógicas", kSaidasAnalogicas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    {"tabDiversos", "Diversos", kDiversos},
    Aba{"tabObjetosBacnet", "Objetos BACnet", kObjetos}.Mostrar(Desde(3)).Ler(Desde(3)),
};

constexpr Dialogo kDialogo{"formVesnaConfigs", "Configurações Vesna", kAbas};

} // namespace

const equip::dlg::Dialogo& Vesna_Configs::Dialogo() {
    return kDialogo;
}

} // namespace vesna
