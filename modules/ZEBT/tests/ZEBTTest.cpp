// The touch room display package through its exports: identity, a new block's parameters, every
// reader message, the one-block rule, the table (golden, assembled, sub-tables where the root
// record points) and the best-effort copy.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "GlobaisFalsos.h"
#include "ModuloZEBT.h"
#include "MontadorTeste.h"
#include "ObjetoResolvido.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;

namespace {

const QString kZ = QStringLiteral("zebt");
// The order matters: the golden test takes kPinos[8] to kPinos[13], RESET_TIMER to AI2, as the six
// entries of the sensors table. The numbered pins INT_VAR and SETPOINT are added apart.
const QStringList kPinos = {"INT_VARSTATUS", "INT_ALARMS", "CLIMATE_MODE", "INT_STATE",   "INT_CTRL",
                            "OPER_MODE",     "FAN_SP",     "INT_FANSPEED", "RESET_TIMER", "TEMPERATURE",
                            "HUMIDITY",      "CO2",        "AI1",          "AI2"};

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("ZEBT");
}

// A block placed by the package with every pin, then changed by `valores`.
BlocoFalso* NovoBloco(const std::vector<std::pair<QString, QString>>& valores = {},
                      const QString& semPino = {}) {
    // The caller receives a raw pointer and either adds the block to a list or deletes it.
    // `semPino` names one pin to leave out, for the tests of a missing variable.
    auto* b = new BlocoFalso(QStringLiteral("ZT"), 1);
    for (const QString& p : kPinos)
        if (p != semPino)
            b->Variavel(p);
    for (int i = 1; i <= 12; ++i)
        for (const char* f : {"INT_VAR%1", "SETPOINT%1"})
            if (QString::fromLatin1(f).arg(i) != semPino)
                b->Variavel(QString::fromLatin1(f).arg(i));
    // Defaults come through the package's own export, and `valores` is applied after them so that
    // the test's values win.
    Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(b, nullptr);
    for (const auto& [nome, valor] : valores)
        b->ValorModulo(kZ, nome, valor);
    return b;
}

using kit::Compilado;

// The code list starts with the line "antes", which lets the failing tests prove that a refused
// build leaves the caller's list untouched.
Compilado Compilar(ListaBlocosModulo& blocos, LeituraEscritaModuloGlobaisGenerica* globais = nullptr) {
    return Pacote().Compilar(blocos, globais, QStringList{"antes"});
}

} // namespace

TEST(ZEBTPacote, InfoAndDefaults) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"zebt", "ZEB-TOUCH", 0x76, "1.04"}));
    // An empty list is expected here: the package does not export the precompile step.
    EXPECT_EQ(Pacote().Presentes({contrato_modulo::kPrecompile}), QStringList());

    BlocoFalso b;
    Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
    // 72 variable, 96 setpoint, 16 schedule, 16 climate, 8 state, 2 type, 8 CTRL and 32 alarm
    // parameters make 250. The edges in the list below follow from these sizes: schedules start at
    // 72 + 96 = 168 and climate texts at 184.
    ASSERT_EQ(b.escritas.size(), 250);
    // Field by field across the items; (position, write) at each group's edges.
    const std::vector<std::pair<int, QString>> marcos = {{0, "var1_enable=1"},
                                                         {1, "var2_enable=0"},
                                                         {12, "var1_name=Variavel 1"},
                                                         {35, "var12_unit="},
                                                         {36, "var1_dec=1"},
                                                         {48, "var1_sp=0"},
                                                         {71, "var12_icon=0"},
                                                         {72, "sp1_enable=0"},
                                                         {84, "sp1_name=Setpoint 1"},
                                                         {95, "sp12_name=Setpoint 12"},
                                                         {120, "sp1_min=0"},
                                                         {132, "sp1_max=100"},
                                                         {155, "sp12_incr=1"},
                                                         {156, "sp1_icon=0"},
                                                         {167, "sp12_icon=0"},
                                                         {168, "sch1_enable=0"},
                                                         {172, "sch1_name=Schedule 1"},
                                                         {183, "sch4_reg=0"},
                                                         {184, "clima0_text="},
                                                         {192, "clima0_icon=0"},
                                                         {200, "state0_name="},
                                                         {208, "tipo_modo=2"},
                                                         {209, "tipo_ventilador=3"},
                                                         {210, "ctrl1_icon=0"},
                                                         {218, "alm1_text="},
                                                         {234, "alm1_sev=1"},
                                                         {249, "alm16_sev=1"}};
    for (const auto& [i, escrita] : marcos)
        EXPECT_EQ(b.escritas[i], "zebt." + escrita) << i;
    // Setpoint icons as the page stores them untouched.
    EXPECT_EQ(b.ValorModuloAtual(kZ, "sp1_icon"), "0");
}

TEST(ZEBTTabela, DefaultBlockGoldenAndSubTablesWhereTheRootPoints) {
    ListaBlocosModulo blocos;
    // The setpoint icon is set explicitly to the same "0" that the defaults show, so the expected
    // table is that of an unchanged block.
    blocos.Add(NovoBloco({{"sp1_icon", "0"}}));
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok) << (r.erros.empty() ? "" : r.erros[0].texto.toStdString());
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "zebt_padrao.src"));
    // The table is assembled and its labels resolved, so the checks below read real addresses and
    // bytes rather than source text.
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
    EXPECT_EQ(o.pmem[0], 1);
    // In the order of the pointers in the root record, which the loop relies on.
    const char* const sub[] = {"var", "sp", "sch", "alm", "clim", "state", "ctrls", "misc", "sensors"};
    for (int k = 0; k < 9; ++k) {
        const std::string label = std::string("__module_zebt_") + sub[k] + "_tbl";
        ASSERT_TRUE(o.labels.count(label)) << label;
        // One byte comes before the pointers, and each pointer takes 4 bytes, so pointer k is at 1
        // + 4 * k.
        EXPECT_EQ(o.U32(1 + 4 * k), o.labels[label]) << label;
    }
    // Sub-table sizes from the format: var 1 + 4 + one row of 16; sp 1; sch 1; alm 4 + 16 * 6;
    // clim 4 + 1; state 4 + 32; ctrls 4 + 8; misc 2 + 12; sensors 24.
    const std::uint32_t var = o.labels["__module_zebt_var_tbl"];
    // The root record is 1 + 9 * 4 = 37 bytes long and the variables table follows it directly.
    EXPECT_EQ(var, 37u);
    EXPECT_EQ(o.labels["__module_zebt_sp_tbl"], var + 21);
    EXPECT_EQ(o.labels["__module_zebt_sch_tbl"], var + 22);
    EXPECT_EQ(o.labels["__module_zebt_alm_tbl"], var + 23);
    EXPECT_EQ(o.labels["__module_zebt_clim_tbl"], var + 23 + 100);
    EXPECT_EQ(o.labels["__module_zebt_state_tbl"], var + 128);
    EXPECT_EQ(o.labels["__module_zebt_ctrls_tbl"], var + 164);
    EXPECT_EQ(o.labels["__module_zebt_misc_tbl"], var + 176);
    EXPECT_EQ(o.labels["__module_zebt_sensors_tbl"], var + 190);
    EXPECT_EQ(o.labels["zebt_string_0"], var + 214);
    // The first row begins at var + 5, after the count and 4 more bytes. It opens with the address
    // of the name; decimals, setpoint and icon are at var + 13 to var + 15, the pin reference at
    // var + 16 and the variable's number, from 0, at var + 20, which ends the 16 bytes.
    EXPECT_EQ(o.pmem[var], 1); // one variable
    EXPECT_EQ(o.TextoApontado(var + 5), "Variavel 1");
    EXPECT_EQ(kit::Hex({o.pmem.begin() + var + 13, o.pmem.begin() + var + 16}), "01 00 00");
    EXPECT_EQ(o.pmem[var + 20], 0); // its number
    // An import lists the places where the address of a pin is to be filled in. Its name joins
    // block name, block number and pin in lower case.
    EXPECT_EQ(o.imports["zt_1_int_var1"], std::vector<std::uint32_t>{var + 16});
    EXPECT_EQ(o.imports["zt_1_int_varstatus"], std::vector<std::uint32_t>{var + 1});
    // The alarm table starts at var + 23 and its rows at var + 27. The text address takes 4 bytes,
    // which puts the number at var + 31 and the severity at var + 32.
    EXPECT_EQ(o.pmem[var + 31], 0); // alarm 1: number 0, severity 1
    EXPECT_EQ(o.pmem[var + 32], 1);
    // The start of the misc table: tipo_modo 2 and tipo_ventilador 3, the defaults.
    EXPECT_EQ(kit::Hex({o.pmem.begin() + var + 176, o.pmem.begin() + var + 178}), "02 03");
    // For k = 2 the pin is HUMIDITY and its reference is at var + 190 + 8. A swapped pair of pins
    // would show here.
    for (int k = 0; k < 6; ++k) // each sensor its own pin
        EXPECT_EQ(o.imports["zt_1_" + kPinos[8 + k].toLower().toStdString()],
                  std::vector<std::uint32_t>{var + 190 + 4 * static_cast<std::uint32_t>(k)});
}

TEST(ZEBTTabela, EveryKindOfParameterGoldenAndAssembled) {
    ListaBlocosModulo blocos;
    // Picks values that stress one rule each: a gap in the enabled variables, accented text, a
    // negative decimal count, real numbers with comma and with dot, quotes and a line break inside
    // names, a register above 32 bits and a blank climate text between two filled ones.
    blocos.Add(NovoBloco({{"var1_enable", "0"},
                          {"var3_enable", "1"},
                          {"var3_name", "Ação"},
                          {"var3_unit", "°C"},
                          {"var3_dec", "-1"},
                          {"var3_sp", "2"},
                          {"var3_icon", "1"},
                          {"var12_enable", "1"},
                          {"var12_name", "Igual"},
                          {"var12_unit", "°C"},
                          {"sp2_enable", "1"},
                          {"sp2_name", "Temp 'sala'"},
                          {"sp2_min", "0,1"},
                          {"sp2_max", "21,5"},
                          {"sp2_incr", "0.5"},
                          {"sp2_dec", "2"},
                          {"sp2_icon", "3"},
                          {"sch4_enable", "1"},
                          {"sch4_name", "Linha\r\n.db 9"},
                          {"sch4_type", "1"},
                          {"sch4_reg", "4294967297"},
                          {"alm16_text", "Falha geral"},
                          {"alm16_sev", "2"},
                          {"clima0_text", "Frio"},
                          {"clima0_icon", "1"},
                          {"clima1_text", "  "},
                          {"clima2_text", "Calor"},
                          {"state7_name", "Fim"},
                          {"ctrl8_icon", "7"},
                          {"tipo_modo", "0"},
                          {"tipo_ventilador", "1"}}));
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok) << (r.erros.empty() ? "" : r.erros[0].texto.toStdString());
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "zebt_completo.src"));
    // Text is emitted as signed bytes of its UTF-8 form with a closing 0. The "ç" is C3 A7, so it
    // appears as -61, -89.
    EXPECT_TRUE(r.codigo.contains(".db 65, -61, -89, -61, -93, 111, 0"));
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
    const std::uint32_t var = o.labels["__module_zebt_var_tbl"];
    // Only variables 3 and 12 are enabled, and disabled ones leave no row, so the count is 2.
    EXPECT_EQ(o.pmem[var], 2);
    EXPECT_EQ(o.TextoApontado(var + 5), "A\xC3\xA7\xC3\xA3o");
    // Decimals -1 is stored as the byte FF, followed by setpoint 2 and icon 1.
    EXPECT_EQ(kit::Hex({o.pmem.begin() + var + 13, o.pmem.begin() + var + 16}), "FF 02 01");
    // The row keeps the variable's own number, counted from 0, and not its place in the table:
    // variable 3 gives 2.
    EXPECT_EQ(o.pmem[var + 20], 2);
    // The second row starts 16 bytes later, at var + 21, and its number is the last byte, at var +
    // 36.
    EXPECT_EQ(o.pmem[var + 36], 11); // variable 12
    const std::uint32_t sp = o.labels["__module_zebt_sp_tbl"];
    // Three big-endian 32-bit floats, 0.1, 21.5 and 0.5, then decimals 2 and icon 3. Both the
    // comma and the dot were therefore read as decimal separators.
    EXPECT_EQ(kit::Hex({o.pmem.begin() + sp + 9, o.pmem.begin() + sp + 23}),
              "3D CC CC CD 41 AC 00 00 3F 00 00 00 02 03");
    const std::uint32_t sch = o.labels["__module_zebt_sch_tbl"];
    // The line break stays inside the string; the ".db 9" after it must not turn into a line of
    // the source.
    EXPECT_EQ(o.TextoApontado(sch + 1), "Linha\r\n.db 9");
    // Type 1, then the register in 4 bytes. 4294967297 is 2^32 + 1, so its low 32 bits give 1.
    EXPECT_EQ(kit::Hex({o.pmem.begin() + sch + 5, o.pmem.begin() + sch + 10}), "01 00 00 00 01");
    const std::uint32_t clim = o.labels["__module_zebt_clim_tbl"];
    EXPECT_EQ(o.pmem[clim + 4], 1); // stops at the blank text
    EXPECT_EQ(o.TextoApontado(clim + 5), "Frio");
}

TEST(ZEBTLeitor, EachBadParameterGivesItsOneMessage) {
    // A case uses either `remover` or `semPino`, not both: the rebuild below adds all the pins
    // again and would undo a missing one.
    struct Caso {
        std::vector<std::pair<QString, QString>> valores;
        QString remover; // a parameter the block lacks
        QString semPino;
        QString mensagem;
    };
    // Covers each kind of reader and its limits. A flag must be exactly "0" or "1", so " 1" fails;
    // an integer takes no comma and must fit its range, so 99999999999 and an icon of 300 fail; a
    // missing parameter or pin is reported by name. Setpoint and schedule fields need their item
    // enabled first, as disabled items are not read.
    const std::vector<Caso> casos = {
        {{{"var1_enable", "true"}},
         {},
         {},
         "Parâmetro 'var1_enable' não tem um valor booleano válido (true)!"},
        {{{"var1_enable", " 1"}}, {}, {}, "Parâmetro 'var1_enable' não tem um valor booleano válido ( 1)!"},
        {{{"var1_dec", "1,5"}}, {}, {}, "Parâmetro 'var1_dec' não tem um valor inteiro válido (1,5)!"},
        {{{"var1_sp", "99999999999"}},
         {},
         {},
         "Parâmetro 'var1_sp' não tem um valor inteiro válido (99999999999)!"},
        {{}, "var1_name", {}, "Bloco sem parâmetro 'var1_name'"},
        {{{"sp1_enable", "1"}}, "sp1_icon", {}, "Bloco sem parâmetro 'sp1_icon'"},
        {{{"sp1_enable", "1"}, {"sp1_icon", "0"}, {"sp1_max", "21.5.1"}},
         {},
         {},
         "Parâmetro 'sp1_max' não tem um valor float válido (21.5.1)!"},
        {{{"sch2_enable", "1"}, {"sch2_reg", "x"}},
         {},
         {},
         "Parâmetro 'sch2_reg' não tem um valor numérico válido (x)!"},
        {{{"alm3_sev", ""}}, {}, {}, "Parâmetro 'alm3_sev' não tem um valor inteiro válido ()!"},
        {{{"clima0_icon", "300"}}, {}, {}, "Parâmetro 'clima0_icon' não tem um valor inteiro válido (300)!"},
        {{}, "ctrl8_icon", {}, "Bloco sem parâmetro 'ctrl8_icon'"},
        {{}, "tipo_ventilador", {}, "Bloco sem parâmetro 'tipo_ventilador'"},
        {{}, {}, "INT_VAR1", "Bloco sem variável 'INT_VAR1'"},
        {{}, {}, "HUMIDITY", "Bloco sem variável 'HUMIDITY'"},
        // Only the first fault: a bad setpoint leaves the rest unread.
        {{{"sp1_enable", "x"}, {"alm1_sev", "y"}},
         {},
         {},
         "Parâmetro 'sp1_enable' não tem um valor booleano válido (x)!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        BlocoFalso* b = NovoBloco(c.valores, c.semPino);
        if (!c.remover.isEmpty()) {
            // Rebuild without that one parameter.
            auto* sem = new BlocoFalso(QStringLiteral("ZT"), 1);
            for (const QString& p : kPinos)
                sem->Variavel(p);
            for (int i = 1; i <= 12; ++i)
                sem->Variavel(QStringLiteral("INT_VAR%1").arg(i))
                    .Variavel(QStringLiteral("SETPOINT%1").arg(i));
            // Only the name under test is skipped; the case's own values follow, so that they
            // replace the defaults here too.
            for (const auto& [n, v] : zebt::ValoresPadrao())
                if (n != c.remover)
                    sem->ValorModulo(kZ, n, v);
            for (const auto& [n, v] : c.valores)
                sem->ValorModulo(kZ, n, v);
            // The first block was never added to a list, so it is released here before the pointer
            // is reused.
            delete b;
            b = sem;
        }
        ListaBlocosModulo blocos;
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        // A failed build adds no partial table to the caller's list.
        EXPECT_EQ(r.codigo, QStringList{"antes"});
        kit::ConferirUmErro(r.erros, c.mensagem, b->GetBloco());
    }
}

TEST(ZEBTLeitor, DisabledItemsNeedNothingAndOneBlockOnly) {
    // The filter below tests for "var1_" with the underscore, so that var10, var11 and var12 do
    // not count as variable 1 and lose their fields as well.
    auto* b = new BlocoFalso(QStringLiteral("ZT"), 1);
    for (const QString& p : kPinos)
        b->Variavel(p);
    // Variables 2 to 12 keep only their flags.
    for (const auto& [n, v] : zebt::ValoresPadrao())
        if (!n.startsWith("var") || n.startsWith("var1_") || n.endsWith("_enable"))
            b->ValorModulo(kZ, n, v);
    // Variable 1 is the only one enabled by default, so it needs its pin. The pins of the other
    // variables and of the setpoints stay absent, and the build must still pass.
    b->Variavel("INT_VAR1");
    ListaBlocosModulo um;
    um.Add(b);
    EXPECT_TRUE(Compilar(um).ok);

    // With three blocks there is still a single error, and it points at the second one, the first
    // block in excess.
    ListaBlocosModulo tres;
    BlocoFalso* segundo = nullptr;
    for (int i = 0; i < 3; ++i) {
        BlocoFalso* x = NovoBloco();
        if (i == 1)
            segundo = x;
        tres.Add(x);
    }
    const Compilado r = Compilar(tres);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, QStringList{"antes"});
    kit::ConferirUmErro(r.erros, "Não é possível adicionar mais que um bloco ZEB-TOUCH na lógica!",
                        segundo->GetBloco());
}

TEST(ZEBTCopia, TheCopyGoesIntoOBJAndItsFailureNeverFailsTheBuild) {
    // The folder starts empty, so a successful copy also shows that "OBJ" is created when needed.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    kit::GlobaisFalsos g;
    // The project folder is given with its closing slash.
    g.diretorioProjeto = pasta.path() + "/";
    // The second round uses another variable name, so a copy left over from the first would not
    // match.
    for (int build = 0; build < 2; ++build) {
        // Each build starts with its clean, which removes the copy the last one left.
        QFile::remove(pasta.filePath("OBJ/zebt.txt"));
        ListaBlocosModulo blocos;
        blocos.Add(NovoBloco({{"var1_name", build == 0 ? "Primeira" : "Segunda"}}));
        const Compilado r = Compilar(blocos, &g);
        ASSERT_TRUE(r.ok);
        QFile f(pasta.filePath("OBJ/zebt.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The copy holds the same lines as the returned code, in UTF-8, with a line feed after
        // each, the last included.
        EXPECT_EQ(f.readAll(), (r.codigo.join("\n") + "\n").toUtf8());
    }
    // A project folder that cannot hold "OBJ": the table still comes.
    QFile bloqueio(pasta.filePath("arquivo"));
    // An ordinary file stands where the project folder should be, so "OBJ" cannot be created below
    // it.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    g.diretorioProjeto = pasta.filePath("arquivo") + "/";
    ListaBlocosModulo blocos;
    blocos.Add(NovoBloco());
    EXPECT_TRUE(Compilar(blocos, &g).ok);
    // Without the globals there is no project folder to copy into, and the build succeeds all the
    // same.
    ListaBlocosModulo semGlobais;
    semGlobais.Add(NovoBloco());
    EXPECT_TRUE(Compilar(semGlobais, nullptr).ok);
}
