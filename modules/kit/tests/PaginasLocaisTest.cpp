// Every numeric field of every module page, in the four locales a user runs the program in, through
// the packages as the program loads them: a page opened on a stored value and confirmed untouched
// writes back every value as it was read; a number typed into the field is stored exactly, with
// "," as the separator, and survives the next untouched OK.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include "BlocoFalso.h"
#include "DadosEnviados.h"
#include "EditReal.h"
#include "GlobaisFalsos.h"
#include "PacoteModuloTeste.h"
#include "PaginaLocal.h"
#include "ServicoDialogosTeste.h"
#include "TFrameModuloGenerico.h"

// Readable texts in failures.
void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}

using kit::BlocoFalso;
using kit::ValorGuardado;
using Onde = kit::ValorGuardado::Onde;

namespace {

// A value of the block before the page opens: 'D' library default of a module, 'M' module value,
// 'P' block parameter, 'C' block configuration, 'L' an equipment list (items split at ";"), 'E' the
// list of that name of a shipped controller (named in place of the module), 'G' a
// module global of the project.
struct Pre {
    // The letter decides how the other members are read, in Bloco: `modulo` matters for 'D', 'M',
    // 'E' and 'G' and is left empty for the rest, and `valor` is not used for 'E', whose items
    // come from the controller. A letter that Bloco does not test for would be skipped without a
    // word.
    char onde;
    const char* modulo;
    const char* nome;
    const char* valor;
};

// One field tried on a page.
struct Campo {
    // The object name of the widget, as Abrir looks it up on the page.
    const char* campo;
    // Where the block keeps what this field edits. The tests read it back from there, not from the
    // widget.
    ValorGuardado valor;
    // The text in the block before the page opens. It must come back character by character after
    // an untouched OK, so the rows mix "," and "." on purpose, and some hold values the field
    // would not accept from the keyboard.
    const char* guardado;
    // Typed with "," (the locale's own separator is typed), or the item chosen in a list, and what
    // the block then holds; null for a text field, which stores the text as typed.
    const char* digitado;
    const char* esperado;
};

// A page of a package as the program places its block, then `bloco`'s values.
struct Pagina {
    // The package's file name without its extension, which the last test compares with the built
    // packages.
    const char* pacote;
    // Names the page in failure messages. It does not choose what opens, the block's values do
    // that; but GuardaTudo looks for "zebtouch" here, so renaming that label would change what is
    // checked.
    const char* pagina;
    std::vector<Pre> bloco;
};

// The constructor lets a row of the table be written as one flat list of package, page, block and
// fields, without an extra pair of braces for the base.
struct PaginaCampos : Pagina {
    PaginaCampos(const char* pacote, const char* pagina, std::vector<Pre> bloco, std::vector<Campo> c)
        : Pagina{pacote, pagina, std::move(bloco)}, campos(std::move(c)) {}
    std::vector<Campo> campos;
};

// A field on its page, as the tests below take it.
struct Linha : Pagina, Campo {};

// These three short makers keep the table readable. Each names one place in the block: a module
// value here, then a block parameter and a block configuration, which have no module.
ValorGuardado M(const char* modulo, const char* nome) {
    return {Onde::Modulo, QString::fromLatin1(modulo), QString::fromLatin1(nome)};
}
ValorGuardado P(const char* nome) {
    return {Onde::Param, {}, QString::fromLatin1(nome)};
}
ValorGuardado C(const char* nome) {
    return {Onde::Config, {}, QString::fromLatin1(nome)};
}

// One destination as the block stores it, shared by the two notification class entries of the
// table.
const char* const kDestino = "23456SD,00:00,23:59,Affff00,0,U,OFN";

// The pages tried, each over its block, with the fields typed into it.
const std::vector<PaginaCampos>& Paginas() {
    // Each entry's block holds what its page needs for OK to pass without a message, besides the
    // field under test. Most typed numbers come back as typed; others show a rule of the field.
    // The step "0,05" survives when stored but becomes "0,1" when typed. Times are stored in
    // minutes: "02:30" is 2 * 60 + 30 = 150. A list item is stored by its number: "MP9" gives 9.
    // Stored values beyond a limit, such as port 70000 or the count 20 where the maximum is 16,
    // must survive an untouched OK as well.
    static const std::vector<PaginaCampos> t = {
        // Touch room display: setpoint limits and the step of one touch.
        {"ZEBT",
         "setpoint",
         {{'M', "zebt", "sp1_enable", "1"}, {'M', "zebt", "sp1_icon", "1"}},
         {{"editSP1Min", M("zebt", "sp1_min"), "21,35", "-5,25", "-5,25"},
          {"editSP1Max", M("zebt", "sp1_max"), "21.5", "1234567,891", "1234567,891"},
          {"editSP1Incr", M("zebt", "sp1_incr"), "0,05", "0,25", "0,25"},
          {"editSP1Incr", M("zebt", "sp1_incr"), "2", "0,05", "0,1"}}},
        // Room display.
        {"ZEB0",
         "setpoint",
         {{'M', "zeb0", "setp1_enable", "1"}},
         {{"editSP1Min", M("zeb0", "setp1_min"), "22,35", "-0,5", "-0,5"},
          {"editSP1Max", M("zeb0", "setp1_max"), "21.5", "30", "30,0"},
          {"editSP1Initial", C("SP1"), "18,75", "19,125", "19,125"}}},
        {"ZEB0", "diversos", {}, {{"editNumBloco", M("zeb0", "instance"), "7", "12", "12"}}},
        // BACnet server objects.
        {"BacnetServidor",
         "av in",
         {{'D', "bacs", "object", "av"}, {'D', "bacs", "subtype", "in"}, {'P', "", "INIT_VALUE", "0"}},
         {{"editInstance", M("bacs", "instance"), "7", "42", "42"}}},
        {"BacnetServidor",
         "av in",
         {{'D', "bacs", "object", "av"}, {'D', "bacs", "subtype", "in"}},
         {{"editValorInicial", P("INIT_VALUE"), "1,5", "2,75", nullptr}}},
        {"BacnetServidor",
         "av cfg",
         {{'D', "bacs", "object", "av"}, {'D', "bacs", "subtype", "cfg"}},
         {{"editValorInicial", C("VALUE"), "21.5", "-3,5", nullptr}}},
        {"BacnetServidor",
         "av out",
         {{'D', "bacs", "object", "av"},
          {'D', "bacs", "subtype", "out"},
          {'P', "", "HAS_LOWLIMIT", "1"},
          {'P', "", "HAS_HIGHLIMIT", "1"},
          {'P', "", "LOW_LIMIT", "10,5"},
          {'P', "", "HIGH_LIMIT", "30,5"},
          {'P', "", "DEADBAND", "0,5"},
          {'P', "", "TIME_DELAY", "5"},
          {'P', "", "FAULT_CODE", "1"}},
         {{"editAVLowLimit", P("LOW_LIMIT"), "10.25", "-12,5", nullptr}}},
        {"BacnetServidor",
         "av out",
         {{'D', "bacs", "object", "av"},
          {'D', "bacs", "subtype", "out"},
          {'P', "", "HAS_LOWLIMIT", "1"},
          {'P', "", "HAS_HIGHLIMIT", "1"},
          {'P', "", "LOW_LIMIT", "10,5"},
          {'P', "", "DEADBAND", "0,5"},
          {'P', "", "TIME_DELAY", "5"},
          {'P', "", "FAULT_CODE", "1"}},
         {{"editAVHighLimit", P("HIGH_LIMIT"), "30,5", "45,75", nullptr}}},
        {"BacnetServidor",
         "av out",
         {{'D', "bacs", "object", "av"},
          {'D', "bacs", "subtype", "out"},
          {'D', "bacs", "version", "2"},
          {'C', "", "LIMIT_ENABLE", "3"},
          {'C', "", "LOW_LIMIT", "10"},
          {'C', "", "HIGH_LIMIT", "30"},
          {'C', "", "TIME_DELAY", "5"},
          {'P', "", "FAULT_CODE", "1"}},
         {{"editAVDeadband", C("DEADBAND"), "0,5", "1,25", nullptr}}},
        {"BacnetServidor",
         "av out",
         {{'D', "bacs", "object", "av"},
          {'D', "bacs", "subtype", "out"},
          {'P', "", "LOW_LIMIT", "10"},
          {'P', "", "HIGH_LIMIT", "30"},
          {'P', "", "DEADBAND", "1"},
          {'P', "", "FAULT_CODE", "1"}},
         {{"editAVTimeDelay", P("TIME_DELAY"), "5", "120", "120"}}},
        {"BacnetServidor",
         "av out",
         {{'D', "bacs", "object", "av"},
          {'D', "bacs", "subtype", "out"},
          {'P', "", "LOW_LIMIT", "10"},
          {'P', "", "HIGH_LIMIT", "30"},
          {'P', "", "DEADBAND", "1"},
          {'P', "", "TIME_DELAY", "5"},
          {'P', "", "FAULT_CODE", "1"}},
         {{"editNotificationClass", M("bacs", "notif_class"), "3", "15", "15"}}},
        {"BacnetServidor",
         "bv out",
         {{'D', "bacs", "object", "bv"},
          {'D', "bacs", "subtype", "out"},
          {'P', "", "ALARM_ENABLE", "1"},
          {'P', "", "ALARM_VALUE", "1"},
          {'P', "", "FAULT_CODE", "1"}},
         {{"editBVTimeDelay", P("TIME_DELAY"), "10", "3600", "3600"}}},
        {"BacnetServidor",
         "sch bin2",
         {{'D', "bacs", "object", "sch"}, {'D', "bacs", "subtype", "bin2"}},
         {{"editNumExc", M("bacs", "num_exc"), "6", "9", "9"}}},
        {"BacnetServidor",
         "tlog",
         {{'D', "bacs", "object", "tlog"}},
         {{"editNotificationThreshold", C("NOTIF_THRESHOLD"), "56", "300", "300"}}},
        {"BacnetServidor",
         "zeb",
         {{'D', "bacs", "object", "zeb"}, {'M', "bacs", "hab1", "1"}},
         {{"editInstance1", M("bacs", "instance1"), "12", "40", "40"}}},
        {"BacnetServidor",
         "notification class",
         // An instance of its own: the package numbers new classes on through the whole run, past
         // the 15 the page accepts.
         {{'D', "bacs", "object", "notificationclass"},
          {'M', "bacs", "destination_count", "1"},
          {'M', "bacs", "destination0", kDestino},
          {'M', "bacs", "instance", "2"}},
         {{"editPriorityOffnormal", M("bacs", "priority1"), "200", "255", "255"},
          {"editInstance", M("bacs", "instance"), "3", "14", "14"}}},
        // SNMP agent objects and equipment.
        {"SnmpAgente",
         "in_float",
         {{'D', "snms", "type", "in_float"}},
         {{"editOID", M("snms", "OID"), "7", "9", "9"},
          {"editMin", M("snms", "MIN"), "0,5", "-1,25", nullptr}}},
        {"SnmpAgente",
         "cfg_float",
         {{'D', "snms", "type", "cfg_float"}},
         {{"editMax", M("snms", "MAX"), "99.5", "250,5", nullptr}}},
        {"SnmpAgente",
         "in_int",
         {{'D', "snms", "type", "in_int"}},
         {{"editMin", M("snms", "MIN"), "-10", "-20", "-20"}}},
        {"SnmpAgente",
         "equip",
         {{'D', "snms", "type", "equip"}},
         {{"editOID", M("snms", "OID"), "1000", "2000", "2000"}}},
        // Web I/O points.
        {"WIO",
         "aif",
         {{'D', "wio_", "type", "aif"}},
         {{"editID", M("wio_", "id"), "3", "8", "8"},
          {"editDecimais", M("wio_", "decimals"), "2", "3", "3"},
          {"editMin", M("wio_", "min"), "0,123456789", "-0,25", "-0,25"},
          {"editMax", M("wio_", "max"), "100.5", "1234,5678", "1234,5678"}}},
        {"WIO", "aii", {{'D', "wio_", "type", "aii"}}, {{"editMax", M("wio_", "max"), "100", "-7", "-7"}}},
        {"WIO", "bi", {{'D', "wio_", "type", "bi"}}, {{"editID", M("wio_", "id"), "4", "5", "5"}}},
        {"WIO",
         "aof",
         {{'D', "wio_", "type", "aof"}},
         {{"editDecimais", M("wio_", "decimals"), "1", "4", "4"}}},
        // BACnet client requests.
        {"ClienteBacnet",
         "read",
         {{'D', "bacc", "type", "read"},
          {'D', "bacc", "subtype", "float"},
          {'E', "Vesna", "BACCServices", ""},
          {'P', "", "RW_INTERVAL", "50"}},
         {{"editDeviceID", M("bacc", "device_id"), "12", "4000", "4000"},
          // The object instance and the array index.
          {"editInstance", M("bacc", "object"), "5", "7", "7"},
          {"editIndex", M("bacc", "index"), "3", "4", "4"}}},
        {"ClienteBacnet",
         "read",
         {{'D', "bacc", "type", "read"},
          {'D', "bacc", "subtype", "float"},
          {'E', "Vesna", "BACCServices", ""}},
         {{"editReadInterval", P("RW_INTERVAL"), "50", "600", "600"}}},
        {"ClienteBacnet",
         "write float",
         {{'D', "bacc", "type", "write"},
          {'D', "bacc", "subtype", "float"},
          {'E', "Vesna", "BACCServices", ""},
          {'P', "", "RW_INTERVAL", "50"}},
         {{"editDelta", P("DELTA_VALUE"), "2.5", "0,75", "0,75"}}},
        {"ClienteBacnet",
         "write int",
         {{'D', "bacc", "type", "write"},
          {'D', "bacc", "subtype", "int"},
          {'E', "Vesna", "BACCServices", ""},
          {'P', "", "RW_INTERVAL", "50"},
          {'P', "", "DELTA_VALUE", "1"}},
         {{"editWritePriority", M("bacc", "write_priority"), "8", "3", "3"}}},
        // Modbus master requests.
        {"ModbusMaster",
         "read",
         {{'D', "mdbm", "type", "read"},
          {'D', "mdbm", "subtype", "int"},
          {'E', "Vesna", "MDBMServices", ""},
          {'P', "", "READ_INTERVAL", "10"}},
         {{"editRegister", M("mdbm", "register"), "100", "40001", "40001"}}},
        {"ModbusMaster",
         "read",
         {{'D', "mdbm", "type", "read"}, {'D', "mdbm", "subtype", "int"}, {'E', "Vesna", "MDBMServices", ""}},
         {{"editReadInterval", P("READ_INTERVAL"), "10", "250", "250"}}},
        {"ModbusMaster",
         "write float",
         {{'D', "mdbm", "type", "write"},
          {'D', "mdbm", "subtype", "float"},
          {'E', "Vesna", "MDBMServices", ""},
          {'P', "", "WRITE_INTERVAL", "10"}},
         {{"editDelta", P("DELTA_VALUE"), "0.5", "1,25", "1,25"}}},
        // SNMP manager requests.
        {"SnmpGerente",
         "read",
         {{'D', "snmc", "type", "read"},
          {'D', "snmc", "format", "int"},
          {'M', "snmc", "agent_ip", "3221225991"},
          {'M', "snmc", "object_id", "1.3.0"},
          {'P', "", "TRIGGER_TIME", "60"}},
         {{"editAddressPort", M("snmc", "agent_port"), "161", "1161", "1161"}}},
        {"SnmpGerente",
         "read",
         {{'D', "snmc", "type", "read"},
          {'D', "snmc", "format", "int"},
          {'M', "snmc", "agent_ip", "3221225991"},
          {'M', "snmc", "object_id", "1.3.0"}},
         {{"editReadInterval", P("TRIGGER_TIME"), "60", "30", "30"}}},
        {"SnmpGerente",
         "write float",
         {{'D', "snmc", "type", "write"},
          {'D', "snmc", "format", "float"},
          {'M', "snmc", "agent_ip", "3221225991"},
          {'M', "snmc", "object_id", "1.3.0"},
          {'P', "", "TRIGGER_TIME", "60"}},
         {{"editDelta", P("TRIGGER_COV"), "2,5", "1,5", "1,5"}}},
        // MQTT publish.
        {"MQTT",
         "pub float",
         {{'D', "mqtt", "type", "pub"}, {'D', "mqtt", "format", "float"}, {'M', "mqtt", "topic", "t"}},
         {{"editCOVValue", P("CFG_COV"), "2,5", "1,5", "1,5"},
          {"editExpiry", M("mqtt", "expiry"), "3600", "7200", "7200"}}},
        {"MQTT",
         "pub int",
         {{'D', "mqtt", "type", "pub"}, {'D', "mqtt", "format", "int"}, {'M', "mqtt", "topic", "t"}},
         {{"editStartOffset", P("CFG_RTCOFFSET"), "30", "45", "45"},
          // The time of day of a clock-driven send, in minutes.
          {"editRTCTime", P("CFG_RTCTIME"), "90", "02:30", "150"}}},
        // SMS.
        {"SMS",
         "recv float",
         {{'D', "sms1", "type", "recv"}, {'D', "sms1", "subtype", "float"}, {'M', "sms1", "TAG", "t"}},
         {{"editMin", M("sms1", "MIN"), "1,5", "-2,25", "-2,25"},
          {"editMax", M("sms1", "MAX"), "0,1234", "3,5", "3,5"},
          // SMS receive limits beyond the shown decimals.
          {"editMin", M("sms1", "MIN"), "0,12345", "-0,000125", "-0,000125"}}},
        {"SMS",
         "recv int",
         {{'D', "sms1", "type", "recv"}, {'D', "sms1", "subtype", "int"}, {'M', "sms1", "TAG", "t"}},
         {{"editMax", M("sms1", "MAX"), "100", "250", "250"}}},
        {"SMS",
         "send float",
         {{'D', "sms1", "type", "send"}, {'D', "sms1", "subtype", "float"}, {'M', "sms1", "TAG", "t"}},
         {{"editDecimals", M("sms1", "DECIMALS"), "2", "3", "3"}}},
        {"SMS",
         "msg",
         {{'D', "sms1", "type", "msg"}, {'M', "sms1", "DEST", "+55"}, {'M', "sms1", "MENSAGEM", "oi"}},
         {{"editTempoMin", P("TEMPO_MIN"), "15", "30", "30"}}},
        // Trend log.
        {"TLOG",
         "tempo",
         {{'P', "", "MODE", "1"}, {'P', "", "TIME", "15"}},
         {{"editFileID", M("tlog", "file_id"), "5", "7", "7"}}},
        {"TLOG", "tempo", {{'P', "", "MODE", "1"}}, {{"editTime", P("TIME"), "15", "90", "90"}}},
        {"TLOG",
         "relógio",
         {{'P', "", "MODE", "2"}, {'P', "", "TIME", "450"}},
         {{"editStartOffset", P("START_OFFSET"), "30", "45", "45"}}},
        {"TLOG",
         "variação",
         {{'P', "", "MODE", "3"}},
         {{"editCOVValue", P("COV_VALUE"), "2,5", "3,5", "3,5"},
          {"editCOVValue", P("COV_VALUE"), "2.25", "0,75", "0,75"}}},
        // Touch room display: the other setpoints and the schedules' instances.
        {"ZEBT",
         "setpoint 7",
         {{'M', "zebt", "sp7_enable", "1"}, {'M', "zebt", "sp7_name", "s"}, {'M', "zebt", "sp7_icon", "1"}},
         {{"editSP7Min", M("zebt", "sp7_min"), "18,125", "-0,75", "-0,75"}}},
        {"ZEBT",
         "setpoint 12",
         {{'M', "zebt", "sp12_enable", "1"},
          {'M', "zebt", "sp12_name", "s"},
          {'M', "zebt", "sp12_icon", "1"}},
         {{"editSP12Max", M("zebt", "sp12_max"), "30.25", "28,5", "28,5"},
          {"editSP12Incr", M("zebt", "sp12_incr"), "0,05", "0,5", "0,5"}}},
        {"ZEBT",
         "schedule 1",
         {{'M', "zebt", "sch1_enable", "1"}, {'M', "zebt", "sch1_name", "p"}},
         {{"editPH1Instance", M("zebt", "sch1_reg"), "12", "40", "40"}}},
        {"ZEBT",
         "schedule 4",
         {{'M', "zebt", "sch4_enable", "1"}, {'M', "zebt", "sch4_name", "p"}},
         {{"editPH4Instance", M("zebt", "sch4_reg"), "007", "-3", "-3"}}},
        // BACnet server touch display objects.
        {"BacnetServidor",
         "zebtouch",
         {{'D', "bacs", "object", "zebtouch"}, {'M', "bacs", "hab1", "1"}, {'M', "bacs", "name1", "n"}},
         {{"editInstance1", M("bacs", "instance1"), "12", "40", "40"}}},
        {"BacnetServidor",
         "zebtouch",
         {{'D', "bacs", "object", "zebtouch"}, {'M', "bacs", "hab12", "1"}, {'M', "bacs", "name12", "n"}},
         {{"editInstance12", M("bacs", "instance12"), "9999", "9", "9"}}},
        {"BacnetServidor",
         "zebtouch",
         {{'D', "bacs", "object", "zebtouch"},
          {'M', "bacs", "fansp_enable", "1"},
          {'M', "bacs", "fansp_name", "n"}},
         {{"editFANSP_Instance", M("bacs", "fansp_instance"), "5", "15", "15"}}},
        // MP-Bus devices: the address list.
        {"MPBUS", "generic", {}, {{"comboAddress", M("mpb0", "ADDRESS"), "3", "MP9", "9"}}},
        {"MPBUS",
         "EPIV",
         {{'D', "mpb0", "profile", "EPIV"}},
         {{"comboAddress", M("mpb0", "ADDRESS"), "16", "MP1", "1"},
          {"comboChoice", M("mpb0", "AD_CHOICE"), "16", "Ohm range 200 .. 50k (17)", "17"},
          {"comboChoice", M("mpb0", "AD_CHOICE"), "5", "mV (4)", "4"}}},
        // Dynamic arrays: the element count.
        {"DynArray",
         "count",
         {{'D', "dyna", "param_name", "COUNT"},
          {'D', "dyna", "array_name", "ARR"},
          {'D', "dyna", "sizeof", "4"},
          {'D', "dyna", "min", "1"},
          {'D', "dyna", "max", "16"},
          {'D', "dyna", "label", "Pontos"}},
         {{"editValue", P("COUNT"), "5", "12", "12"}, {"editValue", P("COUNT"), "20", "3", "3"}}},
        // Modbus slave registers.
        {"ModbusSlave",
         "float",
         {{'D', "mdbs", "type", "float"}, {'D', "mdbs", "write", "y"}, {'P', "", "INIT_VALUE", "0"}},
         {{"edReg", M("mdbs", "address"), "100", "9998", "9998"}}},
        {"ModbusSlave",
         "float",
         {{'D', "mdbs", "type", "float"},
          {'D', "mdbs", "write", "y"},
          {'M', "mdbs", "address", "1"},
          {'M', "mdbs", "max_val", "100"},
          {'P', "", "INIT_VALUE", "0"}},
         {{"edMin", M("mdbs", "min_val"), "-1,5", "-2,25", nullptr}}},
        {"ModbusSlave",
         "float",
         {{'D', "mdbs", "type", "float"},
          {'D', "mdbs", "write", "y"},
          {'M', "mdbs", "address", "1"},
          {'M', "mdbs", "min_val", "0"},
          {'P', "", "INIT_VALUE", "0"}},
         {{"edMax", M("mdbs", "max_val"), "99.5", "1234,5", nullptr}}},
        {"ModbusSlave",
         "float",
         {{'D', "mdbs", "type", "float"},
          {'D', "mdbs", "write", "y"},
          {'M', "mdbs", "address", "1"},
          {'M', "mdbs", "min_val", "0"},
          {'M', "mdbs", "max_val", "100"}},
         {{"editValorInicial", P("INIT_VALUE"), "21.5", "0,125", nullptr}}},
        {"ModbusSlave",
         "s16 cfg",
         {{'D', "mdbs", "type", "s16"},
          {'D', "mdbs", "write", "y"},
          {'D', "mdbs", "config", "y"},
          {'M', "mdbs", "address", "1"},
          {'M', "mdbs", "min_val", "-100"},
          {'M', "mdbs", "max_val", "100"}},
         {{"editValorInicial", C("VAL"), "-7", "12", "12"}}},
        // HTTP POST: the automatic send.
        {"WebServicos",
         "post",
         {{'M', "webs", "URL", "https://h/p"},
          {'M', "webs", "payload_data", "7B7D"},
          {'P', "", "CFG_RTCTIME", "60"}},
         {{"editStartOffset", P("CFG_RTCOFFSET"), "30", "45", "45"},
          {"editStartOffset", P("CFG_RTCOFFSET"), "90", "5", "5"}}},
        // MQTT client and subscribe.
        {"MQTT",
         "client",
         {{'D', "mqtt", "type", "client"}, {'M', "mqtt", "server", "h"}},
         {{"editServerPort", M("mqtt", "port"), "8883", "1884", "1884"},
          {"editServerPort", M("mqtt", "port"), "70000", "8883", "8883"}}},
        {"MQTT",
         "client will",
         {{'D', "mqtt", "type", "client"},
          {'M', "mqtt", "server", "h"},
          {'M', "mqtt", "will_topic", "w"},
          {'M', "mqtt", "will_expiry", "60"}},
         {{"editWillDelay", M("mqtt", "will_delay"), "10", "30", "30"},
          {"editWillDelay", M("mqtt", "will_delay"), "2000000", "15", "15"}}},
        {"MQTT",
         "client will",
         {{'D', "mqtt", "type", "client"},
          {'M', "mqtt", "server", "h"},
          {'M', "mqtt", "will_topic", "w"},
          {'M', "mqtt", "will_delay", "10"}},
         {{"editWillExpiry", M("mqtt", "will_expiry"), "60", "3600", "3600"}}},
        {"MQTT",
         "sub",
         {{'D', "mqtt", "type", "sub"}, {'M', "mqtt", "topic", "t"}},
         {{"comboMaxQOS", M("mqtt", "max_qos"), "1", "2", "2"}}},
        // Local I/O points: the chosen point's position.
        {"IO",
         "ai",
         {{'D', "io__", "type", "ai"}, {'L', "", "IO_AI", "AI1;AI2;AI3"}},
         {{"comboEntrada", P("INPUT"), "2", "AI3", "3"}}},
        {"IO",
         "ao",
         {{'D', "io__", "type", "ao"}, {'L', "", "IO_AO", "AO1;AO2"}},
         {{"comboEntrada", P("OUTPUT"), "1", "AO2", "2"}}},
        // Expansion points: the slot (of those with a unit) and the channel.
        {"EXP0",
         "ai",
         {{'D', "exp0", "type", "ai"},
          {'G', "exp0", "model0", "1"},
          {'G', "exp0", "model2", "2"},
          {'P', "", "IO", "3"}},
         {{"comboExpansao", P("EXPANSAO"), "2", "Expansão 0", "0"}}},
        {"EXP0",
         "ai",
         {{'D', "exp0", "type", "ai"}, {'G', "exp0", "model0", "1"}, {'P', "", "EXPANSAO", "0"}},
         {{"comboIO", P("IO"), "3", "AI1", "18"}}},
        // Modbus master: addresses, write interval, registers of a multiple request.
        {"ModbusMaster",
         "read ip",
         {{'D', "mdbm", "type", "read"},
          {'D', "mdbm", "subtype", "int"},
          {'E', "Vesna", "MDBMServices", ""},
          {'M', "mdbm", "service", "1"},
          {'M', "mdbm", "slave_addr1", "3232235777"},
          {'M', "mdbm", "slave_addr3", "1"},
          {'P', "", "READ_INTERVAL", "10"}},
         {{"editAddressPort", M("mdbm", "slave_addr2"), "502", "1502", "1502"}}},
        {"ModbusMaster",
         "read ip",
         {{'D', "mdbm", "type", "read"},
          {'D', "mdbm", "subtype", "int"},
          {'E', "Vesna", "MDBMServices", ""},
          {'M', "mdbm", "service", "1"},
          {'M', "mdbm", "slave_addr1", "3232235777"},
          {'M', "mdbm", "slave_addr2", "502"},
          {'P', "", "READ_INTERVAL", "10"}},
         {{"editUnitID", M("mdbm", "slave_addr3"), "1", "17", "17"}}},
        {"ModbusMaster",
         "read rtu",
         {{'D', "mdbm", "type", "read"},
          {'D', "mdbm", "subtype", "int"},
          {'E', "Vesna", "MDBMServices", ""},
          {'M', "mdbm", "service", "0"},
          {'P', "", "READ_INTERVAL", "10"}},
         {{"editAddressRTU", M("mdbm", "slave_addr1"), "5", "17", "17"}}},
        {"ModbusMaster",
         "write int",
         {{'D', "mdbm", "type", "write"},
          {'D', "mdbm", "subtype", "int"},
          {'E', "Vesna", "MDBMServices", ""},
          {'P', "", "DELTA_VALUE", "1"}},
         {{"editWriteInterval", P("WRITE_INTERVAL"), "10", "600", "600"}}},
        {"ModbusMaster",
         "read int_mult",
         {{'D', "mdbm", "type", "read"},
          {'D', "mdbm", "subtype", "int_mult"},
          {'E', "Vesna", "MDBMServices", ""},
          {'P', "", "READ_INTERVAL", "10"}},
         {{"editNumRegs", M("mdbm", "modbus_numregs"), "2", "10", "10"}}},
        {"ClienteBacnet",
         "write int",
         {{'D', "bacc", "type", "write"},
          {'D', "bacc", "subtype", "int"},
          {'E', "Vesna", "BACCServices", ""},
          {'P', "", "DELTA_VALUE", "1"}},
         {{"editWriteInterval", P("RW_INTERVAL"), "50", "600", "600"}}},
        // SNMP manager write interval.
        {"SnmpGerente",
         "write float",
         {{'D', "snmc", "type", "write"},
          {'D', "snmc", "format", "float"},
          {'M', "snmc", "agent_ip", "3221225991"},
          {'M', "snmc", "object_id", "1.3.0"},
          {'P', "", "TRIGGER_COV", "2,5"}},
         {{"editWriteInterval", P("TRIGGER_TIME"), "60", "120", "120"}}},
        // Notification class priorities.
        {"BacnetServidor",
         "notification class",
         {{'D', "bacs", "object", "notificationclass"},
          {'M', "bacs", "destination_count", "1"},
          {'M', "bacs", "destination0", kDestino},
          {'M', "bacs", "instance", "3"}},
         {{"editPriorityFault", M("bacs", "priority2"), "100", "7", "7"},
          {"editPriorityNormal", M("bacs", "priority3"), "150", "64", "64"}}},
        {"WebServicos",
         "post",
         {{'M', "webs", "URL", "https://h/p"}, {'M', "webs", "payload_data", "7B7D"}},
         {{"editRTCTime", P("CFG_RTCTIME"), "60", "13:05", "785"}}},
        {"TLOG", "relógio", {{'P', "", "MODE", "2"}}, {{"editRTCTime", P("TIME"), "450", "23:59", "1439"}}},
    };
    return t;
}

// Every field of every page, in order.
const std::vector<Linha>& Tabela() {
    // Built once, on the first call, by a lambda run on the spot, so that the finished list can be
    // constant. The copies are cheap to keep right: the texts are pointers to literals, which live
    // as long as the program.
    static const std::vector<Linha> t = [] {
        std::vector<Linha> linhas;
        for (const PaginaCampos& p : Paginas())
            for (const Campo& c : p.campos)
                linhas.push_back({p, c});
        return linhas;
    }();
    return t;
}

// What the block must hold after typing. Rows without an `esperado` are text fields, which keep
// the text as typed, so the answer depends on the locale: "2,75" is expected with whichever
// separator was typed.
QString Esperado(const Linha& l) {
    return l.esperado != nullptr ? QString::fromUtf8(l.esperado)
                                 : kit::ComoDigitado(QString::fromUtf8(l.digitado));
}

// Labels a row in failure messages: package, page label and field.
QString Nome(const Linha& l) {
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(l.pacote), QString::fromUtf8(l.pagina), QString::fromLatin1(l.campo));
}

// A block as the program places it, then the row's values.
BlocoFalso Bloco(const Linha& l, kit::GlobaisFalsos& globais) {
    BlocoFalso b;
    // The library defaults go in on a pass of their own because the package's own default writer,
    // called next, is handed this block and has to find them there.
    for (const Pre& p : l.bloco)
        if (p.onde == 'D')
            b.Padrao(QString::fromLatin1(p.modulo), QString::fromLatin1(p.nome),
                     QString::fromLatin1(p.valor));
    // Not every package has to export this entry; without it the block goes on with its defaults
    // alone.
    if (auto f =
            kit::PacoteDe(l.pacote).Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues))
        f(&b, &globais);
    // Second pass, over what the package wrote, so that the row's values win. The 'D' entries
    // match none of the branches here, having been applied above.
    for (const Pre& p : l.bloco) {
        const QString nome = QString::fromLatin1(p.nome);
        const QString valor = QString::fromLatin1(p.valor);
        // 'E' copies a whole list from the shipped controller named in `modulo`. 'L' builds one
        // from the row itself: "AI1;AI2;AI3" becomes three items. 'G' goes to the project's
        // globals, not to the block.
        if (p.onde == 'M')
            b.ValorModulo(QString::fromLatin1(p.modulo), nome, valor);
        else if (p.onde == 'P')
            b.Param(nome, valor);
        else if (p.onde == 'C')
            b.Config(nome, valor);
        else if (p.onde == 'E')
            b.Lista(nome, kit::EquipamentoEnviadoDe(QString::fromLatin1(p.modulo)).Lista(nome));
        else if (p.onde == 'L')
            b.Lista(nome, valor.split(u';'));
        else if (p.onde == 'G')
            globais.Global(QString::fromLatin1(p.modulo), nome, valor);
    }
    // Stored last, so that it wins over the package's defaults and over an entry of the same name
    // in the row: the page with LOW_LIMIT "10,5" in its block is opened on "10.25".
    l.valor.Guardar(b, QString::fromUtf8(l.guardado));
    // Drops the writes made while the block was being prepared, so that the record starts with the
    // page.
    b.escritas.clear();
    return b;
}

// An open page and the widget it is placed on. `dono` is the owner: letting go of this object
// closes the page, while `pagina` and `campo` are borrowed pointers that must not be deleted. The
// page keeps pointers to the block and the globals, so the tests declare both before the
// PaginaAberta, and they are destroyed after it.
struct PaginaAberta {
    std::unique_ptr<QWidget> dono = std::make_unique<QWidget>();
    TFrameModuloGenerico* pagina = nullptr;
    QWidget* campo = nullptr;
};

::testing::AssertionResult Abrir(const Linha& l, BlocoFalso& b, kit::GlobaisFalsos& globais,
                                 PaginaAberta& a) {
    // Opens the page through the package's exported function, as a program that loads packages
    // does, and finds the row's field on it. The reason for a failure travels in the result, so a
    // caller's ASSERT_TRUE prints which step went wrong. `a` is filled step by step and is
    // complete just on success.
    auto criar =
        kit::PacoteDe(l.pacote).Exportacao<FnCreatePropertyEditor>(contrato_modulo::kCreatePropertyEditor);
    if (criar == nullptr)
        return ::testing::AssertionFailure() << "no page export";
    a.pagina = criar(&b, a.dono.get(), &globais);
    if (a.pagina == nullptr)
        return ::testing::AssertionFailure() << "the page did not open";
    // The search goes through all levels of the page, so the field may sit on a tab or inside a
    // group.
    a.campo = a.pagina->findChild<QWidget*>(QString::fromLatin1(l.campo));
    if (a.campo == nullptr)
        return ::testing::AssertionFailure() << "no field " << l.campo;
    // A user could not type into a disabled field, so a row that reaches one proves nothing. Its
    // block must also hold what enables the field, as "sp1_enable" does in the setpoint rows.
    if (!a.campo->isEnabled())
        return ::testing::AssertionFailure() << "field " << l.campo << " disabled";
    return ::testing::AssertionSuccess();
}

// Pages whose plain OK writes back every value of the block as it was read. The request pages of
// the field-bus clients also rewrite the values of the kinds they do not show, by rule; they are
// held to the field under test, as is the touch display objects page, which clears the entries that
// are not published.
bool GuardaTudo(const Linha& l) {
    // Tested before the package list, because this page belongs to BacnetServidor, which the list
    // contains.
    if (QLatin1String(l.pagina) == QLatin1String("zebtouch"))
        return false;
    // Packages not named here, such as SMS, IO, EXP0 and the three request clients, are held just
    // to the field under test. Adding a name makes every other value of its blocks count in
    // Confirmar.
    static const QStringList pacotes = {"ZEBT",  "ZEB0",     "BacnetServidor", "SnmpAgente",  "WIO", "TLOG",
                                        "MPBUS", "DynArray", "ModbusSlave",    "WebServicos", "MQTT"};
    return pacotes.contains(QString::fromLatin1(l.pacote));
}

// OK on the page as it stands: accepted without a message, and nothing changed that the user did
// not type into (the field itself when `digitado`).
void Confirmar(PaginaAberta& a, const Linha& l, const BlocoFalso& antes, BlocoFalso& b, bool digitado) {
    teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
    // Aplicar is the page's OK: false means that it refused the values.
    EXPECT_TRUE(a.pagina->Aplicar());
    EXPECT_EQ(mensagens.mensagens, QStringList());
    QStringList alterados;
    // Each change comes as a text that begins with the value's description and a colon, and the
    // part before the colon tells whose value it is. A change of the field itself counts when
    // nothing was typed. A change of another value counts when the page promises to keep
    // everything. An untouched OK on a WIO page that rewrote "max" while "min" is under test would
    // be reported; the same on an SMS page would not.
    for (const QString& m : kit::Alterados(antes, b)) {
        const bool doCampo = m.left(m.indexOf(u':')) == l.valor.Descricao();
        if (doCampo ? !digitado : GuardaTudo(l))
            alterados << m;
    }
    // Comparing the list with an empty one, instead of counting, makes a failure print which
    // values changed.
    EXPECT_EQ(alterados, QStringList());
}

// The parameter is the name of a locale; the whole table runs once for each.
class PaginasLocais : public ::testing::TestWithParam<QString>, public teste::ComAplicacao {};

// Each row opens its page three times on the same block: untouched, typed into, and untouched
// again. The third pass catches a page that writes a number in a form it does not read back the
// same way.
TEST_P(PaginasLocais, StoredValuesSurviveOkAndTypedNumbersAreStoredExactly) {
    // Holds the locale under test for the whole body, so pages are created, typed into and
    // confirmed under it.
    kit::LocalidadeTeste local(GetParam());
    // An EXPECT, so a machine without the C library's locale reports that and still runs the rows.
    EXPECT_TRUE(local.CAtivo()) << "locale " << GetParam().toStdString() << " not installed";
    for (const Linha& l : Tabela()) {
        SCOPED_TRACE(Nome(l).toStdString());
        kit::GlobaisFalsos globais;
        // Made once per row and kept through the three passes: the last one has to see what the
        // second wrote.
        BlocoFalso b = Bloco(l, globais);
        const QString guardado = QString::fromUtf8(l.guardado);
        {
            // The inner blocks close each page before the next one opens on the same block.
            PaginaAberta a;
            ASSERT_TRUE(Abrir(l, b, globais, a));
            // Copied after the page has opened, so the comparison covers what OK writes and not
            // what opening it may have done.
            const BlocoFalso antes = b;
            Confirmar(a, l, antes, b, false);
            // Compared as text: a stored "21.5" that came back as "21,5" is the same number and
            // still a failure.
            EXPECT_EQ(l.valor.Ler(b), guardado) << l.valor.Descricao().toStdString();
        }
        // The rows are written with ","; this is the text with the separator of the locale under
        // test.
        const QString digitado = kit::ComoDigitado(QString::fromUtf8(l.digitado));
        {
            PaginaAberta a;
            ASSERT_TRUE(Abrir(l, b, globais, a));
            const BlocoFalso antes = b;
            // A list is set by its item's text, taken from the row as it stands and not from
            // `digitado`, since item texts are not numbers: in "Ohm range 200 .. 50k (17)" the
            // points must stay. A text the list does not have gives -1, which clears the choice,
            // and the stored value then fails to match.
            if (auto* lista = qobject_cast<QComboBox*>(a.campo))
                lista->setCurrentIndex(lista->findText(QString::fromUtf8(l.digitado)));
            else
                kit::Digitar(a.campo, digitado);
            // The field's own change is now allowed, while the other values are still held to what
            // they were before OK.
            Confirmar(a, l, antes, b, true);
            // The expected text may differ from the typed one: for the list item "Expansão 0" it
            // is "0", and for the time "13:05" it is 13 * 60 + 5 = 785.
            EXPECT_EQ(l.valor.Ler(b), Esperado(l))
                << l.valor.Descricao().toStdString() << " typed " << digitado.toStdString();
        }
        {
            PaginaAberta a;
            ASSERT_TRUE(Abrir(l, b, globais, a));
            const BlocoFalso antes = b;
            // Nothing is typed here, so even the value written a moment ago by this same page has
            // to stay as it is.
            Confirmar(a, l, antes, b, false);
            EXPECT_EQ(l.valor.Ler(b), Esperado(l)) << "after reopening";
        }
    }
}

// The locale's name becomes part of the test's name. GoogleTest accepts just letters, digits and
// underscores there, so the names in the list have to keep to them.
INSTANTIATE_TEST_SUITE_P(Localidades, PaginasLocais, ::testing::ValuesIn(kit::LocalidadesTeste()),
                         [](const auto& info) { return info.param.toStdString(); });

// One text field with a limit on what can be typed. There is no page label, as the block's values
// alone decide what opens.
struct CasoTextoLongo {
    const char* pacote;
    std::vector<Pre> bloco;
    const char* campo;
    ValorGuardado valor;
    // The number of characters the field lets a user type. The test stores five more than this.
    int limite;
};

// Every text field with a limit, on every page with one.
const std::vector<CasoTextoLongo>& TextosLongos() {
    // The limits run from 1 to 32 characters. Where a block is given, it enables the field or
    // picks the kind of page that has it, since Abrir refuses a disabled field.
    static const std::vector<CasoTextoLongo> casos = {
        {"ZEB0", {{'M', "zeb0", "var1_enable", "1"}}, "editVar1Name", M("zeb0", "var1_name"), 16},
        {"ZEB0", {{'M', "zeb0", "var1_enable", "1"}}, "editVar1Unit", M("zeb0", "var1_unit"), 3},
        {"ZEB0", {{'M', "zeb0", "setp1_enable", "1"}}, "editSP1Name", M("zeb0", "setp1_name"), 16},
        {"ZEB0", {{'M', "zeb0", "sch1_enable", "1"}}, "editPH1Name", M("zeb0", "sch1_name"), 16},
        {"ZEB0", {}, "editState0", M("zeb0", "state0_name"), 16},
        {"ZEB0", {}, "editCtrl1", M("zeb0", "ctrl1_char"), 1},
        {"ZEBT", {}, "editVar1Name", M("zebt", "var1_name"), 16},
        {"ZEBT", {}, "editVar1Unit", M("zebt", "var1_unit"), 3},
        {"ZEBT",
         {{'M', "zebt", "sp1_enable", "1"}, {'M', "zebt", "sp1_icon", "1"}},
         "editSP1Name",
         M("zebt", "sp1_name"),
         16},
        {"ZEBT",
         {{'M', "zebt", "sp1_enable", "1"}, {'M', "zebt", "sp1_icon", "1"}},
         "editSP1Unit",
         M("zebt", "sp1_unit"),
         16},
        {"ZEBT", {{'M', "zebt", "sch1_enable", "1"}}, "editPH1Name", M("zebt", "sch1_name"), 16},
        {"ZEBT", {}, "editClima0", M("zebt", "clima0_text"), 16},
        {"ZEBT", {}, "editState0", M("zebt", "state0_name"), 16},
        {"Panico", {}, "editLocal", M("panc", "location"), 32},
        {"Panico", {}, "editMensagem", M("panc", "message"), 32},
        {"WIO", {{'D', "wio_", "type", "aif"}}, "editTag", M("wio_", "tag"), 16},
        {"WIO", {{'D', "wio_", "type", "bo"}}, "editTextoOn", M("wio_", "text_on"), 16},
        {"WIO", {{'D', "wio_", "type", "bo"}}, "editTextoOff", M("wio_", "text_off"), 16},
    };
    return casos;
}

} // namespace

// Text fields limit what the user types, never what a block holds: a stored text longer than its
// field's limit is shown whole and survives a plain OK, on every page with such a field.
TEST(TextosLongos, StoredTextsBeyondTheFieldsLimitSurviveAPlainOk) {
    teste::AplicacaoTeste();
    for (const CasoTextoLongo& c : TextosLongos()) {
        SCOPED_TRACE(std::string(c.pacote) + " " + c.campo);
        // Five characters over the limit: 3 gives the 8 of "Texto gu", and 32 gives all 37 of the
        // sentence. A field with a limit above 32 needs a longer sentence here, because left()
        // returns no more than there is.
        const QString longo = QStringLiteral("Texto guardado mais longo que o campo").left(c.limite + 5);
        // The row is made just for Bloco and Abrir. Its stored text is empty, and the long one
        // goes in separately afterwards, as Campo holds plain pointers to literals and `longo` is
        // a QString.
        const Linha l{{c.pacote, "", c.bloco}, {c.campo, c.valor, "", "", ""}};
        kit::GlobaisFalsos globais;
        BlocoFalso b = Bloco(l, globais);
        c.valor.Guardar(b, longo);
        PaginaAberta a;
        ASSERT_TRUE(Abrir(l, b, globais, a));
        // The limit is about line edits, so a row that names another kind of widget stops here
        // instead of going on with a null pointer.
        auto* campo = qobject_cast<QLineEdit*>(a.campo);
        ASSERT_NE(campo, nullptr);
        // QLineEdit cuts a text set from code at its maxLength too, so a field that used that
        // limit plainly would lose the end of the stored text on opening, before OK.
        EXPECT_EQ(campo->text(), longo);
        teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
        EXPECT_TRUE(a.pagina->Aplicar());
        EXPECT_EQ(mensagens.mensagens, QStringList());
        // The whole text is back in the block, not just shown by the field.
        EXPECT_EQ(c.valor.Ler(b), longo);
    }
}

namespace {

// A bounded whole-number field of a page: its limits, the value the block holds before, a number
// typed over the maximum and one under the minimum, and one within.
struct CasoLimite {
    // The package and the page's label, used as in Pagina.
    const char* pacote;
    const char* pagina;
    std::vector<Pre> bloco;
    const char* campo;
    ValorGuardado valor;
    // The limits as the field has them, both included. They are 64-bit because one of them,
    // 4294967295, is beyond a signed 32-bit number.
    qint64 minimo, maximo;
    // A valid value to open on, so that a stored result equal to a limit can have come just from
    // the typing.
    const char* guardado;
    // Texts and not numbers, because they may lie beyond the field's own type, as 99999999999 does
    // for a 32-bit field.
    const char* acima;
    const char* abaixo;
    // A number inside the limits, often one short of the maximum, which must pass through
    // unchanged.
    qint64 dentro;
};

const std::vector<CasoLimite>& CasosLimite() {
    // The blocks the pages open on.
    const std::vector<Pre> tlogTempo = {{'P', "", "MODE", "1"}};
    const std::vector<Pre> tlogRelogio = {{'P', "", "MODE", "2"}, {'P', "", "TIME", "450"}};
    const std::vector<Pre> cliente = {{'D', "mqtt", "type", "client"}, {'M', "mqtt", "server", "h"}};
    // The client's block plus a will topic: the rows for the will's delay and expiry open on this
    // one.
    std::vector<Pre> will = cliente;
    will.push_back({'M', "mqtt", "will_topic", "w"});
    const std::vector<Pre> pubFloat = {
        {'D', "mqtt", "type", "pub"}, {'D', "mqtt", "format", "float"}, {'M', "mqtt", "topic", "t"}};
    std::vector<Pre> pubInt = pubFloat;
    // Replaces the second entry, the format, and so relies on the order of pubFloat above. The
    // type and the topic stay.
    pubInt[1] = {'D', "mqtt", "format", "int"};
    const std::vector<Pre> snmc = {{'D', "snmc", "type", "read"},
                                   {'D', "snmc", "format", "int"},
                                   {'M', "snmc", "agent_ip", "3221225991"},
                                   {'M', "snmc", "object_id", "1.3.0"},
                                   {'P', "", "TRIGGER_TIME", "60"}};
    const std::vector<Pre> smsMsg = {
        {'D', "sms1", "type", "msg"}, {'M', "sms1", "DEST", "+55"}, {'M', "sms1", "MENSAGEM", "oi"}};
    const std::vector<Pre> smsEnvio = {
        {'D', "sms1", "type", "send"}, {'D', "sms1", "subtype", "float"}, {'M', "sms1", "TAG", "t"}};
    const std::vector<Pre> smsRecebe = {
        {'D', "sms1", "type", "recv"}, {'D', "sms1", "subtype", "int"}, {'M', "sms1", "TAG", "t"}};
    const std::vector<Pre> wio = {{'D', "wio_", "type", "aif"}};
    const std::vector<Pre> post = {{'M', "webs", "URL", "https://h/p"},
                                   {'M', "webs", "payload_data", "7B7D"},
                                   {'P', "", "CFG_RTCTIME", "60"}};
    const std::vector<Pre> snmsIn = {{'D', "snms", "type", "in_float"}};
    const std::vector<Pre> snmsEquip = {{'D', "snms", "type", "equip"}};
    const std::vector<Pre> sch = {{'D', "bacs", "object", "sch"}, {'D', "bacs", "subtype", "bin2"}};
    const std::vector<Pre> bacsTlog = {{'D', "bacs", "object", "tlog"}};
    const std::vector<Pre> bacc = {{'D', "bacc", "type", "read"},
                                   {'D', "bacc", "subtype", "float"},
                                   {'E', "Vesna", "BACCServices", ""},
                                   {'P', "", "RW_INTERVAL", "50"}};
    const std::vector<Pre> mdbm = {{'D', "mdbm", "type", "read"},
                                   {'D', "mdbm", "subtype", "int"},
                                   {'E', "Vesna", "MDBMServices", ""},
                                   {'P', "", "READ_INTERVAL", "10"}};
    std::vector<Pre> mdbmIP = mdbm;
    // The two variants differ in "service": with "1" the page is tried on its port and unit
    // fields, with "0", below, on the RTU address.
    mdbmIP.insert(mdbmIP.end(), {{'M', "mdbm", "service", "1"}, {'M', "mdbm", "slave_addr1", "3232235777"}});
    std::vector<Pre> mdbmRTU = mdbm;
    mdbmRTU.push_back({'M', "mdbm", "service", "0"});
    std::vector<Pre> mdbmMulti = mdbm;
    // Entry 1 is the subtype in the list copied from, and has to stay in that place.
    mdbmMulti[1] = {'D', "mdbm", "subtype", "int_mult"};
    const std::vector<Pre> dyna = {{'D', "dyna", "param_name", "COUNT"}, {'D', "dyna", "array_name", "ARR"},
                                   {'D', "dyna", "sizeof", "4"},         {'D', "dyna", "min", "1"},
                                   {'D', "dyna", "max", "16"},           {'D', "dyna", "label", "Pontos"}};
    // For a field that takes the whole range of a 32-bit integer, such as the SMS maximum.
    constexpr qint64 kIntMin = std::numeric_limits<qint32>::min();
    constexpr qint64 kIntMax = std::numeric_limits<qint32>::max();
    // clang-format off
    static const std::vector<CasoLimite> casos = {
        {"TLOG", "tempo", tlogTempo, "editFileID", M("tlog", "file_id"), 0, 65535, "5", "70000", "-1", 4321},
        {"TLOG", "tempo", tlogTempo, "editTime", P("TIME"), 1, 600, "15", "6000", "0", 599},
        {"TLOG", "relógio", tlogRelogio, "editStartOffset", P("START_OFFSET"), 0, 60, "30", "75", "-5", 59},
        {"ZEB0", "diversos", {}, "editNumBloco", M("zeb0", "instance"), 0, 15, "7", "1699", "-1", 12},
        {"MQTT", "client", cliente, "editServerPort", M("mqtt", "port"), 0, 65535, "1883", "70000", "-1", 8883},
        {"MQTT", "client will", will, "editWillDelay", M("mqtt", "will_delay"), 0, 1000000, "10", "99999999", "-1", 999999},
        {"MQTT", "client will", will, "editWillExpiry", M("mqtt", "will_expiry"), 0, 1000000, "60", "99999999", "-1", 3600},
        {"MQTT", "pub float", pubFloat, "editExpiry", M("mqtt", "expiry"), 0, 4294967295, "3600", "99999999999", "-1", 4294967290},
        {"MQTT", "pub int", pubInt, "editStartOffset", P("CFG_RTCOFFSET"), 0, 60, "30", "75", "-5", 45},
        {"SnmpGerente", "read", snmc, "editAddressPort", M("snmc", "agent_port"), 0, 65535, "161", "70000", "-1", 1161},
        {"SnmpGerente", "read", snmc, "editReadInterval", P("TRIGGER_TIME"), 0, 36000, "60", "99999", "-1", 35999},
        {"SMS", "msg", smsMsg, "editTempoMin", P("TEMPO_MIN"), 0, 1440, "15", "20000", "-1", 1439},
        {"SMS", "send float", smsEnvio, "editDecimals", M("sms1", "DECIMALS"), 0, 9, "2", "12", "-1", 8},
        {"SMS", "recv int", smsRecebe, "editMax", M("sms1", "MAX"), kIntMin, kIntMax, "100", "99999999999", "-99999999999", -250},
        {"WIO", "aif", wio, "editID", M("wio_", "id"), 0, 1000, "3", "10000", "-1", 999},
        {"WIO", "aif", wio, "editDecimais", M("wio_", "decimals"), 0, 6, "2", "60", "-1", 5},
        {"WebServicos", "post", post, "editStartOffset", P("CFG_RTCOFFSET"), 0, 60, "30", "75", "-5", 45},
        {"SnmpAgente", "in_float", snmsIn, "editOID", M("snms", "OID"), 0, 255, "7", "2550", "-1", 254},
        {"SnmpAgente", "equip", snmsEquip, "editOID", M("snms", "OID"), 1000, 65535, "1000", "70000", "999", 2000},
        {"BacnetServidor", "sch bin2", sch, "editNumExc", M("bacs", "num_exc"), 4, 100, "6", "1000", "3", 99},
        {"BacnetServidor", "tlog", bacsTlog, "editNotificationThreshold", C("NOTIF_THRESHOLD"), 0, 3000, "56", "30000", "-1", 2999},
        {"ClienteBacnet", "read", bacc, "editDeviceID", M("bacc", "device_id"), 0, 4194302, "12", "99999999", "-1", 4194301},
        {"ClienteBacnet", "read", bacc, "editReadInterval", P("RW_INTERVAL"), 0, 36000, "50", "99999", "-1", 35999},
        {"ModbusMaster", "read rtu", mdbmRTU, "editAddressRTU", M("mdbm", "slave_addr1"), 1, 255, "5", "2550", "0", 247},
        {"ModbusMaster", "read ip", mdbmIP, "editAddressPort", M("mdbm", "slave_addr2"), 0, 65535, "502", "70000", "-1", 1502},
        {"ModbusMaster", "read ip", mdbmIP, "editUnitID", M("mdbm", "slave_addr3"), 1, 255, "7", "2550", "0", 17},
        {"ModbusMaster", "read", mdbm, "editRegister", M("mdbm", "register"), 0, 65535, "100", "99999", "-1", 40001},
        {"ModbusMaster", "read int_mult", mdbmMulti, "editNumRegs", M("mdbm", "modbus_numregs"), 1, 125, "2", "1250", "0", 124},
        {"DynArray", "count", dyna, "editValue", P("COUNT"), 1, 16, "5", "160", "0", 15},
    };
    // clang-format on
    return casos;
}

// Reads either kind of spin box as a double, which holds each whole number used here exactly,
// 4294967295 included. Another widget gives -1, which no row of CasosLimite expects, so a wrong
// field name cannot pass there.
double ValorDoCampo(QWidget* campo) {
    if (auto* s = qobject_cast<QSpinBox*>(campo))
        return s->value();
    if (auto* d = qobject_cast<QDoubleSpinBox*>(campo))
        return d->value();
    return -1;
}

} // namespace

// A number typed beyond a field's limits is cropped to the limit it passed when the field is left,
// and OK stores that; a number within them is stored as typed. Not a digit is dropped on the way:
// a plain spin box would have taken 70000 as 7000.
TEST(CamposLimitados, TypedNumbersAreCroppedToTheLimitsWhenLeftAndStored) {
    teste::AplicacaoTeste();
    for (const CasoLimite& c : CasosLimite()) {
        // Three entries from each row, with the value each must leave: the text above gives the
        // maximum, the one below gives the minimum, and the number within gives itself. For the
        // TLOG time, "6000" gives 600, "0" gives 1 and 599 stays 599.
        const struct {
            QString digitado;
            qint64 valor;
        } entradas[] = {{QString::fromLatin1(c.acima), c.maximo},
                        {QString::fromLatin1(c.abaixo), c.minimo},
                        {QString::number(c.dentro), c.dentro}};
        for (const auto& e : entradas) {
            SCOPED_TRACE(std::string(c.pacote) + " " + c.pagina + " " + c.campo + " typed " +
                         e.digitado.toStdString());
            const Linha l{{c.pacote, c.pagina, c.bloco}, {c.campo, c.valor, c.guardado, "", ""}};
            // Block, globals and page are new for each typed text, so that one crop cannot help
            // the next.
            kit::GlobaisFalsos globais;
            BlocoFalso b = Bloco(l, globais);
            PaginaAberta a;
            ASSERT_TRUE(Abrir(l, b, globais, a));
            kit::Digitar(a.campo, e.digitado);
            // Checked before OK: the crop happens on leaving the field, so the user sees the
            // number that will be stored.
            EXPECT_EQ(ValorDoCampo(a.campo), static_cast<double>(e.valor)) << "after leaving the field";
            EXPECT_TRUE(a.pagina->Aplicar());
            // The block gets plain decimal digits: port 70000 is stored as "65535", and 4294967290
            // without an exponent or a separator.
            EXPECT_EQ(c.valor.Ler(b), QString::number(e.valor)) << "after OK";
        }
    }
}

// No page tried here has a whole-number field that refuses a digit: every enabled one, typed past
// either limit, holds that limit once left.
TEST(CamposLimitados, EveryWholeNumberFieldOfThePagesCrops) {
    teste::AplicacaoTeste();
    // Fields already tried, by package and object name. The table opens the same page many times,
    // and each field needs one go.
    QStringList vistos;
    for (const Linha& l : Tabela()) {
        kit::GlobaisFalsos globais;
        BlocoFalso b = Bloco(l, globais);
        PaginaAberta a;
        ASSERT_TRUE(Abrir(l, b, globais, a)) << Nome(l).toStdString();
        // Takes each spin box on the page, not just the row's own field, so fields without a row
        // of their own are tried as well.
        for (QAbstractSpinBox* campo : a.pagina->findChildren<QAbstractSpinBox*>()) {
            auto* d = qobject_cast<QDoubleSpinBox*>(campo);
            // Whole-number fields come in two kinds: an integer spin box, or a double spin box
            // with no decimals, which can reach limits beyond 32 bits. An EditReal is left out
            // whatever its decimals, being a field for real numbers.
            const bool inteiro =
                qobject_cast<QSpinBox*>(campo) != nullptr ||
                (d != nullptr && dynamic_cast<widgets::EditReal*>(d) == nullptr && d->decimals() == 0);
            const QString nome = QString::fromLatin1(l.pacote) + u' ' + campo->objectName();
            // A field skipped for being disabled or read-only is not noted as seen, so a later row
            // whose block enables it still gets to try it.
            if (!inteiro || !campo->isEnabled() || campo->isReadOnly() ||
                campo->findChild<QLineEdit*>()->isReadOnly() || vistos.contains(nome))
                continue;
            vistos << nome;
            SCOPED_TRACE(nome.toStdString());
            // When `d` is null the field is an integer spin box, as the test above let nothing
            // else through, so the second cast cannot give null.
            const double minimo = d != nullptr ? d->minimum() : qobject_cast<QSpinBox*>(campo)->minimum();
            const double maximo = d != nullptr ? d->maximum() : qobject_cast<QSpinBox*>(campo)->maximum();
            // One digit more than the maximum has: 65535 is typed as 655359. The fixed format with
            // no decimals keeps a large maximum from being written with an exponent.
            kit::Digitar(campo, QString::number(maximo, 'f', 0) + u'9');
            EXPECT_EQ(ValorDoCampo(campo), maximo);
            // One below the minimum, or simply 0 when the minimum is positive: a minimum of 1000
            // is tried with 0, one of 0 with -1. Either is under the limit, so the field must end
            // at its minimum.
            kit::Digitar(campo, minimo > 0 ? QStringLiteral("0") : QString::number(minimo - 1, 'f', 0));
            EXPECT_EQ(ValorDoCampo(campo), minimo);
        }
    }
    // Without a single field tried, the loop above would pass having checked nothing.
    EXPECT_FALSE(vistos.isEmpty());
}

// A module package is whole only with what the recipe in the README lists beyond its folder: the
// controller-side object of a package with an init or exec entry, a shipped controller that runs
// it, and rows here for its page (numeric or limited text fields), or its name among the pages
// that have none.
TEST(ReceitaModulo, EveryBuiltPackageHasItsObjectControllerAndPageRows) {
    teste::AplicacaoTeste();
    // Pages with neither numeric nor limited text fields.
    const QStringList semCampos = {"LINT", "TAGS"};
    // Packages that only identify a module (modules/Identificacao) no shipped controller runs.
    const QStringList semEquipamento = {"sche", "rtc_", "codi", "grrt", "math"};
    // The packages that have rows, by file name, gathered from the numeric table and the limited
    // texts. CasosLimite does not count here, so a package listed in that table alone would still
    // fail.
    QStringList comLinhas;
    for (const Linha& l : Tabela())
        comLinhas << QString::fromLatin1(l.pacote);
    for (const CasoTextoLongo& c : TextosLongos())
        comLinhas << QString::fromLatin1(c.pacote);
    // The packages are taken from the build's output folder and not from a list, so a newly built
    // one is checked without a change to this test.
    const QDir pasta(QString::fromStdString(teste::PastaDist()) + QStringLiteral("/Modulos"));
    const QStringList pacotes = pasta.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    // A wrong folder would give an empty list and a loop that checks nothing.
    ASSERT_FALSE(pacotes.isEmpty()) << pasta.path().toStdString();
    for (const QString& so : pacotes) {
        // A package has two names. The file's, as in "ZEBT.so", is the one the tables and
        // `semCampos` use; the module's id, read below, is the one used for the object file and
        // the controllers.
        const QString nome = QFileInfo(so).completeBaseName();
        SCOPED_TRACE(nome.toStdString());
        const kit::InfoModulo info = kit::PacoteDe(nome.toStdString()).Info();
        // The checks below build a file name and a search from the id, so an empty one stops the
        // test.
        ASSERT_FALSE(info.id.isEmpty());
        // Either entry is enough to need an object on the controller: the mask keeps both bits and
        // one of them set makes this true.
        const bool temObjeto = (info.flags & (fmTemInit | fmTemExec)) != 0;
        // Written as "has none, or the file is there", so packages without such an entry pass. The
        // message names the source file to add.
        EXPECT_TRUE(!temObjeto || pasta.exists(info.id + QStringLiteral(".kyobj")))
            << "modules/objetos/<id>.asm";
        // Applies to each package, with or without an object, except those listed above as just
        // identifying a module.
        EXPECT_TRUE(semEquipamento.contains(info.id) || kit::EquipamentoQueRoda(info.id))
            << "<modulo nome=\"" << info.id.toStdString() << "\"/> in data/Equipamentos/*.equip";
        // Packages without a property page pass. The others need a row in one of the two tables,
        // or their name in `semCampos` when the page has no such field.
        const bool temPagina = (info.flags & fmTemEditorPropriedades) != 0;
        EXPECT_TRUE(!temPagina || comLinhas.contains(nome) || semCampos.contains(nome))
            << "rows in PaginasLocaisTest.cpp";
    }
}
