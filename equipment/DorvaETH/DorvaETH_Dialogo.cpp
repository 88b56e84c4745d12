// The Dorva-ETH configuration dialog, with the alarm limits of each universal input. Nothing in
// it depends on the version.

#include "DorvaETH_Configs.h"
#include "PecasDialogo.h"

namespace dorvaeth {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// Each list item pairs the text shown with the code kept in the field, so renumbering a code would
// change what existing configurations mean. The dialog is built upward from these constants: lists
// feed controls, controls form groups, groups form tabs, and kAbas goes into kDialogo. A control
// reaches the record through its field name, which must match one in the kCampos of
// DorvaETH_Configs.cpp.
constexpr ItemLista kTipoEntrada[] = {{"Digital", 0}, {"NTC", 1},   {"0-20mA", 2},
                                      {"4-20mA", 3},  {"0-10V", 4}, {"2-10V", 5}};
// The curve has a field of its own, so one NTC code in kTipoEntrada serves all four.
constexpr ItemLista kCurva[] = {{"AN (Tipo III)", 0}, {"CP (Tipo II)", 1}, {"JCI 50k", 2}, {"Carrier 5k", 3}};

// The # stands for the number of the repeated control: a count of 8 gives UI1 to UI8, which edit
// elements 0 to 7 of tipoEntrada.
constexpr Controle kTipos[] = {Lista("comboTipoEntrada#", "UI#:", "tipoEntrada", 8, kTipoEntrada)};
constexpr Controle kPolaridadeE[] = {Lista("comboPolaridadeE#", "UI#:", "polaridadeEntrada", 8, kPolaridade)};
constexpr Controle kOffset[] = {Real("editNTCOffset#", "UI#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 8)};
constexpr Controle kCurvas[] = {Lista("comboCurvaNTC#", "UI#:", "curvaNTC", 8, kCurva)};
constexpr Grupo kEntradas[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade entradas digitais", kPolaridadeE),
    G("Offset NTC", kOffset),
    G("Curva NTC", kCurvas),
};

// One group per input; repetition r edits alarm entry r.
constexpr Controle kAlarme[] = {
    Bit("checkEnableSuperior#", "Limite superior:", "alarmes.habilitacao", 1),
    Real("editSuperior#", "", "alarmes.limiteSuperior", 0, 0, 0.1, 1).Com(kAoLado),
    Bit("checkEnableInferior#", "Limite inferior:", "alarmes.habilitacao", 0),
    Real("editInferior#", "", "alarmes.limiteInferior", 0, 0, 0.1, 1).Com(kAoLado),
    Real("editDeadband#", "Banda morta:", "alarmes.bandaMorta", 0, 0, 0.1, 1),
    Inteiro("editAtraso#", "Atraso (s):", "alarmes.atraso", 0, 65535),
};
// The 8 must match the element count of the alarmes fields. Both checkboxes of a group work on the
// same alarmes.habilitacao value, the upper limit in bit 1 and the lower in bit 0, so 2 enables
// the upper limit alone and 3 enables both.
constexpr Grupo kAlarmes[] = {G("UI#", kAlarme).Repetir(8)};

constexpr Controle kPolaridadeS[] = {Lista("comboPolaridadeS#", "DO#:", "polaridadeSaida", 6, kPolaridade)};
constexpr Controle kTipoAO[] = {Lista("comboTipoAO#", "AO#:", "tipoAO", 4, kSinal4)};
constexpr Grupo kSaidas[] = {
    G("Polaridade das saídas digitais", kPolaridadeS),
    G("Tipo de saída analógica", kTipoAO),
};

// This record has no bacnetMaxInfoFrames field, so the group used is kGrupoBacnet and not the
// MS/TP one.
constexpr Grupo kComunicacao[] = {kGrupoBacnet, kGrupoModbus};

// The web password is limited to 15 characters, one less than the 16 bytes that the layout gives
// senhaWeb.
constexpr Controle kGeral[] = {
    Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32),
    SenhaDisplay("editSenhaIHM", "Senha display:", "senhaIHM"),
    Texto("editSenhaWeb", "Senha interface web:", "senhaWeb", 15),
};
constexpr Controle kZEB[] = {
    Marca("checkUseZEB", "Habilita interface ZEB no display local", "interfaceZEB")
        .Dica("Esta opção habilita o modo ZEB na interface local do Dorva-ETH.\n"
              "É necessário que um bloco do tipo ZEB seja criado na lógica."),
    Inteiro("editZEBInstance", "Instância bloco:", "instanciaZEB", 0, 15),
    Inteiro("ZEB_NumBlocks", "Num blocos:", "numBlocosZEB", 1, 16),
};
constexpr Grupo kDiversos[] = {
    kGrupoFeriados,
    G("Geral", kGeral),
    kGrupoVerao,
    G("Interface ZEB", kZEB).Nome("groupZEB").Abaixo(),
};

constexpr Controle kObjetos[] = {
    Marca("checkDI#", "DI_#", "objetosBI", 8),
    Marca("checkAI#", "AI_#", "objetosAI", 8),
    Marca("checkBO#", "BO_#", "objetosBO", 6),
    Marca("checkAO#", "AO_#", "objetosAO", 4),
};
constexpr Grupo kBacnetObjetos[] = {G("Habilitação dos objetos", kObjetos)};

// An entry with a hint has to spell out Aba, since a bare brace list is not an object on which
// Dica can be called.
constexpr Aba kAbas[] = {
    {"tabEntradas", "Entradas", kEntradas},
    {"tabAlarmes", "Alarme entradas analógicas", kAlarmes},
    {"tabSaidas", "Saídas", kSaidas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    Aba{"tabDiversos", "Diversos", kDiversos}.Dica(kDicaZEBAba),
    {"tabObjetosBacnet", "BACnet", kBacnetObjetos},
};

constexpr Dialogo kDialogo{"formDorvaETHConfigs", "Configurações Dorva-ETH", kAbas};

} // namespace

const equip::dlg::Dialogo& DorvaETH_Configs::Dialogo() {
    return kDialogo;
}

} // namespace dorvaeth
