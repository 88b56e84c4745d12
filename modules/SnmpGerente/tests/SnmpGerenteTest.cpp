// The SNMP manager package: object identifiers and their encoding, identity and defaults, the checks of a
// block and the table, assembled by our compiler row by row.

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "AmostraTabela.h"
#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "ModuloSNMC.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "ProcessoProprio.h"
#include "SNMPObject.h"

using kit::BlocoFalso;

namespace {

const QString kS = QStringLiteral("snmc");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("SnmpGerente");
}

// A block "SNMC_<n>" as placed, with its variables.
BlocoFalso* Bloco(const QString& tipo, const QString& formato, int n, const QString& oid = "1.3.0",
                  const QString& community = "public") {
    // With a valid type, format and identifier this block passes the build's checks, so a test
    // only has to spoil or replace what it is about.
    auto* b = new BlocoFalso(QStringLiteral("SNMC"), n);
    b->Padrao(kS, "type", tipo).Padrao(kS, "format", formato);
    b->Variavel("STATE").Variavel(tipo == "write" ? "INT_VALUE" : "VALUE").Variavel("ERROR");
    b->ValorModulo(kS, "agent_ip", "3221225991") // 192.0.2.7
        .ValorModulo(kS, "agent_port", "161")
        .ValorModulo(kS, "object_id", oid)
        .ValorModulo(kS, "description", "d")
        .ValorModulo(kS, "community", community);
    return b;
}

using kit::Compilado;

Compilado Compilar(ListaBlocosModulo& blocos) {
    return Pacote().Compilar(blocos);
}

} // namespace

// Each text goes through Parse and, when valid, Encode; the expected lines are the arc count less
// one, the first two arcs joined, then the rest. "1.3.0" has three arcs, so 2, then 40 x 1 + 3 =
// 43, then 0.
TEST(SNMPObject, DottedTextsAndTheirEncoding) {
    struct Caso {
        QString texto;
        QStringList linhas; // empty: invalid
    };
    // "1638.15" gives the largest first word, 40 x 1638 + 15 = 65535, and one more is refused. The
    // other refusals are a lone arc, empty arcs, characters other than digits and dots, and arcs
    // above 65535.
    const std::vector<Caso> casos = {
        {"1.3.0", {".db 2", ".dw 43", ".dw 0"}},
        {"0.0", {".db 1", ".dw 0"}},
        {"1.3.6.1.4.1.65535", {".db 6", ".dw 43", ".dw 6", ".dw 1", ".dw 4", ".dw 1", ".dw 65535"}},
        {"2.39", {".db 1", ".dw 119"}},
        {"1637.15", {".db 1", ".dw 65495"}},
        {"1638.15", {".db 1", ".dw 65535"}},
        {"1638.16", {}}, // first word beyond 16 bits
        {"5", {}},       // one arc
        {"", {}},
        {"1..3", {}},
        {".1.3", {}},
        {"1.3.", {}},
        {"1.a", {}},
        {"1.70000", {}},
        {"1. 3", {}},
        {"-1.3", {}},
        {"1.3.65536", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        snmc::SNMPObject o;
        EXPECT_EQ(o.Parse(c.texto), !c.linhas.isEmpty());
        if (c.linhas.isEmpty()) {
            EXPECT_EQ(o.Count(), 0);
            continue;
        }
        QStringList linhas;
        o.Encode(linhas);
        EXPECT_EQ(linhas, c.linhas);
    }
}

// Set for the link of this test program that runs in a folder of its own.
constexpr char kPastaPropria[] = "DRAVIK_SNMC_PASTA_PROPRIA";

// The defaults are the package's own: a settings file beside the program is not read (a FIFO there
// would hold the placing of a block). The program's folder is the application's: this test program
// runs again through a link in a folder of its own, so the shared folder of the test programs
// never holds the file.
TEST(SnmpGerentePacote, InfoAndDefaults) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"snmc", "SNMP Client", 0x76, "1.01"}));

    teste::AplicacaoTeste();
    // This branch runs in the second process, told apart by the variable the first one sets.
    if (!qEnvironmentVariableIsEmpty(kPastaPropria)) {
        const QString ini = QCoreApplication::applicationDirPath() + "/DravikConfig.ini";
        QFile f(ini);
        // NewOnly makes the open fail if the file is already there, so the test can't overwrite
        // one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << ini.toStdString();
        f.write("[SnmpGerente]\nCommunityPadrao=leitura\nAgentePadrao=10.0.0.2\n");
        f.close();
        BlocoFalso b;
        Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
        EXPECT_EQ(b.escritas,
                  QStringList({"snmc.agent_ip=3232235876", "snmc.agent_port=161", "snmc.object_id=1.3.0",
                               "snmc.description=", "snmc.community=public"}));
        // Without this return the second process would go on to start a third.
        return;
    }
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString programa = pasta.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // A hard link, so that the program's folder is this one; a copy where the folders lie apart.
    if (::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
               QFile::encodeName(programa).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), programa));
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kPastaPropria), QStringLiteral("1"));
    const teste::Rodada r =
        teste::RodarDeNovo(programa, QStringLiteral("SnmpGerentePacote.InfoAndDefaults"), ambiente, 120000);
    // The output must report one passed test: a run whose filter matched no test would report 0
    // and fail here.
    EXPECT_TRUE(r.terminou && r.saida.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << r.saida.right(4000).toStdString();
}

// First one fault at a time in an otherwise sound block, then several faulty blocks in one build.
// In both, a block stops at its first fault and gives one error line.
TEST(SnmpGerenteTabela, EveryFaultyBlockIsReportedOnce) {
    struct Caso {
        const char* nome;
        std::function<void(BlocoFalso&)> mudar;
        QString erro;
    };
    // The version, port and address are one above their limits: 256, 65536 and 4294967296, which
    // is 2 to the 32nd. "Read" fails because the names are compared with case.
    const std::vector<Caso> casos = {
        {"type", [](BlocoFalso& b) { b.Padrao(kS, "type", "Read"); }, "Bloco com tipo inválido!"},
        {"format", [](BlocoFalso& b) { b.Padrao(kS, "format", "real"); }, "Bloco com formato inválido!"},
        {"version", [](BlocoFalso& b) { b.Padrao(kS, "version", "256"); },
         "Bloco com versão inválida! Use de 0 a 255."},
        {"ip beyond 32 bits", [](BlocoFalso& b) { b.ValorModulo(kS, "agent_ip", "4294967296"); },
         "Bloco com endereço IP do agente inválido"},
        {"port beyond 16 bits", [](BlocoFalso& b) { b.ValorModulo(kS, "agent_port", "65536"); },
         "Bloco com porta do agente inválida! Use de 0 a 65535."},
        {"one arc", [](BlocoFalso& b) { b.ValorModulo(kS, "object_id", "5"); }, "Objeto inválido"},
        {"arc beyond 16 bits", [](BlocoFalso& b) { b.ValorModulo(kS, "object_id", "1.3.70000"); },
         "Objeto inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaBlocosModulo blocos;
        BlocoFalso* b = Bloco("read", "int", 1);
        c.mudar(*b);
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        kit::ConferirUmErro(r.erros, c.erro, b->GetBloco());
    }
    // Missing values and variables, one block each, all reported in one build.
    ListaBlocosModulo blocos;
    std::vector<BlocoFalso*> b;
    const auto novo = [&](BlocoFalso* x) {
        blocos.Add(x);
        b.push_back(x);
        return x;
    };
    // Each of these three gets one check further than the one before: no type, then no format,
    // then no address.
    novo(new BlocoFalso);
    novo(new BlocoFalso)->Padrao(kS, "type", "read");
    auto* semIp = novo(new BlocoFalso);
    semIp->Padrao(kS, "type", "read").Padrao(kS, "format", "bit");
    // A write block with VALUE but no INT_VALUE. Its address and port are set because they are
    // checked before the variables.
    auto* escritaSoComValue = novo(new BlocoFalso);
    escritaSoComValue->Padrao(kS, "type", "write")
        .Padrao(kS, "format", "bit")
        .Variavel("STATE")
        .Variavel("VALUE");
    escritaSoComValue->ValorModulo(kS, "agent_ip", "1").ValorModulo(kS, "agent_port", "161");
    // Sound as well: another community is no fault, so the last two blocks add no error.
    auto* comOutraCommunity = novo(Bloco("read", "float", 5));
    comOutraCommunity->ValorModulo(kS, "community", "x");
    novo(Bloco("read", "float", 6)); // sound
    const Compilado r = Compilar(blocos);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.codigo.isEmpty());
    const QStringList esperados = {"Bloco sem tipo definido!", "Bloco sem formato definido!",
                                   "Bloco sem endereço IP do agente", "Bloco sem variável VALUE"};
    ASSERT_EQ(r.erros.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.erros[static_cast<std::size_t>(i)].texto, esperados[i]);
        EXPECT_EQ(r.erros[static_cast<std::size_t>(i)].bloco, b[static_cast<std::size_t>(i)]->GetBloco());
    }
}

// Checks the table twice: as text against the stored sample, then as the bytes the assembler makes
// of it. The five blocks mix directions, formats, versions, arc counts and communities.
TEST(SnmpGerenteTabela, GoldenTextRowsOf25Plus2nBytesCommunitiesExact) {
    ListaBlocosModulo blocos;
    blocos.Add(Bloco("read", "bit", 1, "1.3.0", "public"));
    blocos.Add(Bloco("write", "float", 2, "1.3.6.1.4.1.9999.1", "Public"));
    blocos.Add(Bloco("read", "int", 3, "0.0", "public"));
    BlocoFalso* semVersao = Bloco("write", "int", 4, "2.39.1", "it's\r\nx");
    semVersao->Padrao(kS, "version", "3");
    blocos.Add(semVersao);
    blocos.Add(Bloco("read", "float", 5, "1.3.0", ""));
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "snmc_table.src"));
    // "public" and "Public" are two communities; the third block shares the first one's.
    EXPECT_EQ(r.codigo.filter(QStringLiteral("snmc_community_")).size(), 5 + 4);

    const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
    ASSERT_TRUE(m.ok) << m.mensagens.join('\n').toStdString();
    // The row count opens the table as four bytes, the most significant first.
    EXPECT_EQ(kit::Hex({m.pmem.begin(), m.pmem.begin() + 4}), "00 00 00 05");
    // (version, arcs, type, format) of each row, in block order.
    const std::vector<std::tuple<int, int, int, int>> linhas = {
        {1, 3, 0, 0}, {1, 8, 1, 2}, {1, 2, 0, 1}, {3, 3, 1, 1}, {1, 3, 0, 2}};
    // Rows start after the count. At 25 + 2 x arcs bytes each, they take 31, 41, 29, 31 and 31
    // bytes and so start at 4, 35, 76, 105 and 136.
    std::size_t pos = 4;
    for (const auto& [versao, arcos, tipo, formato] : linhas) {
        SCOPED_TRACE(pos);
        // Byte 26 is the furthest one read in a row, so this guards the reads below.
        ASSERT_LT(pos + 26, m.pmem.size());
        EXPECT_EQ(m.pmem[pos], versao);
        EXPECT_EQ(m.pmem[pos + 1], 25 + 2 * arcos);
        EXPECT_EQ(m.pmem[pos + 2], tipo);
        EXPECT_EQ(m.pmem[pos + 3], formato);
        EXPECT_EQ(kit::Hex({m.pmem.begin() + static_cast<long>(pos) + 4,
                            m.pmem.begin() + static_cast<long>(pos) + 10}),
                  "C0 00 02 07 00 A1");
        // Four addresses of four bytes fill bytes 10 to 25, so the arc count less one sits at 26.
        EXPECT_EQ(m.pmem[pos + 26], arcos - 1);
        pos += static_cast<std::size_t>(25 + 2 * arcos);
    }
    // What follows the rows is each distinct community once, in order of first use and closed by a
    // zero byte; the empty one is a zero alone. The expected length is given because the text has
    // zeros inside: 7 + 7 + 8 + 1 = 23.
    const std::string strings(m.pmem.begin() + static_cast<long>(pos), m.pmem.end());
    EXPECT_EQ(strings, std::string("public\0Public\0it's\r\nx\0\0", 23));
}
