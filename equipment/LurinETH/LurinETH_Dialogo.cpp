// The Lurin-ETH configuration dialog: the input types offered grow with the version, and the
// number of ZEB blocks exists from version 5.

#include "LurinETH_Configs.h"
#include "PecasDialogo.h"

namespace lurineth {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// The tables build upwards from lists to controls, groups, tabs and kDialogo, since a constant
// must be declared before it is named. An item here pairs a label with the code kept in
// tipoEntrada, and a third number is the first version that offers it: version 3 has code 7 but
// not 8, which joins at version 4. The codes belong to this model; the JCI sensor is 7 here and 3
// on the Pelin-A.
constexpr ItemLista kTipoEntrada[] = {{"Digital", 0}, {"NTC AN", 1},         {"NTC CP", 2},
                                      {"0-20mA", 3},  {"4-20mA", 4},         {"0-10V", 5},
                                      {"2-10V", 6},   {"NTC 50k JCI", 7, 3}, {"NTC 5k Carrier", 8, 4}};

constexpr Controle kTipos[] = {Lista("comboTipoEntrada#", "I#:", "tipoEntrada", 8, kTipoEntrada)};
constexpr Controle kPolaridadeE[] = {Lista("comboPolaridadeE#", "I#:", "polaridadeEntrada", 8, kPolaridade)};
// The offset is held between -3.0 and 3.0 in steps of 0.1. The final 8 is the element count and
// must match ntcOffset in the field table.
constexpr Controle kOffset[] = {Real("editNTCOffset#", "I#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 8)};
constexpr Grupo kEntradas[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade entradas digitais", kPolaridadeE),
    G("Offset NTC", kOffset),
};

constexpr Controle kPolaridadeS[] = {Lista("comboPolaridadeS#", "DO#:", "polaridadeSaida", 6, kPolaridade)};
// Two controls share tipoAO. The first covers elements 0 and 1; Elem(2) points the second at the
// third output, which takes its choices from kSinalTensao instead of kSinal4.
constexpr Controle kTipoAO[] = {
    Lista("comboTipoAO#", "AO#:", "tipoAO", 2, kSinal4),
    Lista("comboTipoAO3", "AO3:", "tipoAO", 1, kSinalTensao).Elem(2),
};
constexpr Grupo kSaidas[] = {
    G("Polaridade das saídas digitais", kPolaridadeS),
    G("Tipo de saída analógica", kTipoAO),
};

// Both groups are shared pieces; kGrupoModbus also serves the Pelin dialogs, so a change to it
// reaches them too. The models that use kGrupoBacnetMsTp have a bacnetMaxInfoFrames field, which
// this one lacks.
constexpr Grupo kComunicacao[] = {kGrupoBacnet, kGrupoModbus};

// The web password stops at 15 characters, one below the 16 bytes that the layouts give senhaWeb,
// while the installation text may fill its 32.
constexpr Controle kGeral[] = {
    Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32),
    SenhaDisplay("editSenhaIHM", "Senha display:", "senhaIHM"),
    Texto("editSenhaWeb", "Senha interface web:", "senhaWeb", 15),
};
// Instances 0 to 15 and block counts 1 to 16 both fit the single byte that their layout items use.
constexpr Controle kZEB[] = {
    Marca("checkUseZEB", "Habilita interface ZEB no display local", "interfaceZEB")
        .Dica("Esta opção habilita o modo ZEB na interface local do Lurin-ETH.\n"
              "É necessário que um bloco do tipo ZEB seja criado na lógica."),
    Inteiro("editZEBInstance", "Instância bloco:", "instanciaZEB", 0, 15),
    // Below version 5 the block has no such setting: the edit keeps the form's 1.
    Inteiro("ZEB_NumBlocks", "Num blocos:", "numBlocosZEB", 1, 16)
        .Habilitar(Desde(5))
        .Com(kPreencherSoHabilitado),
};
constexpr Grupo kDiversos[] = {
    kGrupoFeriados,
    G("Geral", kGeral),
    kGrupoVerao,
    G("Interface ZEB", kZEB).Nome("groupZEB").Abaixo(),
};

// The DI boxes are bound to objetosBI: the third argument picks the field, whatever the label
// says.
constexpr Controle kObjetos[] = {
    Marca("checkDI#", "DI_#", "objetosBI", 8),
    Marca("checkAI#", "AI_#", "objetosAI", 8),
    Marca("checkBO#", "BO_#", "objetosBO", 6),
    Marca("checkAO#", "AO_#", "objetosAO", 3),
};
constexpr Grupo kBacnetObjetos[] = {G("Habilitação dos objetos", kObjetos)};

constexpr Aba kAbas[] = {
    {"tabEntradas", "Entradas", kEntradas},
    {"tabSaidas", "Saídas", kSaidas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    Aba{"tabDiversos", "Diversos", kDiversos}.Dica(kDicaZEBAba),
    {"tabObjetosBacnet", "BACnet", kBacnetObjetos},
};

constexpr Dialogo kDialogo{"formLurinETHConfigs", "Configurações Lurin-ETH", kAbas};

} // namespace

const equip::dlg::Dialogo& LurinETH_Configs::Dialogo() {
    return kDialogo;
}

} // namespace lurineth
