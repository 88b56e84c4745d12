// The room display package through its exports: identity, a new block's values, every message of
// the block reader, the block-number rule and the table, assembled by our compiler.

#include <gtest/gtest.h>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "ModuloZEB0.h"
#include "MontadorTeste.h"
#include "ObjetoResolvido.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;

namespace {

const QString kZ = QStringLiteral("zeb0");
// One entry is 139 bytes, which gives the offsets used below: version and unit 1, variable address
// 4, four variables of 9 (flags, name, unit), four setpoints of 13 (flags, name, minimum,
// maximum), schedule flags 1, two schedule names of 4, eight state names of 4, four control
// characters and the mode byte. So variables start at 5, setpoints at 41, schedules at 93, states
// at 102 and characters at 134.
constexpr std::size_t kEntrada = 139;

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("ZEB0");
}

// A block placed by the package, numbered, then changed by `valores` (a null value removes it).
BlocoFalso* NovoBloco(int id, const QString& numero,
                      const std::vector<std::pair<QString, QString>>& valores = {}) {
    auto* b = new BlocoFalso(QStringLiteral("ZEB0"), id);
    b->Variavel("INT_VAR1");
    Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(b, nullptr);
    b->ValorModulo(kZ, "instance", numero);
    for (const auto& [nome, valor] : valores)
        b->ValorModulo(kZ, nome, valor);
    return b;
}

using kit::Compilado;

// `codigo` is taken by value with a starting content, so a test can see what a failed build leaves
// in it.
Compilado Compilar(ListaBlocosModulo& blocos, QStringList codigo = {}) {
    return Pacote().Compilar(blocos, nullptr, codigo);
}

} // namespace

TEST(ZEB0Pacote, InfoVersionAndExports) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"zeb0", "ZEB", 118, "1.06"}));
    // The comparison is exact: an extra flag fails here just as a missing one does.
    EXPECT_EQ(Pacote().Info().flags,
              fmTemEditorPropriedades | fmTemInit | fmTemTabela | fmOcultaConfigs | fmOcultaParams);
    EXPECT_EQ(Pacote().Exportacao<FnCreateMainEditor>(contrato_modulo::kCreateMainEditor)(nullptr, nullptr,
                                                                                          nullptr, nullptr),
              nullptr);
    // The list expected back is empty: none of these three entry points may be found in the
    // package.
    EXPECT_EQ(Pacote().Presentes({contrato_modulo::kPrecompile, contrato_modulo::kCreateDebugForm,
                                  contrato_modulo::kBlockIsForced}),
              QStringList());
}

TEST(ZEB0Pacote, NewBlockGetsItsFiftyFourValuesInOrder) {
    BlocoFalso b;
    Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
    // The list is split on ';' because the values themselves hold commas, as in "0,0". The order
    // counts too, since the block's recorded writes are compared as a sequence.
    const QStringList esperado =
        QString("var1_enable=0;var2_enable=0;var3_enable=0;var4_enable=0;"
                "var1_name=Variavel 1;var2_name=Variavel 2;var3_name=Variavel 3;var4_name=Variavel 4;"
                "var1_unit=;var2_unit=;var3_unit=;var4_unit=;var1_dec=1;var2_dec=1;var3_dec=1;var4_dec=1;"
                "state0_name=Desligado;state1_name=Ligado;state2_name=Falha;state3_name=;state4_name=;"
                "state5_name=;state6_name=;state7_name=;ctrl1_char=;ctrl2_char=;ctrl3_char=;ctrl4_char=;"
                "setp1_name=Setpoint 1;setp2_name=Setpoint 2;setp3_name=Setpoint 3;setp4_name=Setpoint 4;"
                "setp1_enable=0;setp2_enable=0;setp3_enable=0;setp4_enable=0;"
                "setp1_min=0,0;setp2_min=0,0;setp3_min=0,0;setp4_min=0,0;"
                "setp1_max=100,0;setp2_max=100,0;setp3_max=100,0;setp4_max=100,0;"
                "setp1_dec=1;setp2_dec=1;setp3_dec=1;setp4_dec=1;sch1_enable=0;sch2_enable=0;"
                "sch1_name=Schedule 1;sch2_name=Schedule 2;mode_enable=0;instance=0")
            .split(';');
    QStringList escritas;
    for (const QString& e : esperado)
        escritas << "zeb0." + e;
    EXPECT_EQ(b.escritas, escritas);
    // Guards the expected list as well: an entry lost from both the text above and the package
    // would still compare equal.
    EXPECT_EQ(b.escritas.size(), 54);
}

TEST(ZEB0Tabela, DefaultBlockGoldenAndAssembled) {
    // The same table on a comma machine and a point machine: nothing depends on the locale.
    kit::EmCadaSeparador([] {
        ListaBlocosModulo blocos;
        blocos.Add(NovoBloco(1, "2"));
        const Compilado r = Compilar(blocos);
        ASSERT_TRUE(r.ok) << (r.erros.empty() ? "" : r.erros[0].texto.toStdString());
        EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "zeb0_padrao.src"));
        const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
        teste::ObjetoResolvido o;
        ASSERT_TRUE(teste::Resolver(m, o));
        // Must stop the test when it fails, because the fixed offsets below would read past the
        // end. The 4 is the block count word ahead of the entries.
        ASSERT_GE(m.pmem.size(), 4 + kEntrada);
        EXPECT_EQ(o.U32(0), 1u);
        EXPECT_EQ(m.pmem[4], 2);      // unit 2, version 0
        EXPECT_EQ(m.pmem[4 + 41], 1); // setpoint 1: disabled, 1 decimal, limits 0 and 100
        EXPECT_EQ(kit::Hex({m.pmem.begin() + 4 + 46, m.pmem.begin() + 4 + 54}), "00 00 00 00 42 C8 00 00");
        EXPECT_EQ(kit::Hex({m.pmem.begin() + 4 + 134, m.pmem.begin() + 4 + kEntrada}), "20 20 20 20 00");
        // The string list starts right after the one 139-byte entry.
        EXPECT_EQ(o.labels["zeb0_string_0"], 4 + kEntrada);
        // Byte 6 of the entry is variable 1's name pointer, right after its flag byte at 5.
        EXPECT_EQ(o.TextoApontado(4 + 6), "Variavel 1");
        // State pointers start at 102 with 4 bytes each, so state 2 is at 102 + 2 * 4.
        EXPECT_EQ(o.TextoApontado(4 + 102 + 8), "Falha");
        EXPECT_EQ(o.labels["zeb0_string_21"] + 2, m.pmem.size()); // the last text, a blank and its zero
    });
}

TEST(ZEB0Tabela, EveryKindOfValueGoldenAndAssembled) {
    ListaBlocosModulo blocos;
    // Block 1: a library version, everything enabled, texts the source must not be broken by.
    auto* a = NovoBloco(1, "5", {{"var1_enable", "1"},        {"var1_dec", "2"},
                                 {"var2_enable", "1"},        {"var2_dec", "0"},
                                 {"var2_name", "Temp 'ext'"}, {"var2_unit", "°C"},
                                 {"var3_dec", "17"},          {"setp1_enable", "1"},
                                 {"setp1_dec", "2"},          {"setp1_min", "22,3"},
                                 {"setp1_max", "21.5"},       {"setp2_min", "-10"},
                                 {"setp4_name", "   "},       {"sch1_enable", "1"},
                                 {"sch2_enable", "1"},        {"sch2_name", "Linha\r\n.db 9"},
                                 {"state3_name", "Ação"},     {"state5_name", ""},
                                 {"ctrl1_char", "AB"},        {"ctrl2_char", "'"},
                                 {"ctrl3_char", "é"},         {"mode_enable", "1"}});
    // The version goes in through Padrao, not ValorModulo, as it belongs to the library and not to
    // the block's own values. Block 2 gets none, which covers the other case.
    a->Padrao(kZ, "version", "3");
    blocos.Add(a);
    // Block 2: the same unit text and states as block 1 get their own copies.
    blocos.Add(NovoBloco(2, "15", {{"var1_unit", "°C"}, {"setp1_enable", "true"}, {"mode_enable", " 1"}}));
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok) << (r.erros.empty() ? "" : r.erros[0].texto.toStdString());
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "zeb0_completo.src"));

    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
    const auto& p = o.pmem;
    ASSERT_GE(p.size(), 4 + 2 * kEntrada);
    EXPECT_EQ(o.U32(0), 2u);
    const std::size_t e1 = 4, e2 = 4 + kEntrada;
    // 3 * 16 + 5 = 53: the version fills the high four bits and the unit the low four, which is
    // why a block number has to stay within 0 to 15.
    EXPECT_EQ(p[e1], 53);       // version 3, unit 5
    EXPECT_EQ(p[e2], 15);       // no version, unit 15
    // 128 marks the variable as enabled and the low bits hold the decimals: 128 + 2 = 130.
    EXPECT_EQ(p[e1 + 5], 130);  // variable 1 enabled, 2 decimals
    EXPECT_EQ(p[e1 + 14], 128); // variable 2 enabled, 0 decimals
    // 17 is 16 + 1, and the 16 falls outside the four bits kept.
    EXPECT_EQ(p[e1 + 23], 1);   // 17 decimals keep their low 4 bits
    EXPECT_EQ(p[e1 + 41], 130); // setpoint 1
    // Floats go out high byte first: 22.3 is 41 B2 66 66 and 21.5 is 41 AC 00 00. The comma and
    // the point are both read as decimal marks, and a minimum above the maximum is not refused.
    EXPECT_EQ(kit::Hex({p.begin() + e1 + 46, p.begin() + e1 + 54}), "41 B2 66 66 41 AC 00 00");
    EXPECT_EQ(kit::Hex({p.begin() + e1 + 59, p.begin() + e1 + 63}), "C1 20 00 00"); // -10
    // The two schedules share this byte with one bit each, 1 + 2 = 3.
    EXPECT_EQ(p[e1 + 93], 3);                                                       // both schedules
    // "AB" keeps only its A (41), the apostrophe is 27, é is the single Latin-1 byte E9, the unset
    // fourth character becomes a blank (20), and the last byte is the mode flag.
    EXPECT_EQ(kit::Hex({p.begin() + e1 + 134, p.begin() + e1 + 139}), "41 27 E9 20 01");
    EXPECT_EQ(p[e2 + 41], 1);  // "true" is no "1"
    EXPECT_EQ(p[e2 + 138], 0); // nor is " 1"
    // Each block's variable address, and every text where its entry points.
    EXPECT_EQ(o.imports["zeb0_1_int_var1"], std::vector<std::uint32_t>{e1 + 1});
    EXPECT_EQ(o.imports["zeb0_2_int_var1"], std::vector<std::uint32_t>{e2 + 1});
    EXPECT_EQ(o.labels["zeb0_string_0"], 4 + 2 * kEntrada);
    EXPECT_EQ(o.U32(e1 + 6), o.labels["zeb0_string_0"]);
    // A block brings 22 texts: 4 variable names, 4 units, 4 setpoint names, 2 schedule names and 8
    // states. Block 1 takes 0 to 21, so block 2 begins at 22.
    EXPECT_EQ(o.U32(e2 + 6), o.labels["zeb0_string_22"]);
    EXPECT_EQ(o.TextoApontado(e1 + 15), "Temp 'ext'");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the C
    // would become part of it.
    EXPECT_EQ(o.TextoApontado(e1 + 19), "\xB0"
                                        "C");
    EXPECT_EQ(o.TextoApontado(e1 + 98), "Linha\r\n.db 9");
    EXPECT_EQ(o.TextoApontado(e1 + 102 + 12), "A\xE7\xE3o");
    EXPECT_EQ(o.TextoApontado(e1 + 102 + 20), " "); // an empty state is a blank
    EXPECT_EQ(o.TextoApontado(e1 + 81), "   ");     // a blank name is kept
    EXPECT_EQ(o.TextoApontado(e2 + 10), "\xB0"
                                        "C"); // same unit text, its own copy
    // Equal texts are not enough here: the pointers must differ, or the two blocks would be
    // sharing one string.
    EXPECT_NE(o.U32(e1 + 19), o.U32(e2 + 10));
    EXPECT_EQ(o.TextoApontado(e2 + 102), "Desligado");
}

// Having no blocks is a valid build for this package: the table still comes out, with the string
// list heading and no texts under it.
TEST(ZEB0Tabela, NoBlocksGiveAnEmptyTable) {
    ListaBlocosModulo blocos;
    kit::ConferirTabelaVazia(Compilar(blocos), "zeb0",
                             {"//----- String list ------------------------------------"});
}

// Ties three orders together: the one in kValores, the one the reader follows and the message
// numbers from 20000. With k = 4 the four enables are present and "var1_name" is the first one
// absent, so message 20004 must come alone. A value inserted into kValores moves the numbers of
// those after it.
TEST(ZEB0Leitor, EachMissingValueGivesItsOwnMessage) {
    for (int k = 0; k < zeb0::kNumValores; ++k) {
        const QString nome = QString::fromLatin1(zeb0::kValores[k]);
        SCOPED_TRACE(nome.toStdString());
        auto* b = new BlocoFalso(QStringLiteral("ZEB0"), 1);
        // Present in each round, so that a missing variable cannot be the error reported.
        b->Variavel("INT_VAR1");
        // Every value but this one; later values absent too must not be reported.
        for (int j = 0; j < k; ++j)
            b->ValorModulo(kZ, zeb0::kValores[j], zeb0::ValorPadrao(zeb0::kValores[j]));
        ListaBlocosModulo blocos;
        blocos.Add(b);
        // The line "antes" must survive: a failed build may not touch the caller's code.
        const Compilado r = Compilar(blocos, {"antes"});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.codigo, QStringList{"antes"});
        ASSERT_EQ(r.erros.size(), 1u);
        EXPECT_EQ(r.erros[0].texto, zeb0::Texto(20000 + k));
        EXPECT_TRUE(r.erros[0].texto.contains("'" + nome + "'"));
        EXPECT_EQ(r.erros[0].bloco, b->GetBloco());
    }
}

// A good block always stands first, so an error pinned on the wrong block, or on the first by
// default, is noticed.
TEST(ZEB0Leitor, BadValuesAreReportedOnTheirBlock) {
    struct Caso {
        const char* nome;
        QString valor;
        QString versao; // the library's "version"; null: none
        bool semVariavel;
        QString mensagem;
    };
    // The empty "setp1_max" is present but has no text; a null value would remove it and give the
    // missing-value message instead. In the last two cases the "instance" value is good and the
    // fault is in the version or the variable.
    const std::vector<Caso> casos = {
        {"var2_dec", "x", {}, false, "ZEB: o valor 'var2_dec' do bloco não é um número válido (x)!"},
        {"setp1_dec", "1,5", {}, false, "ZEB: o valor 'setp1_dec' do bloco não é um número válido (1,5)!"},
        {"setp3_min", "abc", {}, false, "ZEB: o valor 'setp3_min' do bloco não é um número válido (abc)!"},
        {"setp1_max", "", {}, false, "ZEB: o valor 'setp1_max' do bloco não é um número válido ()!"},
        {"instance", "dois", {}, false, "ZEB: o valor 'instance' do bloco não é um número válido (dois)!"},
        {"instance", "16", {}, false, "ZEB: número do bloco inválido (16)! Use de 0 a 15."},
        {"instance", "-1", {}, false, "ZEB: número do bloco inválido (-1)! Use de 0 a 15."},
        {"instance", "3", "v2", false, "ZEB: o valor 'version' do bloco não é um número válido (v2)!"},
        {"instance", "3", {}, true, "ZEB: o bloco não tem a variável 'INT_VAR1'!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + "=" + c.valor.toStdString());
        ListaBlocosModulo blocos;
        blocos.Add(NovoBloco(1, "0"));
        auto* b = new BlocoFalso(QStringLiteral("ZEB0"), 2);
        if (!c.semVariavel)
            b->Variavel("INT_VAR1");
        Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(b, nullptr);
        // The number 3 keeps clear of the first block's 0, so the duplicate rule stays quiet. The
        // case's own value comes second, or the "instance" cases would be overwritten.
        b->ValorModulo(kZ, "instance", "3").ValorModulo(kZ, c.nome, c.valor);
        // Tests for null, not for empty, so a case could still set an empty version.
        if (!c.versao.isNull())
            b->Padrao(kZ, "version", c.versao);
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        kit::ConferirUmErro(r.erros, c.mensagem, b->GetBloco());
    }
}

TEST(ZEB0Leitor, BlockNumbersMustDiffer) {
    struct Caso {
        QStringList numeros; // null: the block lacks "var2_name"
        // Positions in `numeros` of the blocks at fault, counted from 0 and parallel to
        // `mensagens`.
        std::vector<int> comErro;
        QStringList mensagens;
    };
    const QString rep = QStringLiteral("ZEB: número do bloco (%1) já usado por outro bloco ZEB!");
    // The first block with a number keeps it and the later ones are at fault. Reading goes on
    // after an error: "3", "4", "3", "4" gives one line for the third block and one for the
    // fourth.
    const std::vector<Caso> casos = {
        {{"3", "3"}, {1}, {rep.arg(3)}},
        {{"3", "3", "3"}, {1, 2}, {rep.arg(3), rep.arg(3)}},
        {{"3", "4", "3", "4"}, {2, 3}, {rep.arg(3), rep.arg(4)}},
        {{"0", "16"}, {1}, {"ZEB: número do bloco inválido (16)! Use de 0 a 15."}},
        // A block that stopped before its number takes no number.
        {{QString(), "0"}, {0}, {"ZEB: bloco sem o valor 'var2_name'!"}},
        {{"0", "1", "15"}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numeros.join(',').toStdString());
        ListaBlocosModulo blocos;
        std::vector<BlocoFalso*> b;
        int id = 1;
        for (const QString& n : c.numeros) {
            BlocoFalso* bloco = NovoBloco(id++, n.isNull() ? QStringLiteral("0") : n);
            if (n.isNull()) {
                // Built by hand because the package's defaults would supply the very value that
                // has to be absent. It uses up a second id.
                auto* semNome = new BlocoFalso(QStringLiteral("ZEB0"), id++);
                semNome->Variavel("INT_VAR1");
                // The sixth name in kValores is "var2_name", so stopping after five leaves it as
                // the first one missing.
                for (int k = 0; k < 5; ++k) // var1..4_enable, var1_name
                    semNome->ValorModulo(kZ, zeb0::kValores[k], "0");
                // The replaced block never reached the list, so it is freed here.
                delete bloco;
                bloco = semNome;
            }
            blocos.Add(bloco);
            b.push_back(bloco);
        }
        const Compilado r = Compilar(blocos);
        EXPECT_EQ(r.ok, c.comErro.empty());
        // Has to stop the test on a mismatch, since the loop indexes `mensagens` and `comErro` by
        // the errors found.
        ASSERT_EQ(r.erros.size(), c.mensagens.size());
        for (std::size_t i = 0; i < r.erros.size(); ++i) {
            EXPECT_EQ(r.erros[i].texto, c.mensagens[static_cast<qsizetype>(i)]);
            EXPECT_EQ(r.erros[i].bloco, b[static_cast<std::size_t>(c.comErro[i])]->GetBloco());
        }
    }
}
