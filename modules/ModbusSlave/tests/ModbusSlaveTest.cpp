// The Modbus slave package through its exports: identity, the address counter, every check of a
// register, the room display expansions, overlaps at the edges, and the table assembled by our
// compiler with its 16-byte rows.

#include <gtest/gtest.h>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DebugFalso.h"
#include "ModuloMDBS.h"
#include "MontadorTeste.h"
#include "ObjetoResolvido.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;

namespace {

const QString kM = QStringLiteral("mdbs");
// The row is packed, with no padding: address at offset 0, type code at 2, variable pointer at 3,
// flags at 7, minimum at 8 and maximum at 12. LerLinha depends on these offsets, so a change of
// layout has to be made in both places.
constexpr std::size_t kLinha = 16; // 2 + 1 + 4 + 1 + 4 + 4 bytes

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("ModbusSlave");
}

// A register block: library "type", "write", "config", "var" (null: absent), placed values.
BlocoFalso* Registro(int id, const char* tipo, const char* escrita, const QString& endereco,
                     const std::vector<std::pair<QString, QString>>& valores = {}, const char* config = "n",
                     const char* var = "VALOR") {
    // The block declares only VALOR, so any other name in `var` gives a variable that the block
    // does not have. Type, write and config go in as library defaults through Padrao, while the
    // address and `valores` go in as placed values through ValorModulo.
    auto* b = new BlocoFalso(QStringLiteral("REG"), id);
    b->Variavel("VALOR");
    if (tipo != nullptr)
        b->Padrao(kM, "type", tipo);
    if (escrita != nullptr)
        b->Padrao(kM, "write", escrita);
    if (config != nullptr)
        b->Padrao(kM, "config", config);
    if (var != nullptr)
        b->Padrao(kM, "var", var);
    // Only a null string leaves the address out. An empty but non-null string would still be
    // stored as a value, which is a different case for the compiler.
    if (!endereco.isNull())
        b->ValorModulo(kM, "address", endereco);
    for (const auto& [nome, valor] : valores)
        b->ValorModulo(kM, nome, valor);
    return b;
}

// A room display block with every variable and its display module's default limits, but the
// limit or variable named by `sem`.
BlocoFalso* Display(int id, bool touch, const QString& endereco, const QString& sem = {}) {
    // Hides one name from the lookups instead of removing it, so the rest of Display can fill the
    // block the same way for every test. The override answers false and leaves `v` untouched.
    struct SemUm : BlocoFalso {
        using BlocoFalso::BlocoFalso;
        QString sem;
        // Only the parameter name is compared, not the module, so a hidden name disappears from
        // every module's section at once.
        bool GetValorParamModulo(const QString& m, const QString& n, QString& v) override {
            return n != sem && BlocoFalso::GetValorParamModulo(m, n, v);
        }
        bool GetNomeVar(const QString& n, QString& v) override {
            return n != sem && BlocoFalso::GetNomeVar(n, v);
        }
    };
    auto* b = new SemUm(touch ? QStringLiteral("ZEBT") : QStringLiteral("ZEB"), id);
    b->sem = sem;
    b->Padrao(kM, "type", touch ? "zebtouch" : "zeb");
    b->ValorModulo(kM, "address", endereco);
    // Twelve setpoints of two registers each and three single registers make 27 registers in 15
    // rows. A display at 100 therefore ends at 126.
    if (touch) {
        for (int k = 1; k <= 12; ++k) {
            b->Variavel(QStringLiteral("SETPOINT%1").arg(k));
            b->ValorModulo("zebt", QStringLiteral("sp%1_min").arg(k), "0");
            b->ValorModulo("zebt", QStringLiteral("sp%1_max").arg(k), "100");
        }
        b->Variavel("OPER_MODE").Variavel("CLIMATE_MODE").Variavel("FAN_SP");
    } else {
        // The limits sit under "zeb0" and are written with a decimal comma, while the touch
        // display keeps its own under "zebt" with other parameter names.
        for (int k = 1; k <= 4; ++k) {
            b->Variavel(QStringLiteral("SP%1").arg(k));
            b->ValorModulo("zeb0", QStringLiteral("setp%1_min").arg(k), "0,0");
            b->ValorModulo("zeb0", QStringLiteral("setp%1_max").arg(k), "100,0");
        }
        // Two programs of four periods with three variables each give 24 names. With the four
        // setpoints and MODE the block fills 29 rows, and 4 * 2 + 24 + 1 = 33 registers.
        for (int n = 1; n <= 2; ++n)
            for (int k = 1; k <= 4; ++k)
                for (const char* s : {"_DIAS", "_HI", "_HF"})
                    b->Variavel(QStringLiteral("PH%1_P%2").arg(n).arg(k) + QLatin1String(s));
        b->Variavel("MODE");
    }
    return b;
}

using kit::Compilado;

// The code list starts with the line "antes", so a test can tell that a failed build has added
// nothing to it.
Compilado Compilar(ListaBlocosModulo& blocos) {
    return Pacote().Compilar(blocos, nullptr, QStringList{QStringLiteral("antes")});
}

// One 16-byte row of the assembled table: address, code, variable, flags, the two limits.
struct Linha {
    unsigned endereco, tipo;
    std::string var;
    // For plain registers the expected rows show 1 for write "y" and 2 more for config "y", so
    // both together give 3. Display rows carry 11 for setpoints and schedule variables and 13 for
    // the modes.
    unsigned flags;
    std::uint32_t minimo, maximo;
};

// Reads row `i` after the 4-byte count. Row 1 starts at byte 20: address in 20 and 21 with the
// high byte first, code in 22, variable pointer from 23, flags in 27, limits from 28 and 32.
// Nothing checks `i` against the size of the memory, so the caller must assert the table's size
// first.
Linha LerLinha(const teste::ObjetoResolvido& o, std::size_t i) {
    const std::size_t p = 4 + i * kLinha;
    Linha l{static_cast<unsigned>(o.pmem[p] << 8 | o.pmem[p + 1]),
            o.pmem[p + 2],
            {},
            o.pmem[p + 7],
            o.U32(p + 8),
            o.U32(p + 12)};
    // The variable's address is an import, so its name is not in the bytes. It is found by looking
    // for the import with a reference at the pointer's position, p + 3. The name stays empty when
    // no import refers to that place, which makes the comparison with the expected name fail.
    for (const auto& [nome, refs] : o.imports)
        for (std::uint32_t r : refs)
            if (r == p + 3)
                l.var = nome;
    return l;
}

} // namespace

TEST(MDBSPacote, InfoVersionAndExports) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"mdbs", "Modbus escravo", 375, "1.15"}));
    EXPECT_EQ(Pacote().Presentes({contrato_modulo::kPrecompile}), QStringList());
}

// The counter lives for the whole loaded package, so this one test walks it from 0.
TEST(MDBSPacote, AddressCounterAndDefaultLimits) {
    auto escrever = Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    struct Caso {
        const char* tipo; // null: the library has no "type"
        const char* escrita;
        const char* endereco;
        const char* minimo; // null: no limits written
        const char* maximo;
    };
    // The order of the rows matters, because each address is the sum of the registers taken by the
    // rows before it. A "float" at 1 takes two, so the schedule gets 3; that takes twelve, so the
    // "zeb" gets 15; that takes 33, which leads to 48. A missing or unrecognised type still
    // receives the current address but does not advance it. Limits are expected only for a numeric
    // or bit type whose write is exactly "y".
    const Caso casos[] = {
        {"bit", "y", "0", "0", "1"},
        {"float", "y", "1", "-999999999", "999999999"},
        {"schedule", "y", "3", nullptr, nullptr},
        {"zeb", "y", "15", nullptr, nullptr},
        {nullptr, "y", "48", nullptr, nullptr}, // no type: the counter stays
        {"u8", "y", "48", "0", "255"},
        {"s8", "y", "49", "-128", "127"},
        {"u16", "Y", "50", nullptr, nullptr}, // "Y" is not "y"
        {"s16", "y", "51", "-32768", "32767"},
        {"u32", "y", "52", "0", "4294967295"},
        {"s32", "n", "54", nullptr, nullptr},
        {"s32", "y", "56", "-2147483648", "2147483647"},
        {"zebtouch", "n", "58", nullptr, nullptr},
        {"Float", "y", "85", nullptr, nullptr},
        {"u16", "y", "85", "0", "65535"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo != nullptr ? c.tipo : "(none)");
        BlocoFalso b;
        if (c.tipo != nullptr)
            b.Padrao(kM, "type", c.tipo);
        b.Padrao(kM, "write", c.escrita);
        escrever(&b, nullptr);
        // The comparison covers the order of the writes as well as their values: address,
        // description and name first, then the limits when there are any.
        QStringList esperado{QStringLiteral("mdbs.address=") + c.endereco, "mdbs.description=", "mdbs.name="};
        if (c.minimo != nullptr)
            esperado << QStringLiteral("mdbs.min_val=") + c.minimo
                     << QStringLiteral("mdbs.max_val=") + c.maximo;
        EXPECT_EQ(b.escritas, esperado);
    }
    // From 86 to the wrap: 65450 more registers in blocks of 12 and 33, then it starts again at 0.
    int endereco = 86;
    BlocoFalso zeb;
    zeb.Padrao(kM, "type", "zeb");
    // Steps of 33 go on while the next address still fits in 16 bits: 1983 of them lead from 86 to
    // 65525. The single-register loop below then takes the last eleven addresses, 65525 to 65535,
    // so that the wrap falls exactly between two calls.
    while (endereco + 33 <= 65535) {
        escrever(&zeb, nullptr);
        endereco += 33;
    }
    BlocoFalso u16;
    u16.Padrao(kM, "type", "u16");
    while (endereco < 65536) {
        escrever(&u16, nullptr);
        ++endereco;
    }
    escrever(&u16, nullptr);
    EXPECT_EQ(u16.ValorModuloAtual(kM, "address"), "0");
}

TEST(MDBSTabela, EveryTypeGoldenAndAssembled) {
    // The same table on a comma machine and a point machine.
    kit::EmCadaSeparador([] {
        // The addresses leave no overlap, given each type's width: u32 at 12 fills 12 and 13, s32
        // fills 14 and 15, float 16 and 17, and the schedule 18 to 29, which makes 30 the next
        // free one.
        ListaBlocosModulo blocos;
        blocos.Add(Registro(1, "bit", "y", "0", {{"min_val", "5"}}, "y")); // limits 0 and 1, not read
        blocos.Add(Registro(2, "u8", "y", "1", {{"min_val", "0"}, {"max_val", "255"}}));
        // A negative limit is widened with its sign to 32 bits, so -128 is expected as 0xFFFFFF80
        // even though the register has 8 bits.
        blocos.Add(Registro(3, "s8", "y", "2", {{"min_val", "-128"}, {"max_val", "127"}}));
        blocos.Add(Registro(4, "u16", "n", "10", {}, "x")); // read-only: limits 0 and 0
        blocos.Add(Registro(5, "s16", "y", "11", {{"min_val", "300"}, {"max_val", "-300"}})); // kept as given
        blocos.Add(Registro(6, "u32", "y", "12", {{"min_val", "0"}, {"max_val", "4294967295"}}));
        // The maximum is one above what 32 bits can hold. Only the low 32 bits are kept, so
        // 4294967296 is expected as 0 and not as an error.
        blocos.Add(Registro(7, "s32", "y", "14", {{"min_val", "-2147483648"}, {"max_val", "4294967296"}}));
        // Decimal limits are stored as the bits of a single-precision number: 0,1 becomes
        // 0x3DCCCCCD, and -999999999 rounds to -1000000000, which is 0xCE6E6B28.
        blocos.Add(Registro(8, "float", "y", "16", {{"min_val", "-999999999"}, {"max_val", "0,1"}}, "y"));
        // A schedule has no limits of its own: the 1 and 2 given here must come out as 0 and 0,
        // though the write flag is still set.
        blocos.Add(Registro(9, "schedule", "y", "18", {{"min_val", "1"}, {"max_val", "2"}}));
        // Write "Y" does not make the register writable, so the limit "x" is never parsed and the
        // missing maximum is not reported. Had it counted as "y", this block would fail the build.
        blocos.Add(Registro(10, "float", "Y", "30", {{"min_val", "x"}}));
        const Compilado r = Compilar(blocos);
        ASSERT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
        EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "mdbs_tipos.src"));
        teste::ObjetoResolvido o;
        ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
        // This has to be an assertion that ends the check, since LerLinha reads by offset and a
        // shorter table would send it past the end. Ten rows give 4 + 160 = 164 bytes.
        ASSERT_EQ(o.pmem.size(), 4 + 10 * kLinha);
        EXPECT_EQ(o.U32(0), 10u);
        const Linha esperadas[] = {
            {0, 0, "reg_1_valor", 3, 0, 1},
            {1, 1, "reg_2_valor", 1, 0, 255},
            {2, 2, "reg_3_valor", 1, 0xFFFFFF80, 127},
            {10, 3, "reg_4_valor", 0, 0, 0},
            {11, 4, "reg_5_valor", 1, 300, 0xFFFFFED4},
            {12, 5, "reg_6_valor", 1, 0, 0xFFFFFFFF},
            {14, 6, "reg_7_valor", 1, 0x80000000, 0},
            {16, 7, "reg_8_valor", 3, 0xCE6E6B28, 0x3DCCCCCD},
            {18, 8, "reg_9_valor", 1, 0, 0},
            {30, 7, "reg_10_valor", 0, 0, 0},
        };
        for (std::size_t i = 0; i < std::size(esperadas); ++i) {
            SCOPED_TRACE(i);
            const Linha l = LerLinha(o, i);
            const Linha& e = esperadas[i];
            EXPECT_EQ(l.endereco, e.endereco);
            EXPECT_EQ(l.tipo, e.tipo);
            EXPECT_EQ(l.var, e.var);
            EXPECT_EQ(l.flags, e.flags);
            EXPECT_EQ(l.minimo, e.minimo);
            EXPECT_EQ(l.maximo, e.maximo);
        }
    });
}

TEST(MDBSTabela, NoBlocksGiveAnEmptyTable) {
    ListaBlocosModulo blocos;
    kit::ConferirTabelaVazia(Compilar(blocos), "mdbs");
}

TEST(MDBSTabela, RoomDisplaysExpandGoldenAndAssembled) {
    ListaBlocosModulo blocos;
    blocos.Add(Display(1, false, "0"));
    auto* t = Display(2, true, "100");
    // These calls come after Display has stored "0" and "100" for the same names, and the new
    // values replace them. In row 30 they are expected as 0xC0B00000 for -5.5 and 0x420D0000 for
    // 35.25.
    t->ValorModulo("zebt", "sp2_min", "-5.5"); // a point and a comma both read
    t->ValorModulo("zebt", "sp2_max", "35,25");
    blocos.Add(t);
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "mdbs_displays.src"));
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
    // The 29 rows of the first display are followed by the 15 of the touch one.
    ASSERT_EQ(o.pmem.size(), 4 + 44 * kLinha);
    EXPECT_EQ(o.U32(0), 44u);
    // The index is a row and not a register, and the two drift apart because a setpoint takes two
    // registers. In the first display rows 0 to 3 cover addresses 0 to 7, rows 4 to 27 cover 8 to
    // 31, and MODE is row 28 at 32. The touch display starts at row 29 with address 100, so its
    // second setpoint is row 30 at 102, and its three modes close the table at 124 to 126.
    const struct {
        std::size_t i;
        Linha l;
    } casos[] = {
        {0, {0, 7, "zeb_1_sp1", 11, 0, 0x42C80000}},
        {3, {6, 7, "zeb_1_sp4", 11, 0, 0x42C80000}},
        {4, {8, 1, "zeb_1_ph1_p1_dias", 11, 0, 255}},
        {5, {9, 9, "zeb_1_ph1_p1_hi", 11, 0, 2400}},
        {6, {10, 9, "zeb_1_ph1_p1_hf", 11, 0, 2400}},
        {16, {20, 1, "zeb_1_ph2_p1_dias", 11, 0, 255}},
        {27, {31, 9, "zeb_1_ph2_p4_hf", 11, 0, 2400}},
        {28, {32, 1, "zeb_1_mode", 13, 0, 2}},
        {30, {102, 7, "zebt_2_setpoint2", 11, 0xC0B00000, 0x420D0000}},
        {41, {124, 1, "zebt_2_oper_mode", 13, 0, 2}},
        {42, {125, 1, "zebt_2_climate_mode", 13, 0, 255}},
        {43, {126, 1, "zebt_2_fan_sp", 13, 0, 4}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.i);
        const Linha l = LerLinha(o, c.i);
        EXPECT_EQ(l.endereco, c.l.endereco);
        EXPECT_EQ(l.tipo, c.l.tipo);
        EXPECT_EQ(l.var, c.l.var);
        EXPECT_EQ(l.flags, c.l.flags);
        EXPECT_EQ(l.minimo, c.l.minimo);
        EXPECT_EQ(l.maximo, c.l.maximo);
    }
}

TEST(MDBSTabela, EveryCheckMessage) {
    using P = std::vector<std::pair<QString, QString>>;
    struct Caso {
        const char* nome;
        BlocoFalso* bloco;
        const char* mensagem;
    };
    // Each block carries a single fault, because the loop expects exactly one error. Cases about
    // the variable or the address use write "n", so that absent limits add nothing. The range
    // check looks at the last register and not just the first: a float at 9999 would end at 10000,
    // a schedule at 9990 at 10001, and a "zeb" at 9968 at 10000.
    const Caso casos[] = {
        {"no type", Registro(1, nullptr, "y", "0"), "MDBS: bloco sem tipo de registro"},
        {"unrecognised type", Registro(2, "Float", "y", "0"), "MDBS: tipo de registro não reconhecido"},
        {"no variable", Registro(3, "u8", "n", "0", {}, "n", nullptr),
         "MDBS: bloco sem variável de registro"},
        {"variable not found", Registro(4, "u8", "n", "0", {}, "n", "OUTRA"),
         "MDBS: variável 'OUTRA' não encontrada no bloco"},
        {"no address", Registro(5, "u8", "n", QString()), "MDBS: bloco sem endereço de registro"},
        {"address not a number", Registro(6, "u8", "n", "12a"), "MDBS: '12a' não é um número inteiro válido"},
        {"address negative", Registro(7, "u8", "n", "-1"), "MDBS: registros fora da faixa de 0 a 9999"},
        {"address above", Registro(8, "u8", "n", "10000"), "MDBS: registros fora da faixa de 0 a 9999"},
        {"range end above", Registro(9, "float", "n", "9999"), "MDBS: registros fora da faixa de 0 a 9999"},
        {"schedule end above", Registro(10, "schedule", "n", "9990"),
         "MDBS: registros fora da faixa de 0 a 9999"},
        {"no minimum", Registro(11, "s16", "y", "0", P{{"max_val", "1"}}),
         "MDBS: registro gravável sem valor mínimo"},
        {"no maximum", Registro(12, "s16", "y", "0", P{{"min_val", "1"}}),
         "MDBS: registro gravável sem valor máximo"},
        {"integer limit", Registro(13, "s32", "y", "0", P{{"min_val", "1,5"}, {"max_val", "2"}}),
         "MDBS: '1,5' não é um número inteiro válido"},
        {"decimal limit", Registro(14, "float", "y", "0", P{{"min_val", "1"}, {"max_val", "1,2,3"}}),
         "MDBS: '1,2,3' não é um número decimal válido"},
        {"display address", Display(15, true, "x"), "MDBS: 'x' não é um número inteiro válido"},
        {"display end above", Display(16, false, "9968"), "MDBS: registros fora da faixa de 0 a 9999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaBlocosModulo blocos;
        blocos.Add(c.bloco);
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        // A failed build must leave the code list as it was given, with no part of a table in it.
        EXPECT_EQ(r.codigo, QStringList{"antes"});
        kit::ConferirUmErro(r.erros, QString::fromUtf8(c.mensagem), c.bloco->GetBloco());
    }
    // The last register that fits: a "float" at 9998 and a "zeb" at 9967.
    for (BlocoFalso* b :
         {Registro(1, "float", "n", "9998"), Display(2, false, "9967"), Display(3, true, "9973")}) {
        // Each block gets a list of its own, since all three end at 9999 and would overlap in a
        // shared one.
        ListaBlocosModulo blocos;
        blocos.Add(b);
        EXPECT_TRUE(Compilar(blocos).ok);
    }
}

TEST(MDBSTabela, RoomDisplayFaultsStopItsExpansion) {
    struct Caso {
        bool touch;
        const char* sem;   // the limit or variable the block lacks
        // In spite of its name this holds a parameter name inside the "zeb0" section, so it suits
        // only the cases with `touch` false.
        const char* secao; // null: nothing changed
        const char* valor;
        const char* mensagem;
    };
    // The first four cases break the expansion at some point, and one message is expected from
    // each. The last one names a variable that the touch display never asks for, so the display
    // expands in full and the only error is the overlap with the register that follows.
    const Caso casos[] = {
        {false, "setp3_max", nullptr, nullptr, "Bloco sem valor máximo para setpoint"},
        {true, "sp12_min", nullptr, nullptr, "Bloco sem valor mínimo para setpoint"},
        {false, "", "setp2_min", "abc", "MDBS: 'abc' não é um número decimal válido"},
        {false, "MODE", nullptr, nullptr, "MDBS: variável 'MODE' não encontrada no bloco"},
        {true, "PH1_P1_DIAS", nullptr, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sem);
        BlocoFalso* b = Display(1, c.touch, "0", QString::fromLatin1(c.sem));
        if (c.secao != nullptr)
            b->ValorModulo("zeb0", c.secao, c.valor);
        ListaBlocosModulo blocos;
        blocos.Add(b);
        // A register right after the block's kept entries overlaps only when they were kept.
        blocos.Add(Registro(2, "u8", "n", c.touch ? "24" : "32"));
        const Compilado r = Compilar(blocos);
        if (c.mensagem == nullptr) { // a touch display has no schedule variables to miss
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.Textos(), QStringList{"MDBS: registro sobreposto a outro registro"});
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.Textos(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(r.erros[0].bloco, b->GetBloco());
    }
}

TEST(MDBSTabela, OverlapsAtTheEdges) {
    struct Caso {
        const char* nome;
        const char* tipoA;
        const char* enderecoA;
        const char* tipoB;
        const char* enderecoB;
        bool sobrepoe;
    };
    // The ranges include both ends: a float at 4 covers 4 and 5, a schedule at 100 covers 100 to
    // 111, a "zeb" at 0 covers 0 to 32 and a "zebtouch" at 100 covers 100 to 126. Pairs that touch
    // without sharing a register must pass, such as a float at 3 next to a u8 at 5.
    const Caso casos[] = {
        {"float after u8 reaching into it", "u8", "5", "float", "4", true},
        {"u8 inside a float", "float", "4", "u8", "5", true},
        {"same address", "u16", "7", "s16", "7", true},
        {"adjacent below", "u8", "5", "float", "3", false},
        {"adjacent above", "float", "3", "u8", "5", false},
        {"schedule last register", "schedule", "100", "bit", "111", true},
        {"after schedule", "schedule", "100", "bit", "112", false},
        {"zeb over a register", "u8", "32", "zeb", "0", true},
        {"register after zeb", "zeb", "0", "u8", "33", false},
        {"zebtouch last register", "zebtouch", "100", "u8", "126", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Displays need their own builder, because the expansion looks up many variables and
        // limits that Registro does not create.
        auto bloco = [](int id, const char* tipo, const char* endereco) -> BlocoFalso* {
            if (QLatin1String(tipo) == QLatin1String("zeb"))
                return Display(id, false, endereco);
            if (QLatin1String(tipo) == QLatin1String("zebtouch"))
                return Display(id, true, endereco);
            return Registro(id, tipo, "n", endereco);
        };
        ListaBlocosModulo blocos;
        blocos.Add(bloco(1, c.tipoA, c.enderecoA));
        // The second block is kept in a variable because the error must point at it, the later of
        // the two, whichever of them has the lower address.
        BlocoFalso* b = bloco(2, c.tipoB, c.enderecoB);
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        EXPECT_EQ(r.ok, !c.sobrepoe);
        if (c.sobrepoe) {
            kit::ConferirUmErro(r.erros, "MDBS: registro sobreposto a outro registro", b->GetBloco());
        }
    }
    // Every block is checked: three faults in one build give three lines, in block order.
    ListaBlocosModulo blocos;
    blocos.Add(Registro(1, "u8", "n", "1"));
    blocos.Add(Registro(2, "u8", "n", "1"));
    blocos.Add(Registro(3, "Bit", "n", "2"));
    blocos.Add(Registro(4, "u8", "n", "1"));
    // Block 2 overlaps block 1, block 3 has the unrecognised type "Bit", and block 4 overlaps
    // address 1 again. The last one counts once, although two earlier blocks asked for that
    // address.
    EXPECT_EQ(Compilar(blocos).erros.size(), 3u);
}

TEST(MDBSPacote, ExceptionInABlockBecomesAnErrorLine) {
    ListaBlocosModulo blocos;
    auto* b = Registro(1, "u8", "n", "0");
    // Makes the block throw when a library default is read. The exception must not leave the
    // export, and the build has to fail with one error instead.
    b->lancarEmPadrao = true;
    blocos.Add(b);
    const Compilado r = Compilar(blocos);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erros.size(), 1u);
}

TEST(MDBSPacote, ForcedStateByRegisterKind) {
    auto forcado = Pacote().Exportacao<FnBlockIsForced>(contrato_modulo::kBlockIsForced);
    struct Caso {
        const char* tipo;
        const char* escrita;
        const char* config;
        int offset; // -1: never forced
    };
    // With config "y" the forced byte is at 0. With "n" it comes after the value, so its offset is
    // the value's size: 1 for a bit, 2 for s16, 4 for float and s32. A schedule uses 5 whatever
    // its write and config say. The types u16 and u32 are never forced, nor is a register whose
    // write is not exactly "y" or whose config is "Y".
    const Caso casos[] = {
        {"bit", "y", "y", 0},      {"float", "y", "y", 0}, {"s16", "y", "y", 0},  {"s32", "y", "y", 0},
        {"bit", "y", "n", 1},      {"float", "y", "n", 4}, {"s16", "y", "n", 2},  {"s32", "y", "n", 4},
        {"schedule", "n", "x", 5}, {"u16", "y", "y", -1},  {"u32", "y", "n", -1}, {"s16", "n", "y", -1},
        {"s16", "y", "Y", -1},     {"bit", "Y", "y", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.escrita + "/" + c.config);
        BlocoFalso b;
        b.Padrao(kM, "type", c.tipo).Padrao(kM, "write", c.escrita).Padrao(kM, "config", c.config);
        // Sets one byte at a time in fresh memory, so the answer must come from the expected
        // offset and from no other. With -1 no `o` matches, and all eight calls must return false.
        for (int o = 0; o < 8; ++o) {
            kit::DebugFalso d;
            d.memoria[static_cast<std::size_t>(o)] = 1;
            EXPECT_EQ(forcado(&d, &b), o == c.offset) << o;
        }
        if (c.offset >= 0) {
            kit::DebugFalso d;
            d.memoria[static_cast<std::size_t>(c.offset)] = 7;
            // The byte is nonzero, so only the failed read can make the answer false: a state that
            // cannot be read counts as not forced.
            d.falhasLeitura.insert(c.offset);
            EXPECT_FALSE(forcado(&d, &b));
        }
    }
}
