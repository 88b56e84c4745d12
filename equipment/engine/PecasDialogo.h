/*
 * Supplies ready-made list items, control tables and groups that a model's dialog places in its
 * tabs. Item lists feed the Lista controls, control arrays feed the groups, and the two BACnet
 * groups share one notification subgroup. Groups hold spans over these arrays and do not own them.
 * The codes in the lists are the values stored in the settings, so changing one changes the
 * meaning of existing configurations, while changing a text affects only the display.
 */
#pragma once

// Pieces that the dialogs of several models share: list items and the communication, holiday and
// daylight-saving groups.

#include "TabelaDialogo.h"

namespace equip::dlg::pecas {

inline constexpr ItemLista kPolaridade[] = {{"Normal", 0}, {"Invertida", 1}};
// The order of the items is not the order used by every model: check a setting's codes before
// choosing between this list and a model's own signal list.
inline constexpr ItemLista kSinal4[] = {{"0-20mA", 0}, {"4-20mA", 1}, {"0-10V", 2}, {"2-10V", 3}};
// Voltage-only outputs keep the codes of the four-signal list.
inline constexpr ItemLista kSinalTensao[] = {{"0-10V", 2}, {"2-10V", 3}};
inline constexpr ItemLista kInterface[] = {{"4G/GSM", 0}, {"Ethernet", 1}};

// The auxiliary RS-485 port of Kavir, VAV and Ventrax.
inline constexpr ItemLista kAuxProtocolo[] = {
    {"Desabilitada", 0}, {"Modbus escravo", 1}, {"Modbus Mestre", 2}, {"BACnet MS/TP", 3}, {"Climate", 4}};
inline constexpr ItemLista kAuxVelocidade[] = {{"9600 bps", 0},  {"19200 bps", 1}, {"38400 bps", 2},
                                               {"57600 bps", 3}, {"76800 bps", 4}, {"115200 bps", 5}};
inline constexpr ItemLista kAuxParidade[] = {{"Nenhuma", 0}, {"Ímpar", 1}, {"Par", 2}};
inline constexpr ItemLista kAuxStopBits[] = {{"1 stop", 0}, {"2 stops", 1}};

// Priorities run upward through elements 0, 1, 2 while the flag bits run downward through 2, 1, 0,
// so To-Offnormal pairs element 0 with bit 2 (mask 4). kAoLado places a check box beside the
// control before it, so each pair must stay adjacent and in this order.
inline constexpr Controle kNotificacao[] = {
    Inteiro("editBacnetNotifPriority0", "To-Offnormal priority:", "bacnetNotifPriority", 0, 255).Elem(0),
    Bit("checkAckReq0", "Ack Required", "bacnetAckRequired", 2).Com(kAoLado),
    Inteiro("editBacnetNotifPriority1", "To-Normal priority:", "bacnetNotifPriority", 0, 255).Elem(1),
    Bit("checkAckReq1", "Ack Required", "bacnetAckRequired", 1).Com(kAoLado),
    Inteiro("editBacnetNotifPriority2", "To-Fault priority:", "bacnetNotifPriority", 0, 255).Elem(2),
    Bit("checkAckReq2", "Ack Required", "bacnetAckRequired", 0).Com(kAoLado),
};
inline constexpr Grupo kGrupoNotificacao[] = {G("Notification Class", kNotificacao)};

// Expands to three initializers with no trailing comma, so a table can end right after it or add
// its own entries after a comma.
#define DRAVIK_BACNET_COMUM                                                                                  \
    Texto("editBacnetDeviceName", "Device name:", "bacnetDeviceName", 32),                                   \
        Inteiro("editBacnetAPDUTimeout", "APDU Timeout:", "bacnetApduTimeout", 500, 10000, 100),             \
        Inteiro("editBacnetAPDURetries", "APDU Retries:", "bacnetApduRetries", 0, 5)

inline constexpr Controle kBacnet[] = {DRAVIK_BACNET_COMUM};
inline constexpr Controle kBacnetMsTp[] = {
    DRAVIK_BACNET_COMUM,
    Inteiro("editBacnetMaxInfoFrames", "MS/TP Max Info frames:", "bacnetMaxInfoFrames", 1, 10),
};
#undef DRAVIK_BACNET_COMUM

// Sub takes a span of groups, which is why the single notification group is kept in an array.
inline constexpr Grupo kGrupoBacnet = G("BACnet", kBacnet).Sub(kGrupoNotificacao);
inline constexpr Grupo kGrupoBacnetMsTp = G("BACnet", kBacnetMsTp).Sub(kGrupoNotificacao);

// The last argument, where given, is the spin step: the timeout moves by 100 and the delay by 50,
// while the retries use the default step of 1.
inline constexpr Controle kModbus[] = {
    Inteiro("editModbusTimeout", "Timeout:", "modbusTimeout", 100, 10000, 100),
    Inteiro("editModbusRetries", "Tentativas de comunicação:", "modbusRetries", 1, 5),
    Inteiro("editModbusAtraso", "Atraso entre leituras:", "modbusAtraso", 0, 1000, 50),
};
inline constexpr Grupo kGrupoModbus = G("Modbus Mestre", kModbus).Abaixo();

// The protocol list carries the PortaAuxiliar behaviour, through which the port's controls follow
// the chosen protocol.
inline constexpr Controle kAuxiliar[] = {
    Lista("comboAuxProtocolo", "Protocolo:", "auxProtocolo", 1, kAuxProtocolo)
        .AoMudar(Comportamento::PortaAuxiliar),
    Inteiro("editAuxAddress", "Endereço:", "auxEndereco", 0, 254),
    Lista("comboAuxBaud", "Velocidade:", "auxVelocidade", 1, kAuxVelocidade),
    Lista("comboAuxParity", "Paridade:", "auxParidade", 1, kAuxParidade),
    Lista("comboAuxStops", "Stop bits:", "auxStopBits", 1, kAuxStopBits),
};
inline constexpr Grupo kGrupoAuxiliar = G("Porta 485 Auxiliar", kAuxiliar);

// One entry stands for twenty date pickers over elements 0 to 19. Digitos(2) pads the number,
// giving editFeriado01 to editFeriado20 with labels 01: to 20:.
inline constexpr Controle kFeriados[] = {Data("editFeriado#", "#:", "feriados", 20).Digitos(2)};
inline constexpr Grupo kGrupoFeriados = G("Feriados", kFeriados);

// The two dates are separate settings, not elements of one. Each is stored as month << 8 | day, so
// 15/10 is 10 * 256 + 15 = 2575.
inline constexpr Controle kVerao[] = {
    Data("editHorarioVeraoIni", "Início:", "horarioVeraoIni"),
    Data("editHorarioVeraoFim", "Fim:", "horarioVeraoFim"),
};
inline constexpr Grupo kGrupoVerao = G("Horário de verão", kVerao).Abaixo();

inline constexpr std::string_view kDicaZEBAba =
    "Define o número do bloco ZEB da lógica a ser usado na interface local.";

} // namespace equip::dlg::pecas
