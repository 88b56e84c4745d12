// The BACnet server package: identity, a new block's values and their numbering, the block reader's
// messages, duplicates, the module table (the worked example, and every kind assembled by our
// compiler) and where a running block keeps its forced flag.

#include <gtest/gtest.h>

#include <memory>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DebugFalso.h"
#include "KyBlocoBACS.h"
#include "ModuloBACS.h"
#include "MontadorTeste.h"
#include "ObjetoResolvido.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;

namespace {

// Module id that every value is stored under. It appears as the prefix in the write log
// ("bacs.instance=0") and is the same id the package reports in its info.
const QString kB = QStringLiteral("bacs");

// A block of a kind, placed with the package's defaults from `c`, then changed by `valores` (a null
// text removes nothing: it is written as given).
BlocoFalso* NovoBloco(bacs::ContadoresBACS& c, const QString& objeto, const QString& subtipo, int id = 1,
                      const QString& versao = {},
                      const std::vector<std::pair<QString, QString>>& valores = {}) {
    auto* b = new BlocoFalso(QStringLiteral("OBJ_") + objeto.toUpper(), id);
    // A null text leaves the key unset, which the reader reports differently from a wrong one: no
    // "object" gives "sem tipo definido", while "AV" gives "tipo inválido".
    if (!objeto.isNull())
        b->Padrao(kB, "object", objeto);
    if (!subtipo.isNull())
        b->Padrao(kB, "subtype", subtipo);
    if (!versao.isNull())
        b->Padrao(kB, "version", versao);
    // The variable named by "var" must also exist in the block, or the compile ends with "variável
    // ... não existe no bloco". The two lines go together.
    b->Padrao(kB, "var", "VALOR");
    b->Variavel("VALOR");
    // Declares variables for the display kinds up front, so a test that switches an entry on does
    // not fail for a missing variable. Tests of that failure build their blocks by hand instead.
    for (int n = 1; n <= 12; ++n) {
        b->Variavel(QStringLiteral("SP%1").arg(n));
        b->Variavel(QStringLiteral("SETPOINT%1").arg(n));
    }
    for (const char* v : {"OPER_MODE", "CLIMATE_MODE", "FAN_SP"})
        b->Variavel(v);
    // Has to run after "object" and "subtype" are set, because they choose which defaults are
    // written, and before `valores`, so that a test's own values win. It also advances the
    // counters in `c`, whatever instance a test writes afterwards.
    bacs::EscreverValoresPadrao(*b, c);
    for (const auto& [nome, valor] : valores)
        b->ValorModulo(kB, nome, valor);
    // The caller takes the raw pointer: the defaults test wraps it in a unique_ptr, the compile
    // tests hand it to a ListaBlocosModulo.
    return b;
}

using kit::Compilado;

// Calls the module's compiler directly, not through the package's export, and gathers the result
// flag, the source lines and the errors in one value, so a test can check all three after a single
// run.
Compilado Compilar(const ListaBlocosModulo& blocos) {
    Compilado c{false, {}, {}};
    c.ok = bacs::Compilar(blocos, c.codigo, c.erros);
    return c;
}

// Used only for what has to go through the built package: its info, its exports and the
// forced-flag query. The other tests call the bacs functions directly.
kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("BacnetServidor");
}

} // namespace

// Loading is asserted first because every later check reads from the loaded package.
TEST(BACSPacote, InfoVersionAndExports) {
    ASSERT_TRUE(Pacote().Carregado()) << Pacote().Erro();
    const kit::InfoModulo i = Pacote().Info();
    EXPECT_EQ(i.id, "bacs");
    EXPECT_EQ(i.descricao, "BACnet Server");
    EXPECT_EQ(i.flags, fmTemEditorPrincipal | fmTemEditorPropriedades | fmTemInit | fmTemTabela |
                           fmOcultaConfigs | fmOcultaParams | fmTemDebug);
    // Repeats the flags as a plain number, so a renumbered constant fails here even though the
    // check by name would still pass. 0x177 has seven bits set, for the seven flags named above.
    EXPECT_EQ(i.flags, 0x177);
    EXPECT_EQ(i.versao, "1.24");
    // Precompile must be absent, while the exports in the loop below must be present. Adding or
    // dropping an entry point means changing this test too.
    EXPECT_FALSE(Pacote().Exporta(contrato_modulo::kPrecompile));
    for (const char* e : {contrato_modulo::kWriteDefaultValues, contrato_modulo::kCreatePropertyEditor,
                          contrato_modulo::kCreateMainEditor, contrato_modulo::kCompile,
                          contrato_modulo::kCreateDebugForm, contrato_modulo::kBlockIsForced})
        EXPECT_TRUE(Pacote().Exporta(e)) << e;
}

// Compares the whole write log, so an extra, missing or reordered write fails as well as a wrong
// value. What NovoBloco sets through Padrao is not in the log, which is why each list starts at
// the description.
TEST(BACSPadroes, EveryKindWritesItsValuesInOrder) {
    struct Caso {
        const char* objeto;
        const char* subtipo;
        QStringList escritas;
    };
    // Rules held by the rows: numbering starts at 0, but at 1 for a notification class; "sch" with
    // subtype "in" gets an instance but no name; a zeb block takes four instances in a row and
    // puts each in its name (ZEB_Setpoint2_1 for entry 2, instance 1). Kinds are matched by case,
    // so "AV" gets the description alone, like a block with no kind.
    const Caso casos[] = {
        {"av", "in", {"bacs.description=", "bacs.instance=0", "bacs.name=AnalogValue0", "bacs.units=95"}},
        {"av",
         "out",
         {"bacs.description=", "bacs.instance=0", "bacs.name=AnalogValue0", "bacs.units=95",
          "param FAULT_CODE=1", "bacs.notif_class=0", "bacs.transitions_en=7", "bacs.notify_type=a",
          "bacs.offnormal_text=", "bacs.fault_text=", "bacs.normal_text="}},
        {"bv",
         "in",
         {"bacs.description=", "bacs.instance=0", "bacs.name=BinaryValue0", "bacs.active_text=Active",
          "bacs.inactive_text=Inactive"}},
        {"sch", "bin1", {"bacs.description=", "bacs.instance=0", "bacs.name=BinarySchedule0"}},
        {"sch",
         "ext_bin",
         {"bacs.description=", "bacs.instance=0", "bacs.name=BinarySchedule0", "bacs.num_exc=4",
          "array EXCEPTIONS=112"}},
        {"sch", "float1", {"bacs.description=", "bacs.instance=0", "bacs.name=AnalogSchedule0"}},
        {"sch", "in", {"bacs.description=", "bacs.instance=0"}},
        {"tlog", "in", {"bacs.description=", "bacs.instance=0", "bacs.name=Trendlog0", "bacs.notif_class=0"}},
        {"cal", "in", {"bacs.description=", "bacs.instance=0", "bacs.name=Calendar0", "array ENTRIES=90"}},
        {"notificationclass",
         "in",
         {"bacs.description=", "bacs.instance=1", "bacs.name=NotificationClass1", "bacs.priority1=90",
          "bacs.priority2=100", "bacs.priority3=170", "bacs.ack_tooffnormal=true", "bacs.ack_tonormal=true",
          "bacs.ack_tofault=true", "bacs.destination_count=1",
          "bacs.destination0=23456SD,00:00,23:59,AFFFF00,0,U,OFN"}},
        {"zeb",
         "in",
         {"bacs.description=", "bacs.hab1=1", "bacs.instance1=0", "bacs.name1=ZEB_Setpoint1_0",
          "bacs.unit1=62", "bacs.hab2=1", "bacs.instance2=1", "bacs.name2=ZEB_Setpoint2_1", "bacs.unit2=62",
          "bacs.hab3=1", "bacs.instance3=2", "bacs.name3=ZEB_Setpoint3_2", "bacs.unit3=62", "bacs.hab4=1",
          "bacs.instance4=3", "bacs.name4=ZEB_Setpoint4_3", "bacs.unit4=62"}},
        {"AV", "in", {"bacs.description="}},
        {nullptr, nullptr, {"bacs.description="}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.objeto ? c.objeto : "(none)");
        // Fresh counters for each row, so the expected instances do not depend on the rows before
        // it.
        bacs::ContadoresBACS contadores;
        std::unique_ptr<BlocoFalso> b(NovoBloco(contadores, c.objeto ? QString(c.objeto) : QString(),
                                                c.subtipo ? QString(c.subtipo) : QString()));
        EXPECT_EQ(b->escritas, c.escritas);
    }
    // The touch display: fifteen analog numbers, nothing published.
    bacs::ContadoresBACS contadores;
    std::unique_ptr<BlocoFalso> t(NovoBloco(contadores, "zebtouch", "in"));
    // One description, 12 setpoints with 4 values each (48) and 3 modes with 3 values each (9).
    EXPECT_EQ(t->escritas.size(), 1 + 48 + 9);
    EXPECT_EQ(t->ValorModuloAtual(kB, "hab12"), "0");
    EXPECT_EQ(t->ValorModuloAtual(kB, "name7"), "Setpoint 7");
    EXPECT_EQ(t->ValorModuloAtual(kB, "instance12"), "11");
    EXPECT_EQ(t->ValorModuloAtual(kB, "fansp_name"), "Setpoint ventilador");
    EXPECT_EQ(t->ValorModuloAtual(kB, "fansp_instance"), "14");
    // Entries that are switched off still take a number: 12 setpoints use 0 to 11 and the three
    // modes 12 to 14, so the next analog value would be 15.
    EXPECT_EQ(contadores.av, 15);
}

// One set of counters serves all the blocks, as the numbering runs on from block to block. Analog
// values and zeb setpoints share a counter; schedules, calendars and notification classes each
// have their own.
TEST(BACSPadroes, CountersNumberAcrossBlocksAndKinds) {
    bacs::ContadoresBACS c;
    ListaBlocosModulo blocos;
    blocos.Add(NovoBloco(c, "av", "in", 1));
    blocos.Add(NovoBloco(c, "av", "cfg", 2));
    // The two "av" blocks took 0 and 1, so this block's setpoints get 2 to 5 and the next block's
    // 6 to 9.
    blocos.Add(NovoBloco(c, "zeb", "in", 3));
    blocos.Add(NovoBloco(c, "zeb", "in", 4));
    // With subtype "in" the schedule gets instance 0 and no name, and the counter does not
    // advance. The "bin2" schedule added next therefore gets 0 again.
    blocos.Add(NovoBloco(c, "sch", "in", 5));
    blocos.Add(NovoBloco(c, "sch", "bin2", 6));
    blocos.Add(NovoBloco(c, "cal", "in", 7));
    blocos.Add(NovoBloco(c, "notificationclass", "in", 8));
    auto* b = static_cast<BlocoFalso*>(blocos[0]);
    EXPECT_EQ(b->ValorModuloAtual(kB, "name"), "AnalogValue0");
    EXPECT_EQ(static_cast<BlocoFalso*>(blocos[1])->ValorModuloAtual(kB, "instance"), "1");
    EXPECT_EQ(static_cast<BlocoFalso*>(blocos[2])->ValorModuloAtual(kB, "instance1"), "2");
    EXPECT_EQ(static_cast<BlocoFalso*>(blocos[2])->ValorModuloAtual(kB, "instance4"), "5");
    EXPECT_EQ(static_cast<BlocoFalso*>(blocos[5])->ValorModuloAtual(kB, "instance"),
              "0"); // after an unnamed one
    EXPECT_EQ(static_cast<BlocoFalso*>(blocos[6])->ValorModuloAtual(kB, "instance"), "0");
    EXPECT_EQ(static_cast<BlocoFalso*>(blocos[7])->ValorModuloAtual(kB, "instance"), "1");
    // Two default room display blocks build: their setpoint names differ.
    blocos.Limpar();
    // The counters are not reset with the list: these blocks get instances 10 to 13 and 14 to 17.
    // Since the number is part of the default name, neither the instance nor the name check finds
    // a duplicate.
    blocos.Add(NovoBloco(c, "zeb", "in", 1));
    blocos.Add(NovoBloco(c, "zeb", "in", 2));
    const Compilado r = Compilar(blocos);
    EXPECT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
}

TEST(BACSTabela, WorkedExampleGolden) {
    // Sets each value by hand instead of calling NovoBloco, so the expected source depends on
    // neither the defaults nor the counters. Block name, id and variable together form the
    // imported symbol, TempSensor_7_valor.
    const auto bloco = [](const QString& versao) {
        auto* b = new BlocoFalso(QStringLiteral("TempSensor"), 7);
        b->Padrao(kB, "object", "av")
            .Padrao(kB, "subtype", "in")
            .Padrao(kB, "var", "valor")
            .Variavel("valor");
        if (!versao.isNull())
            b->Padrao(kB, "version", versao);
        b->ValorModulo(kB, "instance", "3").ValorModulo(kB, "name", "AV3").ValorModulo(kB, "units", "95");
        return b;
    };
    // One record in source form: type, subtype, instance, variable address, name address, then the
    // length of the extension and the extension itself, here a 2-byte unit. String labels are
    // built from kind, instance and a running number, hence av_3_string_1.
    const QStringList exemplo = {".import var TempSensor_7_valor float",
                                 ".export label __module_bacs_table",
                                 "__module_bacs_table:",
                                 ".dd 1",
                                 "//--------------------------------------------------",
                                 ".db 2",
                                 ".db 0",
                                 ".dw 3",
                                 ".dd &TempSensor_7_valor",
                                 ".dd &av_3_string_1",
                                 ".db 2",
                                 ".dw 95",
                                 "//----- String list ------------------------------------",
                                 "av_3_string_1:",
                                 ".dc 'AV3',0"};
    ListaBlocosModulo blocos;
    blocos.Add(bloco({}));
    Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.codigo, exemplo);
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
    // Numbers are stored high byte first. The name address 0x13 is 19: 4 bytes of count, 12 of
    // fixed fields, 1 of extension length and 2 of units come before the text. The imported
    // variable reads as 0 here.
    EXPECT_EQ(kit::Hex(o.pmem).toStdString(),
              "00 00 00 01 02 00 00 03 00 00 00 00 00 00 00 13 02 00 5F 41 56 33 00");

    // A version adds 128 to the subtype and puts four bytes, the version and three zeros, between
    // the name address and the extension length. The length stays 2, as it does not count them.
    // The inserts go in at rising positions, so each index is already that of the final list.
    QStringList v2 = exemplo;
    v2[6] = ".db 128";
    v2.insert(10, ".db 2");
    v2.insert(11, ".db 0");
    v2.insert(12, ".db 0");
    v2.insert(13, ".db 0");
    blocos.Limpar();
    blocos.Add(bloco("2"));
    r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.codigo, v2);
}

namespace {

// Walks the assembled records from offset 4: each record's extension length must bring the walk to
// the next record, and the last to the string list.
struct Registro {
    // Offset of the record's first byte in the assembled memory. The tests add fixed distances to
    // it: 8 for the name address, 12 for the extension length, or 16 when the record has a
    // version.
    std::size_t inicio;
    // `subtipo` keeps the 128 that marks a version, so it has to be masked or added when
    // comparing. `extensao` counts only the bytes after the length byte.
    int tipo, subtipo, instancia, extensao;
};

// Relies on nothing but the lengths in the table, the way a reader without the source would. One
// wrong length puts the following records out of step, so later type and subtype checks fail too.
// `fim` receives the offset just past the last record read.
std::vector<Registro> Percorrer(const teste::ObjetoResolvido& o, std::size_t& fim) {
    std::vector<Registro> r;
    std::size_t p = 4;
    const std::uint32_t n = o.U32(0);
    // 13 bytes is the smallest record, one without version or extension. A table that ends early
    // stops the walk before the count is reached, so callers must compare the number of records
    // returned with the count.
    for (std::uint32_t i = 0; i < n && p + 13 <= o.pmem.size(); ++i) {
        Registro g{p, o.pmem[p], o.pmem[p + 1], (o.pmem[p + 2] << 8) | o.pmem[p + 3], 0};
        // The fixed part takes 12 bytes (1 + 1 + 2 + 4 + 4), and a version adds 4 before the
        // length byte.
        std::size_t q = p + 12 + ((g.subtipo & 128) != 0 ? 4 : 0);
        g.extensao = o.pmem[q];
        // In the worked example p is 4, the length byte is at 16 and holds 2, so the next position
        // is 16 + 1 + 2 = 19, where the string list starts.
        p = q + 1 + static_cast<std::size_t>(g.extensao);
        r.push_back(g);
    }
    fim = p;
    return r;
}

} // namespace

TEST(BACSTabela, EveryKindSubtypeAndVersionAssembles) {
    bacs::ContadoresBACS c;
    ListaBlocosModulo blocos;
    int id = 1;
    // The order matters: records are later picked by position, with regs[2] as av/out and regs[3]
    // as bv/in. Add new kinds at the end.
    const char* const tipos[][2] = {{"av", "in"},       {"av", "cfg"},     {"av", "out"},    {"bv", "in"},
                                    {"bv", "cfg"},      {"bv", "out"},     {"sch", "bin1"},  {"sch", "bin2"},
                                    {"sch", "ext_bin"}, {"sch", "float1"}, {"tlog", "in"},   {"tlog", "out"},
                                    {"cal", "in"},      {"av", "ref"},     {"bv", "ref_cfg"}};
    // All kinds go in once without a version and then once with version 2. Record i therefore
    // belongs to tipos[i % 15] and carries a version from 15 on.
    for (const QString& versao : {QString(), QStringLiteral("2")})
        for (const auto& t : tipos) {
            // The quotes check that a text holding the assembler's own quote sign comes back
            // unchanged. Kinds other than "out" get the value too, and their extension lengths
            // show that it adds nothing.
            auto* b = NovoBloco(c, t[0], t[1], id++, versao, {{"offnormal_text", "Fora 'do' normal"}});
            if (QString(t[1]) == "out") // a trend log's defaults hold no event values
                b->Param("FAULT_CODE", "1")
                    .ValorModulo(kB, "transitions_en", "7")
                    .ValorModulo(kB, "notify_type", "a")
                    .ValorModulo(kB, "fault_text", "")
                    .ValorModulo(kB, "normal_text", "");
            blocos.Add(b);
        }
    // Two notification classes: one with a device and a BACnet/IP address, one of subtype "out".
    blocos.Add(NovoBloco(c, "notificationclass", "in", id++, {},
                         {{"destination_count", "2"},
                          {"destination0", "23456__,08:00,18:30,D2001,5,C,O_N"},
                          {"destination1", "23456SD,00:00,23:59,A0000060A000001BAC0,4294967295,U,OFN"}}));
    // With no destinations, the event rows directly follow the five fixed bytes, which gives them
    // a known place for the check further down.
    blocos.Add(NovoBloco(c, "notificationclass", "out", id++, {}, {{"destination_count", "0"}}));
    // A room display with two setpoints published, a touch display with one setpoint and one mode.
    blocos.Add(NovoBloco(c, "zeb", "in", id++, "1", {{"hab2", "0"}, {"hab3", "0"}}));
    blocos.Add(NovoBloco(c, "zebtouch", "in", id++, {}, {{"hab5", "1"}, {"climatemode_enable", "1"}}));
    // Count() - 3 is the notification class of subtype "out", since the two displays were added
    // after it. Adding another block before this line means changing the index.
    static_cast<BlocoFalso*>(blocos[blocos.Count() - 3])->Param("FAULT_CODE", "1");
    static_cast<BlocoFalso*>(blocos[blocos.Count() - 3])
        ->ValorModulo(kB, "notif_class", "3")
        .ValorModulo(kB, "transitions_en", "5")
        .ValorModulo(kB, "notify_type", "e")
        .ValorModulo(kB, "offnormal_text", "")
        .ValorModulo(kB, "fault_text", "F")
        .ValorModulo(kB, "normal_text", "N");

    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
    // 30 records from the list run twice, 2 notification classes, 2 zeb setpoints (entries 1 and 4
    // stay on) and 2 from the touch display, one setpoint and one mode. A display block gives one
    // record per enabled entry, so records and blocks stop matching one to one there.
    const std::size_t objetos = 2 * std::size(tipos) + 2 + 2 + 2;
    ASSERT_EQ(o.U32(0), objetos);
    std::size_t fim = 0;
    const std::vector<Registro> regs = Percorrer(o, fim);
    ASSERT_EQ(regs.size(), objetos);
    // The records end exactly where the first string begins.
    EXPECT_EQ(fim, o.labels["av_0_string_1"]);

    // Expected extension length: 2 bytes of units for "av", two 4-byte text addresses for "bv", a
    // count byte for "bin2" and "ext_bin" but nothing for other schedules, and 1 byte for trend
    // logs and calendars. Subtype "out" adds 13, an event byte and three text addresses. Inside
    // the lambda `o` is the kind and hides the assembled object of the same name.
    const auto ext = [](const char* k, const char* s) {
        const QString o(k), sub(s);
        int n = o == "av" ? 2 : o == "bv" ? 8 : o == "sch" ? (sub == "bin2" || sub == "ext_bin" ? 1 : 0) : 1;
        return n + (sub == "out" ? 13 : 0);
    };
    // Covers just the blocks that give one record each, so the same index serves for block and
    // record.
    for (std::size_t i = 0; i < 2 * std::size(tipos); ++i) {
        const auto& t = tipos[i % std::size(tipos)];
        SCOPED_TRACE(std::string(t[0]) + "/" + t[1] + (i >= std::size(tipos) ? " v2" : ""));
        EXPECT_EQ(regs[i].tipo, bacs::TipoObjeto(t[0]));
        EXPECT_EQ(regs[i].subtipo, bacs::Subtipo(t[1]) + (i >= std::size(tipos) ? 128 : 0));
        EXPECT_EQ(regs[i].extensao, ext(t[0], t[1]));
        // The name address points at the block's name.
        const QString nome = static_cast<BlocoFalso*>(blocos[i])->ValorModuloAtual(kB, "name");
        EXPECT_EQ(o.TextoApontado(regs[i].inicio + 8), nome.toStdString());
    }
    // An analog output: units, then the event byte (class 0, all transitions, alarm) and texts.
    const std::size_t avOut = regs[2].inicio + 13;
    // The event byte holds the class in its low four bits, the transitions from bit 4 and the
    // notify type in bit 7. Here that is 0 + (7 << 4) = 0x70, as type "a" leaves bit 7 clear.
    EXPECT_EQ(o.pmem[avOut + 2], 0x70);
    EXPECT_EQ(o.TextoApontado(avOut + 3), "Fora 'do' normal");
    // An empty text still gets an address that leads to a terminator, so each of the event's text
    // addresses can be read.
    EXPECT_EQ(o.TextoApontado(avOut + 7), "");
    // A binary value's state texts.
    EXPECT_EQ(o.TextoApontado(regs[3].inicio + 13), "Active");
    EXPECT_EQ(o.TextoApontado(regs[3].inicio + 17), "Inactive");

    const Registro& nc = regs[2 * std::size(tipos)];
    EXPECT_EQ(nc.tipo, 15);
    // 5 fixed bytes, 14 for the device destination and 19 for the one with a 6-byte BACnet/IP
    // address. The size of a destination depends on its recipient.
    EXPECT_EQ(nc.extensao, 5 + 14 + 19);
    const std::size_t e = nc.inicio + 13;
    // Priorities 90, 100 and 170, then one byte with the three acknowledge flags set (7), then the
    // number of destinations.
    EXPECT_EQ(kit::Hex({o.pmem.begin() + e, o.pmem.begin() + e + 5}), "5A 64 AA 07 02");
    // Monday to Friday sets bits 0 to 4 (1F). Times are stored as hour times 100 plus minutes, so
    // 08:00 is 800 (0320) and 18:30 is 1830 (0726). In 17 the transitions O and N are bits 2 and
    // 4, and the two lowest bits are set for this confirmed device. Device 2001 and process 5
    // follow as 4 bytes each.
    EXPECT_EQ(kit::Hex({o.pmem.begin() + e + 5, o.pmem.begin() + e + 19}),
              "1F 03 20 07 26 17 00 00 07 D1 00 00 00 05"); // device 2001, confirmed, O_N
    EXPECT_EQ(kit::Hex({o.pmem.begin() + e + 19, o.pmem.begin() + e + 38}),
              "7F 00 00 09 37 1C 00 00 06 0A 00 00 01 BA C0 FF FF FF FF");
    // Subtype "out" of another kind: the event rows are counted too, so the walk stays in step.
    const Registro& ncOut = regs[2 * std::size(tipos) + 1];
    EXPECT_EQ(ncOut.extensao, 5 + 13);
    // Class 3, transitions 5 and type "e", which sets bit 7: 3 + 80 + 128 = 211. The 13 skips to
    // the extension and the 5 skips the fixed bytes.
    EXPECT_EQ(o.pmem[ncOut.inicio + 13 + 5], 3 | (5 << 4) | 128);
    // Room display setpoints: analog values of subtype "ref_cfg", version 1, units 62.
    const Registro& zeb = regs[2 * std::size(tipos) + 2];
    EXPECT_EQ(zeb.tipo, 2);
    EXPECT_EQ(zeb.subtipo, 7 + 128);
    // With a version the length byte moves from 12 to 16, the units take 17 and 18, and 62 fits in
    // the low byte at 18.
    EXPECT_EQ(o.pmem[zeb.inicio + 16], 2);
    EXPECT_EQ(o.pmem[zeb.inicio + 18], 62);
    // The touch display's mode: version 3, value type 5, units 95.
    const Registro& modo = regs.back();
    // Starts at the version bytes: 03 and 05, two zeros, then the extension length 2 and units 95
    // (5F). The mode is the last record because the touch display writes its setpoints first.
    EXPECT_EQ(kit::Hex({o.pmem.begin() + modo.inicio + 12, o.pmem.begin() + modo.inicio + 19}),
              "03 05 00 00 02 00 5F");
    EXPECT_EQ(o.TextoApontado(modo.inicio + 8), "Modo clima");
    // Every object's variable address is imported once, as a float.
    EXPECT_EQ(r.codigo.filter(".import var ").size(), static_cast<qsizetype>(objetos));
    EXPECT_TRUE(r.codigo.filter(".import var ").filter(" float").size() == static_cast<qsizetype>(objetos));
}

// A block with all its entries switched off is valid. The table is still exported with a count of
// 0, and the string list heading is written even with nothing below it.
TEST(BACSTabela, NoObjectGivesFourLines) {
    bacs::ContadoresBACS c;
    ListaBlocosModulo blocos;
    blocos.Add(
        NovoBloco(c, "zeb", "in", 1, {}, {{"hab1", "0"}, {"hab2", "0"}, {"hab3", "0"}, {"hab4", "0"}}));
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.codigo, QStringList({".export label __module_bacs_table", "__module_bacs_table:", ".dd 0",
                                     "//----- String list ------------------------------------"}));
}

TEST(BACSTabela, BlankTextsAndQuotesKeepTheSourceWhole) {
    bacs::ContadoresBACS c;
    ListaBlocosModulo blocos;
    // The name carries quotes and a line break followed by what looks like a directive. Written
    // out as it is, it would add a line to the source and shift the data after it. The active text
    // has only spaces and is stored as an empty string.
    blocos.Add(NovoBloco(c, "bv", "in", 1, {}, {{"active_text", "   "}, {"name", "Nome 'x'\n.db 9"}}));
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.codigo.contains("bv_0_string_2:"));
    // The name is string 1 and the active text string 2. A blank text becomes the terminator
    // alone.
    EXPECT_EQ(r.codigo[r.codigo.indexOf("bv_0_string_2:") + 1], ".db 0");
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
    // The first record starts at offset 4, after the count, and its name address is 8 bytes in.
    EXPECT_EQ(o.TextoApontado(4 + 8), "Nome 'x'\n.db 9");
}

// Each row spoils one thing and expects one message. The "AV" row shows that reading stops at the
// first failure: its defaults hold no instance or name either, yet only the type is reported.
TEST(BACSBloco, EveryMessageOfABadBlock) {
    using V = std::vector<std::pair<QString, QString>>;
    struct Caso {
        const char* objeto;
        const char* subtipo;
        V valores;
        const char* mensagem;
    };
    // Texts that are not numbers and numbers out of range have separate messages, and the rows
    // test just past the limits: 10000 and -1 for an instance, 16 for a class, 256 for a priority.
    // Codes are matched by case, so notify type "A" and the boolean "TRUE" are refused. With
    // destination_count 2 and only destination0 written, the absent destination1 gives the same
    // "sem tipo definido" message as an absent priority.
    const Caso casos[] = {
        {nullptr, "in", {}, "BACS: bloco sem tipo definido!"},
        {"AV", "in", {}, "BACS: bloco com tipo inválido!"},
        {"av", nullptr, {}, "BACS: bloco sem subtipo definido!"},
        {"av", "IN", {}, "BACS: bloco com subtipo inválido!"},
        {"av", "in", {{"instance", "\x01"}}, "BACS: instância inválida!"},
        {"av", "in", {{"instance", "12a"}}, "BACS: instância inválida!"},
        {"av", "in", {{"instance", "10000"}}, "BACS: instância deve estar na faixa de 0 a 9999!"},
        {"av", "in", {{"instance", "-1"}}, "BACS: instância deve estar na faixa de 0 a 9999!"},
        {"av", "in", {{"units", "x"}}, "BACS: unidade inválida!"},
        {"sch", "bin2", {{"num_exc", "muitas"}}, "BACS: 'Num Exceções' inválido!"},
        {"tlog", "in", {{"notif_class", "1,5"}}, "BACS: NotificationClass inválida!"},
        {"av", "out", {{"notif_class", "16"}}, "BACS: NotificationClass deve estar entre 0 e 15!"},
        {"av", "out", {{"notif_class", "z"}}, "BACS: NotificationClass inválida!"},
        {"av", "out", {{"transitions_en", "8"}}, "BACS: TransitionsEnabled deve estar entre 0 e 7!"},
        {"av", "out", {{"transitions_en", "sete"}}, "BACS: TransitionsEnabled inválida!"},
        {"av", "out", {{"notify_type", "A"}}, "BACS: NotifyType inválida!"},
        {"notificationclass",
         "in",
         {{"ack_tofault", "TRUE"}},
         "O valor 'TRUE' não é um booleano válido - ack_tofault"},
        {"notificationclass", "in", {{"priority2", "x1"}}, "Valor 'x1' não é um inteiro válido!"},
        {"notificationclass", "in", {{"priority3", "256"}}, "BACS: prioridade deve estar entre 0 e 255!"},
        {"notificationclass", "in", {{"priority1", "-1"}}, "BACS: prioridade deve estar entre 0 e 255!"},
        {"notificationclass",
         "in",
         {{"destination_count", "-1"}},
         "BACS: número de destinos deve estar entre 0 e 255!"},
        {"notificationclass",
         "in",
         {{"destination_count", "256"}},
         "BACS: número de destinos deve estar entre 0 e 255!"},
        {"notificationclass", "in", {{"destination_count", "2"}}, "BACS: bloco sem tipo definido!"},
        {"notificationclass",
         "in",
         {{"destination0", "23456SD,0000,23:59,AFFFF00,0,U,OFN"}},
         "Configuração invalida para destino 0"},
        {"notificationclass",
         "in",
         {{"destination0", "23456SD,00:00,,0,U,OFN"}},
         "Configuração invalida para destino 0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        bacs::ContadoresBACS contadores;
        ListaBlocosModulo blocos;
        auto* b = NovoBloco(contadores, c.objeto ? QString(c.objeto) : QString(),
                            c.subtipo ? QString(c.subtipo) : QString(), 1, {}, c.valores);
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        // A failed compile must hand back no source at all, not the part written before the error.
        EXPECT_TRUE(r.codigo.isEmpty());
        kit::ConferirUmErro(r.erros, QString::fromUtf8(c.mensagem), b->GetBloco());
    }
}

// Codes an output stores from a list: only the list's codes build. The first and last of each
// list pass; one step outside, or a code a typed text used to leave behind, is refused.
TEST(BACSBloco, OutputCodesOutsideTheirListsAreRefused) {
    struct Caso {
        const char* objeto;
        const char* param;
        const char* valor;
        const char* mensagem; // null: builds
    };
    const Caso casos[] = {
        {"bv", "FAULT_CODE", "1", nullptr},
        {"av", "FAULT_CODE", "15", nullptr},
        {"bv", "FAULT_CODE", "16", "BACS: FaultCode deve estar entre 1 e 15!"},
        {"av", "FAULT_CODE", "0", "BACS: FaultCode deve estar entre 1 e 15!"},
        {"av", "FAULT_CODE", "-1", "BACS: FaultCode deve estar entre 1 e 15!"},
        {"bv", "ALARM_VALUE", "0", nullptr},
        {"bv", "ALARM_VALUE", "1", nullptr},
        {"bv", "ALARM_VALUE", "2", "BACS: AlarmValue deve ser 0 ou 1!"},
        {"bv", "ALARM_VALUE", "", "BACS: AlarmValue deve ser 0 ou 1!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.objeto) + " " + c.param + "=" + c.valor);
        bacs::ContadoresBACS contadores;
        ListaBlocosModulo blocos;
        auto* b = NovoBloco(contadores, c.objeto, "out");
        // Both codes start out valid and the row's own value is set last, replacing one of them,
        // so an error can only come from the value being tested.
        b->Param("FAULT_CODE", "1").Param("ALARM_VALUE", "1").Param(c.param, c.valor);
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        // The row expects a successful build. The first error checks below apply only to the
        // refused values.
        if (c.mensagem == nullptr) {
            EXPECT_TRUE(r.ok) << r.Textos().join(u';').toStdString();
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.codigo.isEmpty());
        kit::ConferirUmErro(r.erros, QString::fromUtf8(c.mensagem), b->GetBloco());
    }
}

TEST(BACSBloco, MissingValuesInReadingOrder) {
    // Each key removed from an otherwise good block: the message of its step.
    struct Caso {
        const char* objeto;
        const char* subtipo;
        const char* sem;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"av", "in", "instance", "BACS: bloco sem instância definida!"},
        {"av", "in", "var", "BACS: variável não definida no bloco"},
        {"av", "in", "name", "BACS: bloco sem nome definido!"},
        {"av", "in", "units", "BACS: bloco sem unidade definida!"},
        {"bv", "in", "active_text", "BACS: ActiveText não definido!"},
        {"bv", "in", "inactive_text", "BACS: InactiveText não definido!"},
        {"sch", "ext_bin", "num_exc", "BACS: 'Num Exceções' não definido!"},
        {"av", "out", "FAULT_CODE", "BACS: FaultCode não definido!"},
        {"bv", "out", "notif_class", "BACS: NotificationClass não definida!"},
        {"bv", "out", "transitions_en", "BACS: TransitionEnabled não definida!"},
        {"bv", "out", "notify_type", "BACS: NotifyType não definida!"},
        {"bv", "out", "offnormal_text", "BACS: OffnormalText não definido!"},
        {"bv", "out", "fault_text", "BACS: FaultText não definido!"},
        {"bv", "out", "normal_text", "BACS: NormalText não definido!"},
        {"notificationclass", "in", "priority1", "BACS: bloco sem tipo definido!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sem);
        // A block built by hand from what the defaults write, less one key.
        bacs::ContadoresBACS contadores;
        // This block exists only for its write log: the defaults are written to it, then copied
        // from the log to the block under test with one key left out.
        BlocoFalso modelo;
        modelo.Padrao(kB, "object", c.objeto).Padrao(kB, "subtype", c.subtipo);
        bacs::EscreverValoresPadrao(modelo, contadores);
        ListaBlocosModulo blocos;
        auto* b = new BlocoFalso(QStringLiteral("OBJ"), 1);
        b->Padrao(kB, "object", c.objeto).Padrao(kB, "subtype", c.subtipo).Variavel("VALOR");
        if (QString(c.sem) != "var")
            b->Padrao(kB, "var", "VALOR");
        // Log entries look like "bacs.name=AnalogValue0", "param FAULT_CODE=1" or "array
        // ENTRIES=90". The text is cut at the first "=", so a value may contain others. Array
        // entries match neither prefix and are not copied.
        for (const QString& e : modelo.escritas) {
            const QString chave = e.section('=', 0, 0), valor = e.section('=', 1);
            // The key is tried under both prefixes, so a row can name a module value or a
            // parameter without saying which it is.
            if (chave == QStringLiteral("bacs.") + c.sem || chave == QStringLiteral("param ") + c.sem)
                continue;
            if (chave.startsWith("bacs."))
                b->ValorModulo(kB, chave.mid(5), valor);
            else if (chave.startsWith("param "))
                b->Param(chave.mid(6), valor);
        }
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        // Asserted before the element below is read, and it also shows that a single absent key
        // causes no further messages.
        ASSERT_EQ(r.erros.size(), 1u);
        EXPECT_EQ(r.erros[0].texto, QString::fromUtf8(c.mensagem));
    }
    // A variable the block does not have.
    bacs::ContadoresBACS contadores;
    ListaBlocosModulo blocos;
    auto* b = NovoBloco(contadores, "av", "in");
    // Replaces the helper's "VALOR" with a name the block never declares.
    b->Padrao(kB, "var", "NADA");
    blocos.Add(b);
    EXPECT_EQ(Compilar(blocos).Textos(), QStringList{"BACS: variável NADA não existe no bloco"});
}

TEST(BACSBloco, RoomDisplayEntriesAndModes) {
    using V = std::vector<std::pair<QString, QString>>;
    struct Caso {
        const char* objeto;
        V valores;
        const char* mensagem;
    };
    // zeb entries are on by default, so a bad value is enough. Touch display entries are off, so
    // each row must enable the one it spoils, or it would not be read. Setpoint messages carry the
    // entry number ("instância7"), mode messages do not.
    const Caso casos[] = {
        {"zeb", {{"instance3", ""}}, "BACS: instância3 inválida!"},
        {"zeb", {{"instance2", "10000"}}, "BACS: instância2 deve estar na faixa de 0 a 9999!"},
        {"zeb", {{"unit4", "x"}}, "BACS: unidade inválida!"},
        {"zebtouch",
         {{"hab7", "1"}, {"instance7", "-5"}},
         "BACS: instância7 deve estar na faixa de 0 a 9999!"},
        {"zebtouch", {{"opermode_enable", "1"}, {"opermode_instance", "x"}}, "BACS: instância inválida!"},
        {"zebtouch",
         {{"fansp_enable", "1"}, {"fansp_instance", "10000"}},
         "BACS: instância deve estar na faixa de 0 a 9999!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        bacs::ContadoresBACS contadores;
        ListaBlocosModulo blocos;
        blocos.Add(NovoBloco(contadores, c.objeto, "in", 1, {}, c.valores));
        // A failed entry may also collide with a good one on instance or name: its own line comes first.
        const QStringList t = Compilar(blocos).Textos();
        ASSERT_FALSE(t.isEmpty());
        EXPECT_EQ(t[0].toStdString(), c.mensagem);
    }
    // A block without the setpoint's or the mode's variable.
    bacs::ContadoresBACS contadores;
    ListaBlocosModulo blocos;
    // Declares SP1 alone, so entries 2, 3 and 4, all on by default, must each report their own
    // variable.
    auto* zeb = new BlocoFalso(QStringLiteral("ZEB"), 1);
    zeb->Padrao(kB, "object", "zeb").Variavel("SP1");
    bacs::EscreverValoresPadrao(*zeb, contadores);
    blocos.Add(zeb);
    auto* toque = new BlocoFalso(QStringLiteral("TOQUE"), 2);
    toque->Padrao(kB, "object", "zebtouch");
    bacs::EscreverValoresPadrao(*toque, contadores);
    // Switches on one setpoint and one mode in a block that has no variables at all.
    toque->ValorModulo(kB, "hab7", "1").ValorModulo(kB, "climatemode_enable", "1");
    toque->ValorModulo(kB, "instance7", QString()); // present, empty: not a number
    blocos.Add(toque);
    const Compilado r = Compilar(blocos);
    EXPECT_FALSE(r.ok);
    // All these lines come from one compile: unlike the single-object reader, a display goes on to
    // its next entry after a failure, and the compiler goes on to the next block.
    for (const char* linha :
         {"BACS: variável 'SP2' não existe no bloco", "BACS: variável 'SP3' não existe no bloco",
          "BACS: variável 'SP4' não existe no bloco", "BACS: instância7 inválida!",
          "BACS: variável 'CLIMATE_MODE' não existe no bloco"})
        EXPECT_TRUE(r.Textos().contains(QString::fromUtf8(linha))) << linha;
}

// Instances must be unique within an object type, names across all types. Names are compared by
// case, so "Sala" and "sala" may stand side by side.
TEST(BACSBloco, DuplicatesPerTypeAndNamesAcrossTypes) {
    bacs::ContadoresBACS c;
    ListaBlocosModulo blocos;
    blocos.Add(NovoBloco(c, "av", "in", 1, {}, {{"instance", "1"}, {"name", "Sala"}}));
    blocos.Add(
        NovoBloco(c, "bv", "in", 2, {}, {{"instance", "1"}, {"name", "sala"}})); // other type, other case
    Compilado r = Compilar(blocos);
    EXPECT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
    // "cfg" and "in" are subtypes of the same type, so instance 1 collides with the first block.
    // The calendar added next has its own instance but repeats the name "Sala".
    blocos.Add(NovoBloco(c, "av", "cfg", 3, {}, {{"instance", "1"}, {"name", "Outra"}}));
    blocos.Add(NovoBloco(c, "cal", "in", 4, {}, {{"name", "Sala"}}));
    r = Compilar(blocos);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.Textos(), QStringList({"BACS: bloco com instância duplicada (1)",
                                       "BACS: bloco com nome duplicado (Sala)"}));
    // The later block of a pair gets the error; the one that had the value first stays unmarked.
    EXPECT_EQ(r.erros[0].bloco, blocos[2]->GetBloco());
    EXPECT_EQ(r.erros[1].bloco, blocos[3]->GetBloco());
    // Two blocks failing before their type: the second also collides at type 0, instance 0, no name.
    blocos.Limpar();
    blocos.Add(NovoBloco(c, {}, {}, 1));
    blocos.Add(NovoBloco(c, {}, {}, 2));
    // Duplicates are looked for after all blocks have been read, so their messages come last.
    // Blocks that failed take part with whatever was read so far, which is why two empty ones
    // collide.
    EXPECT_EQ(Compilar(blocos).Textos(),
              QStringList({"BACS: bloco sem tipo definido!", "BACS: bloco sem tipo definido!",
                           "BACS: bloco com instância duplicada (0)", "BACS: bloco com nome duplicado ()"}));
}

TEST(BACSBloco, CalendarEntriesFromTheArraySize) {
    // An entry takes 9 array positions and a remainder is dropped: 90 and 95 both give 10 entries.
    // The third row leaves the array without a size, which builds with 0 entries.
    for (const auto& [tamanho, entradas] : {std::pair{90, 10}, {95, 10}, {-1, 0}}) {
        ListaBlocosModulo blocos;
        auto* b = new BlocoFalso(QStringLiteral("CAL"), 1);
        b->Padrao(kB, "object", "cal").Padrao(kB, "subtype", "in").Padrao(kB, "var", "V").Variavel("V");
        b->ValorModulo(kB, "instance", "0").ValorModulo(kB, "name", "C");
        if (tamanho >= 0) // else never sized
            b->SetTamanhoArray("ENTRIES", tamanho);
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        ASSERT_TRUE(r.ok);
        // The calendar's length line (1), then its entry count.
        const qsizetype i = r.codigo.indexOf(".dd &cal_0_string_1");
        // Checked before the next two lines are indexed, since a missing label would give -1.
        ASSERT_GE(i, 0);
        EXPECT_EQ(r.codigo[i + 1], ".db 1");
        EXPECT_EQ(r.codigo[i + 2], QStringLiteral(".db %1").arg(entradas));
    }
}

TEST(BACSDebug, ForcedFlagOffsetsOneRuleForQueryAndDialogs) {
    struct Caso {
        const char* objeto;
        const char* subtipo;
        const char* versao;
        int offset;
    };
    // A version of 1 or more moves the flag for schedules: 83 becomes 6 for "bin2" and "ext_bin",
    // and 201 becomes 9 for "float1". Version "0" counts the same as none. The value -1 marks a
    // block without a forced flag, which covers outputs, trend logs and kinds in the wrong case.
    const Caso casos[] = {
        {"av", "in", nullptr, 6},        {"bv", "in", nullptr, 3},        {"av", "cfg", nullptr, 1},
        {"bv", "cfg", nullptr, 1},       {"sch", "bin1", nullptr, 83},    {"sch", "bin2", "0", 83},
        {"sch", "bin2", "2", 6},         {"sch", "ext_bin", nullptr, 83}, {"sch", "ext_bin", "1", 6},
        {"sch", "float1", nullptr, 201}, {"sch", "float1", "3", 9},       {"AV", "in", nullptr, -1},
        {"av", "out", nullptr, -1},      {"tlog", "in", nullptr, -1},
    };
    // Taken from the package's export, so the query is tested the way a host would call it.
    auto forcado = Pacote().Funcao<FnBlockIsForced>(contrato_modulo::kBlockIsForced);
    ASSERT_NE(forcado, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.objeto) + "/" + c.subtipo);
        BlocoFalso b;
        b.Padrao(kB, "object", c.objeto).Padrao(kB, "subtype", c.subtipo);
        if (c.versao)
            b.Padrao(kB, "version", c.versao);
        // The offset from the module's own rule must agree with the one the exported query reads
        // below, so the two cannot drift apart.
        EXPECT_EQ(bacs::OffsetForcado(c.objeto, c.subtipo, bacs::LerVersao(b)), c.offset);
        // 256 bytes is enough for the largest offset in the table, 201. With nothing written, the
        // block must read as not forced.
        kit::DebugFalso d(256);
        EXPECT_FALSE(forcado(&d, &b));
        if (c.offset < 0)
            continue;
        // Sets only the byte at the expected offset, so a query that reads another place still
        // answers false and fails the check.
        d.memoria[static_cast<std::size_t>(c.offset)] = 1;
        EXPECT_TRUE(forcado(&d, &b));
        // A failed read must answer "not forced", even though the byte itself still holds 1.
        d.falhasLeitura.insert(c.offset);
        EXPECT_FALSE(forcado(&d, &b));
    }
}
