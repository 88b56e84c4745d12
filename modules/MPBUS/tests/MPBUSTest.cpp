// The MP-Bus package through its exports: identity, defaults, the checks of a block and the
// table, assembled by our compiler with its 18-byte records read back.

#include <gtest/gtest.h>

#include <functional>

#include <QFile>
#include <QTemporaryDir>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;

namespace {

// Module id the tests look values up by; it also prefixes the recorded writes, as in
// "mpb0.ADDRESS=1".
const QString kM = QStringLiteral("mpb0");
// Names given a variable in blocks built by Dispositivo, so a missing variable cannot be what
// stops a build there. The case that needs a missing pin builds its block by hand.
const QStringList kPinos = {
    "INT_SP",     "INT_FORCED",   "FEED_POS",    "INT_CMD",      "INT_TEST",     "INT_SWITCH", "TEMP",
    "RH",         "CO2",          "DEW",         "INT_STATUS",   "SP",           "VENT",       "INT_WARNING",
    "INT_WINDOW", "INT_HEATCOOL", "MODE",        "INT_SETPOINT", "INT_OVERRIDE", "INT_FLOW",   "INT_VNOM",
    "REL_POS",    "SENSOR",       "TEMPERATURE", "POSITION",     "SENSOR1",      "ANALOG_SP",  "VOL_FLOW",
    "GLYCOL",     "TOTAL_VOL",    "ERROR"};

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("MPBUS");
}

// A device block "<profile>_<n>" with every pin variable, its options as given.
BlocoFalso* Dispositivo(const QString& profile, const QString& endereco, int n,
                        std::vector<std::pair<QString, QString>> opcoes = {}) {
    // The block comes back as a raw pointer because the tests hand it straight to a
    // ListaBlocosModulo through Add.
    auto* b = new BlocoFalso(profile, n);
    // The profile is stored as a library default, while ADDRESS and the options are stored as
    // values of the instance, the two places a block's data comes from.
    b->Padrao(kM, "profile", profile).ValorModulo(kM, "ADDRESS", endereco);
    for (const QString& p : kPinos)
        b->Variavel(p);
    for (const auto& [nome, valor] : opcoes)
        b->ValorModulo(kM, nome, valor);
    return b;
}

using kit::Compilado;

// With `globais` left null the compile is given no project directory; the tests that care about
// the written copy pass their own GlobaisFalsos.
Compilado Compilar(ListaBlocosModulo& blocos, LeituraEscritaModuloGlobaisGenerica* globais = nullptr) {
    return Pacote().Compilar(blocos, globais);
}

} // namespace

TEST(MPBUSPacote, InfoAndDefaultsByProfile) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"mpb0", "MP-BUS", 0xF6, "1.02"}));

    // Expected writes by profile, in the order they must be made. Profiles are matched with case:
    // "rs" gets the address alone, while "RS" also gets its four READ options. Profiles without
    // options, and a block with no profile, still get ADDRESS=1.
    const std::vector<std::pair<QString, QStringList>> casos = {
        {"MP", {"mpb0.ADDRESS=1"}},
        {"FIRE", {"mpb0.ADDRESS=1"}},
        {"rs", {"mpb0.ADDRESS=1"}},
        {{}, {"mpb0.ADDRESS=1"}},
        {"EPIV", {"mpb0.ADDRESS=1", "mpb0.AD_CHOICE=0"}},
        {"RS", {"mpb0.ADDRESS=1", "mpb0.READ_T=1", "mpb0.READ_RH=1", "mpb0.READ_CO2=1", "mpb0.READ_DEW=1"}},
        {"ROU",
         {"mpb0.ADDRESS=1", "mpb0.READ_T=1", "mpb0.READ_RH=1", "mpb0.READ_CO2=1", "mpb0.READ_DEW=1",
          "mpb0.READ_SP=1", "mpb0.READ_VENT=1", "mpb0.WRITE_WARNING=1", "mpb0.WRITE_WINDOW=1",
          "mpb0.WRITE_HEATCOOL=1", "mpb0.READ_MODE=1"}},
        {"EPIV4",
         {"mpb0.ADDRESS=1", "mpb0.READ_POSITION=1", "mpb0.READ_SENSOR1=1", "mpb0.READ_ANALOGSP=1",
          "mpb0.READ_VOLFLOW=1", "mpb0.READ_GLYCOL=1", "mpb0.READ_TEMPERATURE=1", "mpb0.READ_TOTALVOL=1",
          "mpb0.WRITE_SETPOINT=1", "mpb0.WRITE_OVERRIDE=1"}},
    };
    for (const auto& [profile, escritas] : casos) {
        SCOPED_TRACE(profile.toStdString());
        BlocoFalso b;
        // The `{}` profile is a null QString, which stands for a block where the parameter was
        // never set; it is not the same as setting an empty profile.
        if (!profile.isNull())
            b.Padrao(kM, "profile", profile);
        Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
        // Compares the whole list, so an extra write, a missing one or a changed order fails the
        // case.
        EXPECT_EQ(b.escritas, escritas);
    }
}

TEST(MPBUSTabela, TheFirstFaultyBlockStopsTheBuild) {
    struct Caso {
        const char* nome;
        std::function<BlocoFalso*()> bloco;
        QString erro;
    };
    // One fault per case, with the exact line expected. The address cases sit just outside the
    // range 1 to 16 at both ends, plus a text that is no number. 258 is there because cutting it
    // to a byte gives 258 - 256 = 2, which would pass as a good address.
    const std::vector<Caso> casos = {
        {"no profile", [] { return new BlocoFalso; }, "Bloco sem profile definido!"},
        {"no address",
         [] {
             auto* b = new BlocoFalso;
             b->Padrao(kM, "profile", "MP");
             return b;
         },
         "Bloco sem ADDRESS definido!"},
        {"unknown profile", [] { return Dispositivo("rs", "1", 1); }, "Profile desconhecido"},
        {"address 258 not cut to 2", [] { return Dispositivo("MP", "258", 1); },
         "MP-BUS: endereço '258' inválido! Use de 1 a 16."},
        {"address 0", [] { return Dispositivo("MP", "0", 1); },
         "MP-BUS: endereço '0' inválido! Use de 1 a 16."},
        {"address 17", [] { return Dispositivo("MP", "17", 1); },
         "MP-BUS: endereço '17' inválido! Use de 1 a 16."},
        {"address no number", [] { return Dispositivo("MP", "abc", 1); },
         "MP-BUS: endereço 'abc' inválido! Use de 1 a 16."},
        {"a pin without its variable",
         [] {
             // Built by hand with INT_SP and ERROR but without FEED_POS, so the variable named in
             // the message must be the one that is absent and not the first pin of the profile.
             auto* b = new BlocoFalso(QStringLiteral("X"), 1);
             b->Padrao(kM, "profile", "MPL")
                 .ValorModulo(kM, "ADDRESS", "1")
                 .Variavel("INT_SP")
                 .Variavel("ERROR");
             return b;
         },
         "MP-BUS: variável 'FEED_POS' não existe no bloco!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaBlocosModulo blocos;
        BlocoFalso* b = c.bloco();
        blocos.Add(b);
        // This block has no profile, so examining it would add "Bloco sem profile definido!"
        // beside the error expected from the first block.
        blocos.Add(new BlocoFalso); // never examined
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        // The error has to be tied to the faulty block itself, which is why the pointer was kept
        // before it went into the list.
        kit::ConferirUmErro(r.erros, c.erro, b->GetBloco());
    }
}

TEST(MPBUSTabela, GoldenTextAssembledInEighteenByteRecords) {
    ListaBlocosModulo blocos;
    // Blocks go in with addresses 3, 5, 2, 16, 1, 2, 5, so the order of the table can come only
    // from sorting. Addresses 2 and 5 appear twice to show how points of different blocks at one
    // address are placed.
    blocos.Add(
        Dispositivo("RS", "3", 1, {{"READ_T", "1"}, {"READ_RH", "1"}, {"READ_CO2", "1"}, {"READ_DEW", "1"}}));
    blocos.Add(Dispositivo("MP", "5", 2));
    blocos.Add(Dispositivo(
        "ROU", "2", 3,
        {{"READ_T", "1"}, {"READ_RH", "0"}, {"READ_SP", "1"}, {"WRITE_WINDOW", "1"}, {"READ_MODE", "true"}}));
    // 16 is the highest address accepted.
    blocos.Add(Dispositivo("EPIV", "16", 4, {{"AD_CHOICE", "4"}}));
    blocos.Add(Dispositivo("EPIV4", "1", 5,
                           {{"WRITE_SETPOINT", "1"}, {"READ_TOTALVOL", "1"}, {"READ_GLYCOL", "1"}}));
    blocos.Add(Dispositivo("FIRE", "2", 6));
    blocos.Add(Dispositivo("MPL", "5", 7));

    QTemporaryDir pasta;
    kit::GlobaisFalsos g;
    // The directory is expected to end in a slash. The temporary folder starts empty, so OBJ has
    // to be created during the compile for the copy checked below to exist.
    g.diretorioProjeto = pasta.path() + "/";
    const Compilado r = Compilar(blocos, &g);
    // Stops here on failure, since the checks that follow read the generated code.
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "mpb0_table.src"));
    EXPECT_TRUE(QFile::exists(pasta.path() + "/OBJ/mpbus.src"));

    // Assembling the text checks the real byte layout, which comparing the source with the sample
    // cannot do.
    const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
    ASSERT_TRUE(m.ok) << m.mensagens.join('\n').toStdString();
    // Groups 0, 1, 2 hold 19, 4 and 4 points.
    ASSERT_EQ(m.pmem.size(), 12u + 18u * 27u);
    // The header is three 32-bit counts, high byte first: 0x13 is 19, then 4 and 4. Together they
    // give the 27 records in the size checked above, 12 + 18 * 27 = 498 bytes.
    EXPECT_EQ(kit::Hex({m.pmem.begin(), m.pmem.begin() + 12}), "00 00 00 13 00 00 00 04 00 00 00 04");
    // (address, command, index, scale bytes, type, format) of group 0 in order: by address, then
    // index, blocks keeping their order.
    const std::vector<std::tuple<int, int, int, const char*, int, int>> grupo0 = {
        {1, 110, 10, "3C 23 D7 0A", 7, 1}, {2, 14, 0, "00 00 00 00", 1, 0},
        {2, 28, 0, "00 00 00 00", 1, 0},   {2, 111, 11, "3F 80 00 00", 1, 0},
        {2, 111, 14, "3C 23 D7 0A", 7, 1}, {3, 111, 11, "3F 80 00 00", 1, 0},
        {3, 111, 14, "3C 23 D7 0A", 7, 1}, {3, 111, 16, "3C 23 D7 0A", 7, 1},
        {3, 111, 17, "3F 80 00 00", 7, 1}, {3, 111, 33, "3C 23 D7 0A", 7, 2},
        {5, 37, 0, "3C 23 D7 0A", 7, 1},   {5, 14, 0, "00 00 00 00", 1, 0},
        {5, 41, 0, "3C 23 D7 0A", 7, 1},   {5, 37, 0, "3C 23 D7 0A", 7, 1},
        {5, 41, 0, "3C 23 D7 0A", 7, 1},   {16, 37, 0, "3C 23 D7 0A", 7, 1},
        {16, 14, 0, "3F 80 00 00", 1, 0},  {16, 57, 0, "3C 23 D7 0A", 7, 1},
        {16, 41, 0, "3C 23 D7 0A", 7, 1}};
    // Two rows show the sorting rule. At address 2 the index 0 points come before 11 and 14, and
    // at address 5 all indexes are 0, so the points of block 2 stay ahead of those of block 7.
    for (std::size_t i = 0; i < grupo0.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [endereco, comando, indice, escala, tipo, formato] = grupo0[i];
        // Records start right after the 12-byte header: record 0 at byte 12, record 1 at 30,
        // record 18 at 336.
        const auto r0 = m.pmem.begin() + 12 + static_cast<long>(18 * i);
        EXPECT_EQ(r0[0], endereco);
        EXPECT_EQ(r0[1], comando);
        // The index takes two bytes, high byte first, so 33 is stored as 0 and 33.
        EXPECT_EQ(r0[2] * 256 + r0[3], indice);
        EXPECT_EQ(kit::Hex({r0 + 4, r0 + 8}), escala);
        // Type and format are the last two bytes of the 18. Bytes 8 to 15 are not compared in this
        // loop; the text they come from is covered by the sample comparison.
        EXPECT_EQ(r0[16], tipo);
        EXPECT_EQ(r0[17], formato);
    }
}

TEST(MPBUSTabela, NothingBoundGivesTheHeaderAloneAndACopyThatCannotBeWrittenFailsNothing) {
    ListaBlocosModulo blocos;
    // No option is given, so this profile adds no point at all, and an empty table must still
    // compile.
    blocos.Add(Dispositivo("EPIV4", "4", 1));
    kit::GlobaisFalsos g;
    // A folder that cannot be created under /proc makes writing the copy fail, yet the compile
    // must still succeed and return its code.
    g.diretorioProjeto = "/proc/nao/existe/";
    const Compilado r = Compilar(blocos, &g);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.codigo, QStringList({".export label __module_mpb0_table", "__module_mpb0_table:", ".dd 0",
                                     ".dd 0", ".dd 0"}));
    // Three zero counts of four bytes each, with no record after them.
    EXPECT_EQ(kit::Hex(kit::MontarTabela(r.codigo).pmem), "00 00 00 00 00 00 00 00 00 00 00 00");
}
