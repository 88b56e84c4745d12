// The Sembra-IoT configuration dialog: input types, pulse filters, SMS, CODI, MQTT and web
// services follow the version.

#include "PecasDialogo.h"
#include "SembraIOT_Configs.h"

namespace sembraiot {

namespace {

using namespace equip::dlg;
using namespace equip::dlg::pecas;

// "ABNT/CODI" only on U5 (element 4); "Pulso" last on every input, code 9 whatever its index.
constexpr ItemLista kTipoEntrada[] = {{"Digital", 0}, {"NTC 10k tipo III", 1}, {"NTC 10k tipo II", 2},
                                      {"0-20mA", 3},  {"4-20mA", 4},           {"0-10V", 5},
                                      {"2-10V", 6},   {"NTC 50k JCI", 7},      {"ABNT/CODI", 8, 3, 4, 4},
                                      {"Pulso", 9, 5}};
constexpr ItemLista kProtocoloCodi[] = {{"Padrão", 0}, {"Estendido", 1}};

// The items differ by version and input, so the saved code is kept apart from the position: in
// version 5 "Pulso" is at index 8 on U1 but at index 9 on U5, where "ABNT/CODI" comes before it.
// Both save code 9.
constexpr Controle kTipos[] = {Lista("comboTipoEntrada#", "U#:", "tipoEntrada", 8, kTipoEntrada)};
constexpr Controle kPolaridadeE[] = {Lista("comboPolaridadeE#", "U#:", "polaridadeEntrada", 8, kPolaridade)};
constexpr Controle kOffset[] = {Real("editNTCOffset#", "U#:", "ntcOffset", -3.0, 3.0, 0.1, 1, 8)};
// The range is 0 to 255 because the layouts keep a filter in one byte. The unit is 5 ms, so the
// default of 10 means 50 ms.
constexpr Controle kFiltros[] = {Inteiro("editFiltro#", "U#:", "filtroPulso", 0, 255, 1, 8).Sufixo("x 5ms")};
// Below version 5 the filters are greyed and not filled from the record. As they cannot be edited
// there, saving leaves the stored values as they were.
constexpr Grupo kEntradas[] = {
    G("Tipo de entrada", kTipos),
    G("Polaridade entradas digitais", kPolaridadeE),
    G("Offset NTC", kOffset),
    G("Filtro entradas PULSO", kFiltros).Habilitar(Desde(5)).Com(kPreencherSoHabilitado),
};

constexpr Controle kPolaridadeS[] = {Lista("comboPolaridadeS#", "DO#:", "polaridadeSaida", 4, kPolaridade)};
constexpr Grupo kSaidas[] = {G("Polaridade das saídas digitais", kPolaridadeS)};

constexpr Controle kMqtt[] = {Lista("comboMQTTInterface", "Interface:", "mqttInterface", 1, kInterface)};
constexpr Controle kWebs[] = {Lista("comboWEBSInterface", "Interface:", "websInterface", 1, kInterface)};
// The limits follow the layouts: mqttInterface first has a place in version 4 and websInterface in
// version 6. A group hidden by Mostrar is also not read back on saving.
constexpr Grupo kComunicacao[] = {
    kGrupoBacnet,
    kGrupoModbus,
    G("MQTT", kMqtt).Mostrar(Desde(4)),
    G("WebServicos", kWebs).Mostrar(Desde(6)).Abaixo(),
};

// The cap of 15 is one less than the 16 bytes the layouts give senhaWeb. The form uses the smaller
// of the cap and the width it finds for the version.
constexpr Controle kGeral[] = {Texto("editSenhaWeb", "Senha interface web:", "senhaWeb", 15)};
constexpr Controle kSms[] = {
    Texto("editSMSDeviceName", "Nome dispositivo:", "smsNomeDispositivo"),
    Texto("editSMS_WritePassword", "Senha para escrita:", "smsSenhaEscrita"),
};
// A minimum and a maximum of 0 together mean "no limits" to the form, so the scales are not held
// at zero.
constexpr Controle kCodi[] = {
    Real("editEscalaAtiva", "Escala pulso ativa:", "codiEscalaAtiva", 0, 0, 0.1, 3),
    Real("editEscalaReativa", "Escala pulso reativa:", "codiEscalaReativa", 0, 0, 0.1, 3),
    Lista("comboCODIProtocol", "Protocolo:", "codiProtocolo", 1, kProtocoloCodi),
};
// SMS is enabled from version 2 and CODI from version 3, the first layouts that hold them. Unlike
// the MQTT group, they stay in view, greyed, in older versions.
constexpr Grupo kDiversos[] = {
    kGrupoFeriados,
    G("Geral", kGeral),
    kGrupoVerao,
    G("SMS", kSms).Habilitar(Desde(2)).Com(kPreencherSoHabilitado),
    G("CODI", kCodi).Habilitar(Desde(3)).Com(kPreencherSoHabilitado).Abaixo(),
};

// A ticked box saves 1 in its element and an empty one 0. The DI boxes edit objetosBI.
constexpr Controle kObjetos[] = {
    Marca("checkDI#", "DI_#", "objetosBI", 8),
    Marca("checkAI#", "AI_#", "objetosAI", 8),
    Marca("checkBO#", "BO_#", "objetosBO", 4),
};
constexpr Grupo kBacnetObjetos[] = {G("Habilitação dos objetos", kObjetos)};

// No tab names a version: the BACnet objects have a place in all seven layouts.
constexpr Aba kAbas[] = {
    {"tabEntradas", "Entradas", kEntradas},          {"tabSaidas", "Saídas", kSaidas},
    {"tabComunicacao", "Comunicação", kComunicacao}, {"tabDiversos", "Diversos", kDiversos},
    {"tabBacnet", "BACnet", kBacnetObjetos},
};

constexpr Dialogo kDialogo{"formSembraIOTConfigs", "Configurações Sembra-IoT", kAbas};

} // namespace

const equip::dlg::Dialogo& SembraIOT_Configs::Dialogo() {
    return kDialogo;
}

} // namespace sembraiot
