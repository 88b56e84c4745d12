// The Pelin-D configuration dialog: input types and the BACnet objects depend on the version.

#include "PecasDialogo.h"
#include "PelinD_Configs.h"

namespace pelind {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// "NTC JCI 50k" only on inputs 1 to 18 (elements 0 to 17).
constexpr ItemLista kTipoEntrada[] = {
    {"Digital", 0}, {"NTC AN", 1}, {"NTC CP", 2}, {"NTC JCI 50k", 3, 4, 0, 17}};

// One control per input; the item list decides what each may choose. Input 18 is element 17 and
// can take NTC JCI 50k from version 4, while input 19, element 18, cannot in any version.
constexpr Controle kTipos[] = {Lista("comboTipoEntrada#", "E#/NTC#:", "tipoEntrada", 26, kTipoEntrada)};
constexpr Controle kPolaridadeE[] = {
    Lista("comboPolaridadeE#", "Entrada #:", "polaridadeEntrada", 26, kPolaridade)};
// At 13 controls a column, the 26 inputs fill two columns. The same figure is used for the other
// 26-element groups, so it should follow the input count.
constexpr Grupo kEntradasDigitais[] = {G("Tipo de entrada", kTipos).PorColuna(13),
                                       G("Polaridade da entrada", kPolaridadeE).PorColuna(13)};

// Offsets exist for the 26 inputs whatever their type, and their limits are -3.0 and 3.0 with a
// step of 0.1.
constexpr Controle kOffset[] = {Real("editNTCOffset#", "NTC#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 26)};
constexpr Grupo kNtcs[] = {G("Offset NTC", kOffset).PorColuna(13)};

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

// Digitos(2) goes with the sets that run past 9, here 16 outputs; the 4 analog outputs below do
// without it.
constexpr Controle kBO[] = {Marca("checkDO#", "DO_#", "objetosBO", 16).Digitos(2)};
constexpr Controle kAO[] = {Marca("checkAO#", "AO_#", "objetosAO", 4)};
constexpr Controle kAI[] = {Marca("checkNTC#", "NTC_#", "objetosAI", 26).Digitos(2)};
// The id says BI and the label says DI, but the field is objetosBI. The binding follows the field
// name, so the label can change without touching stored data.
constexpr Controle kBI[] = {Marca("checkBI#", "DI_#", "objetosBI", 26).Digitos(2)};
constexpr Grupo kObjetos[] = {G("BO", kBO), G("AO", kAO), G("AI", kAI).PorColuna(13),
                              G("BI", kBI).PorColuna(13)};

// The objects tab starts at version 3, one version before the JCI input type, because layout C is
// the first with the object switches. Reading has the same limit as showing, so for versions 1 and
// 2 the tab's boxes are not read.
constexpr Aba kAbas[] = {
    {"tabEntradasDigitais", "Entradas digitais", kEntradasDigitais},
    {"tabNTCs", "NTCs", kNtcs},
    {"tabSaidasDigitais", "Saídas digitais", kSaidasDigitais},
    {"tabSaidasAnalogicas", "Saídas analógicas", kSaidasAnalogicas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    {"tabDiversos", "Diversos", kDiversos},
    Aba{"tabObjetosBacnet", "Objetos BACnet", kObjetos}.Mostrar(Desde(3)).Ler(Desde(3)),
};

constexpr Dialogo kDialogo{"formPelinDConfigs", "Configurações Pelin-D", kAbas};

} // namespace

// Static like Tabela(), so the dialog's description can be had without building a record.
const equip::dlg::Dialogo& PelinD_Configs::Dialogo() {
    return kDialogo;
}

} // namespace pelind
