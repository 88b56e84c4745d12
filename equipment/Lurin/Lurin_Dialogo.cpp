// The Lurin configuration dialog: input types, the ZEB group and the BACnet objects depend on the
// version.

#include "Lurin_Configs.h"
#include "PecasDialogo.h"

namespace lurin {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// The third number is the first version that offers the item: version 4 lists codes 0 to 6,
// version 5 adds 7 and version 6 adds 8. The block layout is the same for all three, so this list
// is where they differ. The two late NTC types take the next free codes, which keeps the earlier
// codes unchanged.
constexpr ItemLista kTipoEntrada[] = {{"Digital", 0}, {"NTC AN", 1},         {"NTC CP", 2},
                                      {"0-20mA", 3},  {"4-20mA", 4},         {"0-10V", 5},
                                      {"2-10V", 6},   {"NTC JCI 50k", 7, 5}, {"NTC Carrier 5k", 8, 6}};

constexpr Controle kTipos[] = {Lista("comboTipoEntrada#", "I#:", "tipoEntrada", 8, kTipoEntrada)};
constexpr Controle kPolaridadeE[] = {Lista("comboPolaridadeE#", "I#:", "polaridadeEntrada", 8, kPolaridade)};
constexpr Controle kOffset[] = {Real("editNTCOffset#", "I#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 8)};
constexpr Grupo kEntradas[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade entradas digitais", kPolaridadeE),
    G("Offset NTC", kOffset),
};

constexpr Controle kPolaridadeS[] = {Lista("comboPolaridadeS#", "DO#:", "polaridadeSaida", 6, kPolaridade)};
// AO3 has its own control because its list offers voltage signals only. Elem(2) points it at the
// third element of tipoAO, while the first control covers elements 0 and 1.
constexpr Controle kTipoAO[] = {
    Lista("comboTipoAO#", "AO#:", "tipoAO", 2, kSinal4),
    // A current code shows "0-10V" and is stored as such.
    Lista("comboTipoAO3", "AO3:", "tipoAO", 1, kSinalTensao).Elem(2).Com(kSemCodigoMostraPrimeiro),
};
constexpr Grupo kSaidas[] = {
    G("Polaridade das saídas digitais", kPolaridadeS),
    G("Tipo de saída analógica", kTipoAO),
};

constexpr Grupo kComunicacao[] = {kGrupoBacnetMsTp, kGrupoModbus};

constexpr Controle kGeral[] = {
    Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32),
    SenhaDisplay("editSenhaIHM", "Senha configuração web:", "senhaIHM"),
};
constexpr Controle kZEB[] = {
    Marca("checkUseZEB", "Habilita interface ZEB no display local", "interfaceZEB")
        .Dica("Esta opção habilita o modo ZEB na interface local do Lurin.\n"
              "É necessário que um bloco do tipo ZEB seja criado na lógica."),
    Inteiro("editZEBInstance", "Instância bloco:", "instanciaZEB", 0, 15),
};
// The ZEB group appears from version 2 on, the first whose block has room for interfaceZEB and
// instanciaZEB.
constexpr Grupo kDiversos[] = {
    kGrupoFeriados,
    G("Geral", kGeral),
    kGrupoVerao,
    G("Interface ZEB", kZEB).Nome("groupZEB").Abaixo().Mostrar(Desde(2)),
};

constexpr Controle kObjetos[] = {
    Marca("checkDI#", "DI_#", "objetosBI", 8),
    Marca("checkAI#", "AI_#", "objetosAI", 8),
    Marca("checkBO#", "BO_#", "objetosBO", 6),
    Marca("checkAO#", "AO_#", "objetosAO", 3),
};
constexpr Grupo kBacnetObjetos[] = {G("Habilitação dos objetos", kObjetos)};

// The BACnet tab is both shown and read from version 4 on, because the blocks of versions 1 to 3
// have no objetos fields. Both conditions have to move together if that limit changes.
constexpr Aba kAbas[] = {
    {"tabEntradas", "Entradas", kEntradas},
    {"tabSaidas", "Saídas", kSaidas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    Aba{"tabDiversos", "Diversos", kDiversos}.Dica(kDicaZEBAba),
    Aba{"tabObjetosBacnet", "BACnet", kBacnetObjetos}.Mostrar(Desde(4)).Ler(Desde(4)),
};

constexpr Dialogo kDialogo{"formLurinConfigs", "Configurações Lurin", kAbas};

} // namespace

const equip::dlg::Dialogo& Lurin_Configs::Dialogo() {
    return kDialogo;
}

} // namespace lurin
