/*
 * Describes the property page of a block as constant tables: the tabs, the fields placed on them,
 * and the rows that tie a field to a stored value, with its form, check, subtypes and versions.
 * Rows refer to fields by name, and one field can serve several rows, for example when its value
 * is stored elsewhere from version 2 on. A compile-time check walks all the tables and stops the
 * build when a row and its field do not fit. The functions at the end hand out views of the tables
 * and look up fields, kinds and code ranges in them.
 */
#include "ObjetosBACS.h"

#include <iterator>

#include "ModuloBACS.h"

namespace bacs::objetos {

namespace {

// Item order is part of the stored data, since the choice is saved by its position; reordering the
// items would change the meaning of blocks already saved.
constexpr std::string_view kFalsoVerdadeiro[] = {"False", "True"};
// Serves the alarm value, which is stored as the item's index: "Inativo" is 0 and "Ativo" is 1.
constexpr std::string_view kInativoAtivo[] = {"Inativo", "Ativo"};
constexpr std::string_view kAlarmeEvento[] = {"Alarme", "Evento"};
// BACnetReliability 1 to 15; item index + 1 is the value.
constexpr std::string_view kFalhas[] = {"no-sensor",
                                        "over-range",
                                        "under-range",
                                        "open-loop",
                                        "shorted-loop",
                                        "no-output",
                                        "unreliable-other",
                                        "process-error",
                                        "multi-state-fault",
                                        "configuration-error",
                                        "reserved",
                                        "communication-failure",
                                        "member-fault",
                                        "monitored-object-fault",
                                        "tripped"};

// These are the outermost places. The others, such as AlarmeAV or Eventos, are opened by a group
// box among the fields, so a field placed there needs the box that opens the place.
constexpr Aba kAbas[] = {{Lugar::Objeto, "Object", Disposicao::Grade},
                         {Lugar::Alarme, "Alarm", Disposicao::Coluna},
                         {Lugar::Notificacao, "Notification", Disposicao::Grade}};

// A frame (group box) and a check box.
constexpr Campo Grupo(std::string_view nome, Lugar lugar, std::string_view titulo, Lugar abre,
                      Disposicao disposicao, std::uint8_t opcoes = 0) {
    // The frame sits in one place and opens another: fields appear inside it by naming the place
    // given as `abre`, not by naming the frame.
    return Campo{.tipo = Tipo::Quadro,
                 .nome = nome,
                 .lugar = lugar,
                 .rotulo = titulo,
                 .opcoes = opcoes,
                 .abre = abre,
                 .disposicao = disposicao};
}
// The initial mark goes into the same numeric default that number fields use, as 1 or 0.
constexpr Campo Caixa(std::string_view nome, Lugar lugar, std::string_view texto, bool marcada = false) {
    return Campo{
        .tipo = Tipo::Marca, .nome = nome, .lugar = lugar, .rotulo = texto, .padrao = marcada ? 1 : 0};
}

namespace pagina {

using enum Tipo;
using enum Lugar;

// clang-format off
// Columns: kind, name, place, caption's name, caption, options, switched on by, items, minimum,
// maximum, default, unit's name, unit, initial text.
constexpr Campo kCampos[] = {
    {TextoCentrado, "editInstance", Objeto, "StaticText1", "Instância:"},
    {Texto, "editName", Objeto, "StaticText2", "Nome:"},
    {Texto, "editDescription", Objeto, "StaticText10", "Descrição:"},
    {Unidades, "comboUnit", Objeto, "textUnits", "Unidade:", kOculto},
    {Texto, "editActiveText", Objeto, "textActive", "Texto ativo:", kOculto},
    {Texto, "editInactiveText", Objeto, "textInactive", "Texto inativo:", kOculto},
    {Texto, "editValorInicial", Objeto, "textValorInicial", "Valor inicial:", kOculto},
    {Lista, "comboValorInicial", Objeto, "textValorInicial", {}, kOculto, {}, kFalsoVerdadeiro},
    {Numero, "editNumExc", Objeto, "labelNumExc", "Núm exceções:", kOculto | kRotuloADireita, {}, {}, 4, 100, 4},
    {Numero, "editNotificationThreshold", Objeto, "StaticText11", "Notification\nthreshold:", kOculto,
     {}, {}, 0, 3000, 56},

    Grupo("groupAVAlarm", Alarme, "  Out of range alarm  ", AlarmeAV, Disposicao::Grade, kOculto),
    {TextoCentrado, "editAVTimeDelay", AlarmeAV, "textDelay", "Tempo para alarme:", 0, {}, {}, 0, 0, 0,
     "StaticText3", "segundos"},
    Caixa("checkAVLowLimit", AlarmeAV, "Tem limite mínimo?", true),
    {TextoCentrado, "editAVLowLimit", AlarmeAV, "textLowLimit", "Limite mínimo:", 0, "checkAVLowLimit"},
    Caixa("checkAVHighLimit", AlarmeAV, "Tem limite máximo?", true),
    {TextoCentrado, "editAVHighLimit", AlarmeAV, "textHighLimit", "Limite máximo:", 0, "checkAVHighLimit"},
    {TextoCentrado, "editAVDeadband", AlarmeAV, "textDeadband", "Histerese:"},
    Grupo("groupBVAlarm", Alarme, "  Change of state alarm  ", AlarmeBV, Disposicao::Grade, kOculto),
    Caixa("checkBVAlarmEnable", AlarmeBV, "Habilita alarme OFFNORMAL"),
    {TextoCentrado, "editBVTimeDelay", AlarmeBV, "StaticText13", "Tempo para alarme:", 0, "checkBVAlarmEnable",
     {}, 0, 0, 0, "StaticText14", "segundos"},
    {ListaEditavel, "comboBVAlarmValue", AlarmeBV, "textAlarmValue", "Valor para alarme:", 0, "checkBVAlarmEnable",
     kInativoAtivo},

    {TextoCentrado, "editNotificationClass", Notificacao, "StaticText4", "Notification Class:", 0, {}, {}, 0, 0, 0,
     {}, {}, "0"},
    {ListaEditavel, "comboFaultCode", Notificacao, "StaticText5", "Código falha:", 0, {}, kFalhas},
    Grupo("GroupBox1", Notificacao, "  Eventos habilitados  ", Eventos, Disposicao::Linha),
    Caixa("checkToOffnormal", Eventos, "To-Offnormal"),
    Caixa("checkToFault", Eventos, "To-Fault"),
    Caixa("checkToNormal", Eventos, "To-Normal"),
    {Lista, "comboType", Notificacao, "StaticText6", "Tipo:", 0, {}, kAlarmeEvento},
    {Texto, "editOffnormalText", Notificacao, "StaticText7", "Texto Offnormal:"},
    {Texto, "editFaultText", Notificacao, "StaticText8", "Texto Fault:"},
    {Texto, "editNormalText", Notificacao, "StaticText9", "Texto Normal:"},
};
// clang-format on

} // namespace pagina

// One bit per subtype code, so a row can hold a set of subtypes: kOut, code 2, becomes 4. The
// highest code, 8, needs bit 256, which is why the set is 16 bits wide; it has room for codes up
// to 15.
constexpr std::uint16_t Sub(SubtipoBACS s) {
    return static_cast<std::uint16_t>(1u << s);
}
constexpr std::uint16_t kEntrada = Sub(kIn);
constexpr std::uint16_t kConfig = Sub(kCfg);
constexpr std::uint16_t kSaida = Sub(kOut);
// Codes 5 and 8, so 32 + 256 = 288: the schedule subtypes that carry an EXCEPTIONS array.
constexpr std::uint16_t kComExcecoes = Sub(kBin2) | Sub(kExtBin);
constexpr Versoes kTodas{};
// This range and the next meet without overlapping, so a field with one row for each has exactly
// one storage place in a given version. Moving one limit means moving the other.
constexpr Versoes kAte1{.ate = 1};
constexpr Versoes kDesde2{.de = 2};

// A complete message, while the text below is only the field's name to be put into one. Both are
// shared because the same field is checked in more than one row.
constexpr std::string_view kValorInicialInvalido = "Valor inicial não é um float válido!";
constexpr std::string_view kTempoAlarme = "Tempo para alarme";

namespace tipos {

using enum Onde;
using enum Forma;
using enum Verifica;
using enum Quando;

// clang-format off
// Columns: field, where, value, form, factor (a bit, an entry's size), subtypes, versions, check,
// when it counts, minimum, maximum, the name in the message or the message, the other field.

constexpr Ligacao kCabeca[] = {
    {"editInstance", Modulo, "instance", Texto, 1, kTodos, kTodas, Inteiro, Sempre, 0, kInstanciaMaxima, "Instância"},
    {"editName", Modulo, "name", Texto, 1, kTodos, kTodas, Nome, Sempre, 0, 0, "Objeto deve ter um nome válido"},
    {"editDescription", Modulo, "description"},
};

// Before version 2 an output's alarm is kept in block parameters, a flag per limit; from it in
// configuration values, the limits' flags as bits of one. A limit switched off is still written:
// a text typed into it is checked all the same.
constexpr Ligacao kAV[] = {
    {"comboUnit", Modulo, "units", Unidade},
    {"editValorInicial", Param, "INIT_VALUE", Texto, 1, kEntrada, kTodas, Real, Sempre, 0, 0, kValorInicialInvalido},
    {"editValorInicial", Config, "VALUE", Texto, 1, kConfig, kTodas, Real, Sempre, 0, 0, kValorInicialInvalido},
    {"checkAVLowLimit", Param, "HAS_LOWLIMIT", Marca, 1, kSaida, kAte1},
    {"checkAVHighLimit", Param, "HAS_HIGHLIMIT", Marca, 1, kSaida, kAte1},
    {"checkAVLowLimit", Config, "LIMIT_ENABLE", Bit, 1, kSaida, kDesde2},
    {"checkAVHighLimit", Config, "LIMIT_ENABLE", Bit, 2, kSaida, kDesde2},
    {"editAVLowLimit", Param, "LOW_LIMIT", Texto, 1, kSaida, kAte1, Real, LigadoOuAlterado},
    {"editAVLowLimit", Config, "LOW_LIMIT", Texto, 1, kSaida, kDesde2, Real, LigadoOuAlterado},
    {"editAVHighLimit", Param, "HIGH_LIMIT", Texto, 1, kSaida, kAte1, Real, LigadoOuAlterado},
    {"editAVHighLimit", Config, "HIGH_LIMIT", Texto, 1, kSaida, kDesde2, Real, LigadoOuAlterado},
    {"editAVDeadband", Param, "DEADBAND", Texto, 1, kSaida, kAte1, Real},
    {"editAVDeadband", Config, "DEADBAND", Texto, 1, kSaida, kDesde2, Real},
    {"editAVLowLimit", Nenhum, {}, Texto, 1, kSaida, kTodas, Ordem, Sempre, 0, 0, {}, "editAVHighLimit"},
    {"editAVTimeDelay", Param, "TIME_DELAY", Texto, 1, kSaida, kAte1, Inteiro, Sempre, 0, kAtrasoMaximo, kTempoAlarme},
    {"editAVTimeDelay", Config, "TIME_DELAY", Texto, 1, kSaida, kDesde2, Inteiro, Sempre, 0, kAtrasoMaximo, kTempoAlarme},
};

// The initial state's items are "0" and "1".
constexpr Ligacao kBV[] = {
    {"editActiveText", Modulo, "active_text", Texto, 1, kTodos, kTodas, Nome, Sempre, 0, 0,
     "'Texto ativo' não pode ser vazio!"},
    {"editInactiveText", Modulo, "inactive_text", Texto, 1, kTodos, kTodas, Nome, Sempre, 0, 0,
     "'Texto inativo' não pode ser vazio!"},
    {"comboValorInicial", Param, "INIT_VALUE", Escolha, 1, kEntrada},
    {"comboValorInicial", Config, "VALUE", Escolha, 1, kConfig},
    {"comboBVAlarmValue", Param, "ALARM_VALUE", Indice, 1, kSaida},
    {"checkBVAlarmEnable", Param, "ALARM_ENABLE", Marca, 1, kSaida},
    {"editBVTimeDelay", Param, "TIME_DELAY", Texto, 1, kSaida, kTodas, Inteiro, LigadoOuAlterado, 0, kAtrasoMaximo,
     kTempoAlarme},
};

// The binary schedules with exceptions, 28 bytes each; the calendar's dates, 9 bytes each.
constexpr Ligacao kSCH[] = {
    {"editNumExc", Modulo, "num_exc", Numero, 1, kComExcecoes},
    {.campo = "editNumExc", .onde = Array, .valor = "EXCEPTIONS", .forma = TamanhoArray, .fator = 28,
     .subtipos = kComExcecoes, .opcoes = kSoGrava},
};
// The calendar borrows the schedule's number field under its own caption and with a range of 1 to
// 40 in place of the field's 4 to 100. The count itself has no value of its own and lives in the
// array size: 10 dates are 90 bytes, and 40 are 360.
constexpr Ligacao kCAL[] = {
    {.campo = "editNumExc", .onde = Array, .valor = "ENTRIES", .forma = TamanhoArray, .fator = 9,
     .rotulo = "Num datas:", .faixaDe = 1, .faixaAte = 40},
};

// The row leaves its form at the default, which is the text form; that form also takes number
// fields.
constexpr Ligacao kTLOG[] = {
    {"editNotificationThreshold", Config, "NOTIF_THRESHOLD"},
};

// Shared by the kinds of object, with each row limited to outputs. The three transition boxes are
// bits of one value, so a write must keep the other bits: all three give 7, Offnormal and Normal
// without Fault give 5. The fault code is the item's index plus one, so the first item,
// "no-sensor", is stored as 1.
constexpr Ligacao kNotificacoes[] = {
    {.campo = "editNotificationClass", .onde = Modulo, .valor = "notif_class", .subtipos = kSaida,
     .verifica = Inteiro, .maximo = kClasseMaxima, .texto = "Notification Class", .opcoes = kClasse},
    {"comboFaultCode", Param, "FAULT_CODE", IndiceMaisUm, 1, kSaida},
    {"checkToOffnormal", Modulo, "transitions_en", Bit, 1, kSaida},
    {"checkToFault", Modulo, "transitions_en", Bit, 2, kSaida},
    {"checkToNormal", Modulo, "transitions_en", Bit, 4, kSaida},
    {.campo = "comboType", .onde = Modulo, .valor = "notify_type", .forma = Escolha, .subtipos = kSaida,
     .sim = "e", .nao = "a"},
    {"editOffnormalText", Modulo, "offnormal_text", Texto, 1, kSaida},
    {"editFaultText", Modulo, "fault_text", Texto, 1, kSaida},
    {"editNormalText", Modulo, "normal_text", Texto, 1, kSaida},
};
// clang-format on

constexpr ObjetoBACS kObjetos[] = {
    {"av", kAV}, {"bv", kBV}, {"sch", kSCH}, {"cal", kCAL}, {"tlog", kTLOG, Notificacao::SoClasse},
};

} // namespace tipos

using pagina::kCampos;
using tipos::kCabeca;
using tipos::kNotificacoes;
using tipos::kObjetos;

// Stands for a kind without a row of its own. It has static storage, so Objeto can return a
// reference to it.
constexpr ObjetoBACS kOutro{};

// A linear search in which the first match wins, so field names must stay unique. It is constexpr
// because the compile-time check below uses it; a name not found gives null.
constexpr const Campo* Achar(std::string_view nome) {
    for (const Campo& c : kCampos)
        if (c.nome == nome)
            return &c;
    return nullptr;
}

// Both alignments hold free text, and only these two types may carry a check on what was typed.
constexpr bool EhTexto(Tipo t) {
    return t == Tipo::Texto || t == Tipo::TextoCentrado;
}
constexpr bool EhNumero(Tipo t) {
    return t == Tipo::Numero;
}
// An editable list counts as a list: its value is still stored through one of the item forms, not
// as free text.
constexpr bool EhLista(Tipo t) {
    return t == Tipo::Lista || t == Tipo::ListaEditavel;
}

// Whether a form reads and writes that kind of field.
constexpr bool Cabe(Forma f, Tipo t) {
    // There is no default case on purpose of safety in use: a form not listed here falls through
    // to false, and the first row using it then stops the build.
    switch (f) {
    case Forma::Texto:
        // Number fields are accepted too, which the trend log's threshold relies on.
        return EhTexto(t) || EhNumero(t);
    case Forma::Numero:
    case Forma::TamanhoArray:
        return EhNumero(t);
    case Forma::Unidade:
        return t == Tipo::Unidades;
    case Forma::Marca:
    case Forma::Bit:
        return t == Tipo::Marca;
    case Forma::Escolha:
    case Forma::Indice:
    case Forma::IndiceMaisUm:
        return EhLista(t);
    }
    return false;
}

// Rows that name fields of the page, in forms that fit them; checks on text fields; a caption
// and range of the type on a captioned number field.
constexpr bool Coerentes(std::span<const Ligacao> ligacoes) {
    // An empty list passes, and the first row that does not fit ends the walk.
    for (const Ligacao& l : ligacoes) {
        const Campo* c = Achar(l.campo);
        // The null test comes first, so the later tests can read the field freely.
        if (c == nullptr || !Cabe(l.forma, c->tipo))
            return false;
        if (l.verifica != Verifica::Nada && !EhTexto(c->tipo))
            return false;
        // An order check compares two fields, so the other one must exist, and this one needs a
        // caption.
        if (l.verifica == Verifica::Ordem && (Achar(l.outro) == nullptr || c->rotulo.empty()))
            return false;
        // A range counts as given when its lower end does not exceed its upper one, as with the
        // calendar's 1 to 40. Rows without a range rely on the default being inverted; otherwise
        // every row on a text field would be refused here.
        if ((!l.rotulo.empty() || l.faixaDe <= l.faixaAte) && (c->rotuloNome.empty() || !EhNumero(c->tipo)))
            return false;
    }
    return true;
}

// Checks first that whatever switches a field on is an existing check box, then the rows shared by
// all kinds, then those of each kind. A new shared table must be added here, or its names go
// unchecked.
constexpr bool PaginaCoerente() {
    for (const Campo& c : kCampos)
        if (!c.ligadoPor.empty() &&
            (Achar(c.ligadoPor) == nullptr || Achar(c.ligadoPor)->tipo != Tipo::Marca))
            return false;
    if (!Coerentes(kCabeca) || !Coerentes(kNotificacoes))
        return false;
    for (const ObjetoBACS& o : kObjetos)
        if (!Coerentes(o.campos))
            return false;
    return true;
}
// Because this holds for every row, code further down may use the result of Achar on a row's field
// without testing for null.
static_assert(PaginaCoerente(), "a row names a field the page lacks or uses it in a form it does not take");

} // namespace

// Like the other views returned below, it points into constant static data, so it stays valid for
// the whole run and the caller frees nothing.
std::span<const Aba> Abas() {
    return kAbas;
}

std::span<const Campo> Campos() {
    return kCampos;
}

// Null for an unknown name, so a caller with a name that does not come from the tables must test
// the result.
const Campo* CampoDe(std::string_view nome) {
    return Achar(nome);
}

std::span<const Ligacao> Cabeca() {
    return kCabeca;
}

std::span<const Ligacao> Notificacoes() {
    return kNotificacoes;
}

// Does not fail: a kind without a row, such as "notificationclass" or "zeb", gets the empty entry,
// so callers can go through its fields without a special case.
const ObjetoBACS& Objeto(std::string_view objeto) {
    for (const ObjetoBACS& o : kObjetos)
        if (o.objeto == objeto)
            return o;
    return kOutro;
}

// Gives the first and last code a block parameter may hold, taken from the item list of its field.
// For FAULT_CODE the 15 items start at 1, giving 1 to 15; for ALARM_VALUE the two items give 0 to
// 1. Parameters not stored by item index, such as INIT_VALUE, give nothing.
std::optional<CodigosLista> CodigosDe(std::string_view parametro) {
    const auto achar = [&](std::span<const Ligacao> ligacoes) -> std::optional<CodigosLista> {
        for (const Ligacao& l : ligacoes) {
            // The same name can occur in a row of another storage place or form, so a mismatch
            // moves on to the next row instead of ending the search.
            if (l.onde != Onde::Param || l.valor != parametro ||
                (l.forma != Forma::Indice && l.forma != Forma::IndiceMaisUm))
                continue;
            const int primeiro = l.forma == Forma::IndiceMaisUm ? 1 : 0;
            // The last code is the first plus the item count less one, so adding an item to the
            // list widens the range by itself.
            return CodigosLista{primeiro, primeiro + static_cast<int>(Achar(l.campo)->itens.size()) - 1};
        }
        return std::nullopt;
    };
    // The shared rows are searched before those of each kind, and the first hit wins. A parameter
    // name used by two kinds with different lists would therefore get the range of the earlier
    // kind.
    if (auto c = achar(kCabeca))
        return c;
    if (auto c = achar(kNotificacoes))
        return c;
    for (const ObjetoBACS& o : kObjetos)
        if (auto c = achar(o.campos))
            return c;
    return std::nullopt;
}

} // namespace bacs::objetos
