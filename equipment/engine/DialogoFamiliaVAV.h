/*
 * Lays out the configuration form as constexpr tables: controls are gathered into groups, groups
 * into tabs, and Abas joins the tabs with the BACnet group chosen by the model. Each level holds
 * spans over the one below, so the arrays need static storage. Settings are named by string, so
 * the compiler does not catch a misspelled one here.
 */
#pragma once

// The dialog of the VAV controller family. The models differ only in the BACnet group: the VAV has
// the MS/TP max info frames, the Ventrax does not.

#include "PecasDialogo.h"

namespace equip::dlg::familia_vav {

using namespace equip::dlg::pecas;

inline constexpr ItemLista kTipoEntrada[] = {{"Digital", 0}, {"NTC AN", 1}, {"NTC CP", 2}};
// The codes differ from kSinal4 in PecasDialogo.h: 0-10V is 0 here and 2 there, so the two lists
// cannot be exchanged.
inline constexpr ItemLista kSinal[] = {{"0-10V", 0}, {"2-10V", 1}, {"0-20mA", 2}, {"4-20mA", 3}};

// The third combo continues the numbering in its object name only: it edits element 0 of tipoAI,
// while the first two edit elements 0 and 1 of tipoEntrada.
inline constexpr Controle kTipos[] = {
    Lista("comboTipoEntrada#", "DI/NTC#:", "tipoEntrada", 2, kTipoEntrada),
    Lista("comboTipoEntrada3", "AI1:", "tipoAI", 1, kSinal),
};
inline constexpr Controle kPolaridadeE[] = {
    Lista("comboPolaridadeE#", "DI#:", "polaridadeEntrada", 2, kPolaridade)};
inline constexpr Controle kOffset[] = {Real("editNTCOffset#", "NTC#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 2)};
inline constexpr Grupo kEntradas[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade entradas digitais", kPolaridadeE),
    G("Offset NTC", kOffset).Abaixo(),
};

inline constexpr Controle kPolaridadeS[] = {
    Lista("comboPolaridadeS#", "DO#:", "polaridadeSaida", 2, kPolaridade)};
inline constexpr Controle kTipoAO[] = {Lista("comboTipoAO1", "AO1:", "tipoAO", 1, kSinal)};
inline constexpr Controle kDamper[] = {
    Inteiro("editTempoAbertura", "Tempo abertura:", "tempoAbertura", 15, 255).Sufixo("s")};
inline constexpr Grupo kSaidas[] = {
    G("Polaridade das saídas digitais", kPolaridadeS),
    G("Tipo de saída analógica", kTipoAO),
    G("Damper", kDamper).Abaixo(),
};

// NTC_1 and NTC_2 take elements 0 and 1 of objetosAI, so AI_1 needs Elem(2); without it, it would
// share element 0 with NTC_1.
inline constexpr Controle kObjetos[] = {
    Marca("checkNTC#", "NTC_#", "objetosAI", 2),    Marca("checkAI1", "AI_1", "objetosAI").Elem(2),
    Marca("checkDI#", "DI_#", "objetosBI", 2),      Marca("checkAO1", "AO_1", "objetosAO"),
    Marca("checkDO#", "DO_#", "objetosBO", 2),      Marca("checkPressure", "Pressure", "objetoPressao"),
    Marca("checkDamper", "Damper", "objetoDamper"),
};
inline constexpr Grupo kBacnetObjetos[] = {G("Habilitação objetos", kObjetos)};

inline constexpr Controle kGeral[] = {
    Texto("editLocalInstalacao", "Local de instalação:", "localInstalacao", 32)};
inline constexpr Grupo kDiversos[] = {kGrupoFeriados, G("Geral", kGeral), kGrupoVerao};

// The tabs, with the model's BACnet group in the communication tab.
template <const Grupo& Bacnet> struct Abas {
    // The group is copied into the array, but its spans still point at the shared control tables.
    static constexpr Grupo kComunicacao[] = {Bacnet, kGrupoAuxiliar, kGrupoModbus};

    static constexpr Aba kAbas[] = {
        {"tabEntradas", "Entradas", kEntradas},
        {"tabSaidas", "Saídas", kSaidas},
        {"tabComunicacao", "Comunicação", kComunicacao},
        {"tabBacnet", "BACnet", kBacnetObjetos},
        Aba{"tabDiversos", "Diversos", kDiversos}.Dica(kDicaZEBAba),
    };
};

} // namespace equip::dlg::familia_vav
