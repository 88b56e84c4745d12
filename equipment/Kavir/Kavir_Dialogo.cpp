// The Kavir configuration dialog. Only the remote-control list depends on the version.

#include "Kavir_Configs.h"
#include "PecasDialogo.h"

namespace kavir {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// The NTC curve is part of the input code here, so there is no separate curve field.
constexpr ItemLista kTipoEntrada[] = {{"Digital", 0}, {"NTC AN", 1}, {"NTC CP", 2}, {"NTC 20k Honeywell", 3}};
constexpr ItemLista kTensao[] = {{"0-10V", 0}, {"2-10V", 1}};
// The third number of an item is the first version that offers it. Version 3 lists codes 0 to 2,
// and versions 4 and 5 add code 3, although all three share one block layout.
constexpr ItemLista kControles[] = {
    {"Springer R14E", 0}, {"Hitachi", 1}, {"YORK YB1FA", 2}, {"Carrier CR4104020", 3, 4}};

// Both lists use the same control name, so the second starts its numbering at 5 to stay clear of
// comboTipoEntrada1 to comboTipoEntrada4. Its labels still start at 1: comboTipoEntrada5 is shown
// as AI1 and edits element 0 of tipoAI.
constexpr Controle kTipos[] = {
    Lista("comboTipoEntrada#", "DI/NTC#:", "tipoEntrada", 4, kTipoEntrada),
    Lista("comboTipoEntrada#", "AI#:", "tipoAI", 2, kTensao).Num(5, 1),
};
constexpr Controle kPolaridadeE[] = {Lista("comboPolaridadeE#", "DI#:", "polaridadeEntrada", 4, kPolaridade)};
constexpr Controle kOffset[] = {Real("editNTCOffset#", "NTC#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 4)};
constexpr Grupo kEntradas[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade entradas digitais", kPolaridadeE),
    G("Offset NTC", kOffset).Abaixo(),
};

constexpr Controle kTipoAO[] = {Lista("comboTipoAO#", "AO#:", "tipoAO", 2, kTensao)};
constexpr Controle kPolaridadeS[] = {Lista("comboPolaridadeS#", "DO#:", "polaridadeSaida", 6, kPolaridade)};
constexpr Grupo kSaidas[] = {
    G("Tipo de saída analógica", kTipoAO),
    G("Polaridade das saídas digitais", kPolaridadeS),
};

constexpr Grupo kComunicacao[] = {kGrupoBacnetMsTp, kGrupoAuxiliar, kGrupoModbus};

// Two rows share objetosAI. checkNTC1 to checkNTC4 edit elements 0 to 3, and Elem(4) makes
// checkAI1 and checkAI2 edit elements 4 and 5, the same split as in the block layouts.
constexpr Controle kObjetos[] = {
    Marca("checkNTC#", "NTC_#", "objetosAI", 4),       Marca("checkDI#", "DI_#", "objetosBI", 4),
    Marca("checkAI#", "AI_#", "objetosAI", 2).Elem(4), Marca("checkAO#", "AO_#", "objetosAO", 2),
    Marca("checkDO#", "DO_#", "objetosBO", 6),
};
constexpr Grupo kBacnetObjetos[] = {G("Habilitação objetos", kObjetos)};

constexpr Controle kGeral[] = {Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32)};
// The field behind this list has a byte in the block only from version 3 on.
constexpr Controle kRemoto[] = {Lista("comboModeloControle", "Modelo:", "modeloControle", 1, kControles)};
constexpr Grupo kDiversos[] = {
    kGrupoFeriados,
    G("Geral", kGeral),
    kGrupoVerao,
    G("Controle remoto (Remo_IR)", kRemoto).Abaixo(),
};

constexpr Aba kAbas[] = {
    {"tabEntradas", "Entradas", kEntradas},
    {"tabSaidas", "Saídas", kSaidas},
    {"tabComunicacao", "Comunicação", kComunicacao},
    {"tabBacnet", "BACnet", kBacnetObjetos},
    Aba{"tabDiversos", "Diversos", kDiversos}.Dica(kDicaZEBAba),
};

constexpr Dialogo kDialogo{"formKavirConfigs", "Configurações Kavir", kAbas};

} // namespace

const equip::dlg::Dialogo& Kavir_Configs::Dialogo() {
    return kDialogo;
}

} // namespace kavir
