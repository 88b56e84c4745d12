// The trend log package through its exports: identity, defaults, the pre-build step, every check
// of the table and the table itself, assembled by our compiler.

#include <gtest/gtest.h>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DadosEnviados.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "ProjetoFalso.h"

using kit::BlocoFalso;
using kit::GlobaisFalsos;

namespace {

const QString kTL = QStringLiteral("tlog");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("TLOG");
}

// One log as the texts its block holds, so a case can give values that are no numbers. Arguments
// left out give file id 0 and 6 blocks. Null and empty differ: for the first three, null means
// that the value is not set at all.
struct Log {
    Log(QString f = "0", QString n = "6", QString i = {}, QString d = {})
        : fileId(std::move(f)), numBlocos(std::move(n)), incluiNome(std::move(i)), descricao(std::move(d)) {}
    QString fileId;
    QString numBlocos;  // null: the block has none
    QString incluiNome; // null: the library block has no "include_name"
    QString descricao;
};

// The storage of a shipped controller's logs: (5 - 1) x 100 blocks.
QStringList Lurin() {
    return kit::EquipamentoEnviadoDe(QStringLiteral("Lurin")).Lista(QStringLiteral("Trendlogs"));
}

// Blocks "TLOG_<n>" on a controller whose "Trendlogs" list is given (null: no list).
struct Projeto : kit::ProjetoFalso {
    // The library's "var" and the block's variable are both LOG, since a mismatch is an error of
    // its own, tested at the end of the checks. An empty storage list is not set on the block,
    // which is how a case stands for a controller that has none.
    Projeto(const std::vector<Log>& logs, const QStringList& trendlogs = Lurin()) {
        for (const Log& l : logs) {
            BlocoFalso& bloco = Novo(QStringLiteral("TLOG"));
            bloco.Padrao(kTL, "var", "LOG").Variavel("LOG");
            if (!l.incluiNome.isNull())
                bloco.Padrao(kTL, "include_name", l.incluiNome);
            if (!l.fileId.isNull())
                bloco.ValorModulo(kTL, "file_id", l.fileId);
            if (!l.numBlocos.isNull())
                bloco.ValorModulo(kTL, "num_blocks", l.numBlocos);
            bloco.ValorModulo(kTL, "description", l.descricao);
            if (!trendlogs.isEmpty())
                bloco.Lista("Trendlogs", trendlogs);
        }
    }
};

using kit::Compilado;

Compilado Compilar(Projeto& p) {
    return Pacote().Compilar(p.blocos);
}

} // namespace

TEST(TLOGPacote, InfoAndVersion) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"tlog", "Históricos", 0x2D6, "1.06"}));
    // The number above fixes the exact bits of the flags; the names here say which features they
    // are.
    EXPECT_EQ(Pacote().Info().flags, fmTemEditorPropriedades | fmTemInit | fmTemTabela | fmOcultaParams |
                                         fmUsaGlobais | fmTemPrecompile);
    EXPECT_EQ(Pacote().Exportacao<FnCreateMainEditor>(contrato_modulo::kCreateMainEditor)(nullptr, nullptr,
                                                                                          nullptr, nullptr),
              nullptr);
    // Asks which of these two optional exports the package has; the empty answer means neither.
    EXPECT_EQ(Pacote().Presentes({contrato_modulo::kCreateDebugForm, contrato_modulo::kBlockIsForced}),
              QStringList());
}

// The log takes the project's counter as its file id and leaves the counter one higher: 41 gives
// file id 41 and a counter of 42. The description is "Historico" when the library block has
// "include_name", even as "false", and empty when it has none.
TEST(TLOGPacote, DefaultsNumberTheLogsOfTheProject) {
    struct Caso {
        QString contador;   // the global before; null: absent
        QString incluiNome; // null: the library block has none
        QStringList escritasBloco;
        QStringList escritasGlobais;
    };
    // An absent counter is first created as 0 and then raised, hence two writes. One that is no
    // number counts as 0 and is simply replaced by 1.
    const std::vector<Caso> casos = {
        {{},
         {},
         {"tlog.file_id=0", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description="},
         {"tlog.current_file_id=0", "tlog.current_file_id=1"}},
        {"41",
         "true",
         {"tlog.file_id=41", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description=Historico"},
         {"tlog.current_file_id=42"}},
        {"7",
         "false",
         {"tlog.file_id=7", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description=Historico"},
         {"tlog.current_file_id=8"}},
        {"x",
         {},
         {"tlog.file_id=0", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description="},
         {"tlog.current_file_id=1"}},
    };
    auto escrever = Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contador.toStdString());
        GlobaisFalsos g;
        if (!c.contador.isNull())
            g.Global(kTL, "current_file_id", c.contador);
        BlocoFalso b;
        if (!c.incluiNome.isNull())
            b.Padrao(kTL, "include_name", c.incluiNome);
        escrever(&b, &g);
        EXPECT_EQ(b.escritas, c.escritasBloco);
        EXPECT_EQ(g.escritas, c.escritasGlobais);
    }
}

TEST(TLOGPacote, PrecompileSizesEachDataArray) {
    // Each array gets twice the block count. A block without a count is sized as if it had 12,
    // giving 24, which is not the 6 that the defaults write.
    Projeto p({{"0", "6"}, {"1", {}}, {"2", "abc"}, {"3", "100"}});
    // The step succeeds even though one block has no usable count, and the blocks after it are
    // still sized.
    EXPECT_TRUE(Pacote().Exportacao<FnPrecompile>(contrato_modulo::kPrecompile)(&p.blocos, nullptr));
    EXPECT_EQ(p.b[0]->escritas, QStringList({"array FILE_DATA2=12"}));
    EXPECT_EQ(p.b[1]->escritas, QStringList({"array FILE_DATA2=24"}));
    EXPECT_TRUE(p.b[2]->escritas.isEmpty()); // left to the table's check
    EXPECT_EQ(p.b[3]->escritas, QStringList({"array FILE_DATA2=200"}));
    ListaBlocosModulo nenhum;
    EXPECT_TRUE(Pacote().Exportacao<FnPrecompile>(contrato_modulo::kPrecompile)(&nenhum, nullptr));
}

// The capacity is (first number of the list - 1) x second number, shared by the logs of the
// controller. Lurin gives 400, Vesna 8 x 128 = 1024, and {"1", "100"} gives 0. Filling it exactly
// is allowed.
TEST(TLOGTabela, ChecksAndTheirMessages) {
    const QString espaco = "Históricos: espaço insuficiente para armazenamento dos históricos!";
    const QString duplicado = "Históricos: bloco com ID de arquivo duplicado!";
    const QString mesmo = "Históricos: bloco com o mesmo ID";
    struct Caso {
        const char* nome;
        std::vector<Log> logs;
        QStringList trendlogs;
        std::vector<std::pair<QString, int>> erros; // text, block index
    };
    const std::vector<Log> seis66(6, Log{"0", "66"});
    // Numbers the logs 0, 1, 2 and so on, so that a case about capacity does not also fail on
    // repeated ids.
    auto ids = [](std::vector<Log> v) {
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i].fileId = QString::number(i);
        return v;
    };
    // 6 x 66 + 6 = 402, just over the 400 of Lurin.
    std::vector<Log> sete = ids(seis66);
    sete.push_back({"6", "6"});
    std::vector<Log> dup = ids(std::vector<Log>(6, Log{}));
    // The ids become 0, 3, 2, 9, 3, 5. Index 3 moves to 9 because its own number would make it a
    // third holder of id 3.
    dup[1].fileId = dup[4].fileId = "3";
    dup[3].fileId = "9";
    // Capacity faults go on the first block. Of two equal ids, the earlier block gets the
    // "duplicado" line and the later one "mesmo ID". Capacity is checked first: 200 + 201 = 401
    // gives the space error alone, although both ids are 1. Range faults are reported for every
    // bad block, not just the first.
    const std::vector<Caso> casos = {
        {"396 of 400 pass", ids(seis66), Lurin(), {}},
        {"402 of 400 fail", sete, Lurin(), {{espaco, 0}}},
        {"exactly full passes", ids(std::vector<Log>(4, Log{"0", "100"})), Lurin(), {}},
        // The larger controllers: (9 - 1) x 128.
        {"exactly full on the larger storage",
         ids(std::vector<Log>(8, Log{"0", "128"})),
         kit::EquipamentoEnviadoDe(QStringLiteral("Vesna")).Lista(QStringLiteral("Trendlogs")),
         {}},
        {"capacity 0", {{"0", "2"}}, {"1", "100"}, {{espaco, 0}}},
        {"duplicate ids", dup, Lurin(), {{duplicado, 1}, {mesmo, 4}}},
        {"ids compare as numbers", {{"7"}, {"07"}}, Lurin(), {{duplicado, 0}, {mesmo, 1}}},
        {"capacity before duplicates", {{"1", "200"}, {"1", "201"}}, Lurin(), {{espaco, 0}}},
        {"file id out of range",
         {{"0"}, {"65536"}, {"x"}},
         Lurin(),
         {{"Históricos: ID de arquivo inválido (65536)! Use de 0 a 65535.", 1},
          {"Históricos: ID de arquivo inválido (x)! Use de 0 a 65535.", 2}}},
        {"block count out of range",
         {{"0", "256"}, {"1", "-1"}},
         Lurin(),
         {{"Históricos: número de blocos inválido (256)! Use de 0 a 255.", 0},
          {"Históricos: número de blocos inválido (-1)! Use de 0 a 255.", 1}}},
        {"no storage list",
         {{"0"}},
         {},
         {{"Históricos: o equipamento não informa o espaço de armazenamento dos "
           "históricos (lista \"Trendlogs\")!",
           0}}},
        {"storage list not numbers",
         {{"0"}},
         {"5", "cem"},
         {{"Históricos: o equipamento não informa o espaço de "
           "armazenamento dos históricos (lista \"Trendlogs\")!",
           0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Projeto p(c.logs, c.trendlogs);
        const Compilado r = Compilar(p);
        EXPECT_EQ(r.ok, c.erros.empty());
        // Stops here when the counts differ, because the loop below indexes both lists.
        ASSERT_EQ(r.erros.size(), c.erros.size());
        for (std::size_t i = 0; i < c.erros.size(); ++i) {
            EXPECT_EQ(r.erros[i].texto, c.erros[i].first);
            // Each error must point at its own block, so the right text on the wrong block fails
            // too.
            EXPECT_EQ(r.erros[i].bloco, p.b[c.erros[i].second]->GetBloco());
        }
    }
    // A block whose library names no variable it has.
    ListaBlocosModulo blocos;
    auto* b = new BlocoFalso(QStringLiteral("TLOG"), 1);
    blocos.Add(b);
    b->Padrao(kTL, "var", "OUTRA").Variavel("LOG").Lista("Trendlogs", Lurin());
    b->ValorModulo(kTL, "file_id", "0").ValorModulo(kTL, "num_blocks", "6");
    Compilado r;
    // Calls the export directly because this block list is built by hand, without Projeto, which
    // would give the block a matching variable.
    r.ok = Pacote().Exportacao<FnCompile>(contrato_modulo::kCompile)(&blocos, &r.codigo, &r.erros, nullptr);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.erros.size(), 1u);
    EXPECT_EQ(r.erros[0].texto, "Históricos: o bloco não tem a variável 'OUTRA'!");
}

// Covers the text of the table and the bytes it assembles to. The block counts add up to 114 of
// 400 and the ids differ, so no check gets in the way. Logs 1, 3 and 4 carry names.
TEST(TLOGTabela, GoldenTextAssembledWithItsRecords) {
    // Three logs, only the second carrying its name; a blank name and a hostile one after them.
    Projeto p({{"0", "6", {}, "Sala 1"},
               {"1", "6", "true", "Sala 1"},
               {"2", "100", "false", "x"},
               {"3", "2", "true", "   "},
               {"65535", "0", "true", "Sala 'B'\r\n//"}});
    const Compilado r = Compilar(p);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "tlog_table.src"));

    const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
    ASSERT_TRUE(m.ok) << m.mensagens.join('\n').toStdString();
    // Count (4), then per log 2 + 4 + 1 bytes and 4 more for a carried name, then the names.
    const std::size_t linhas = 4 + 5 * 7 + 3 * 4;
    // Checked first, since the ranges below would run past the end of a shorter table.
    ASSERT_GE(m.pmem.size(), linhas);
    EXPECT_EQ(kit::Hex({m.pmem.begin(), m.pmem.begin() + 4}), "00 00 00 05");
    EXPECT_EQ(kit::Hex({m.pmem.begin() + 4, m.pmem.begin() + 6}), "00 00"); // file id 0
    // The first record starts at byte 4: two bytes of file id, four of address, then the count at
    // byte 10.
    EXPECT_EQ(m.pmem[10], 6);                                               // its block count
    // The last log carries a name, so its record is 7 + 4 = 11 bytes long and starts 11 before the
    // names. 65535 is FF FF.
    EXPECT_EQ(kit::Hex({m.pmem.begin() + linhas - 11, m.pmem.begin() + linhas - 9}), "FF FF");
    const std::string nomes(m.pmem.begin() + linhas, m.pmem.end());
    // The length is given because the text has zeros inside: 7 bytes for "Sala 1", 1 for the blank
    // name, now empty, and 13 for the last, make 21. Quotes, line break and slashes must come
    // through as plain characters. "Sala 1" appears once, as log 0 does not carry its name.
    EXPECT_EQ(nomes, std::string("Sala 1\0\0Sala 'B'\r\n//\0", 21));
}

TEST(TLOGTabela, NoBlocksGiveAnEmptyTable) {
    // Even with no logs the heading of the string list is written, so it is passed as the one
    // extra line.
    Projeto p({});
    kit::ConferirTabelaVazia(Compilar(p), "tlog",
                             {"//----- String list ------------------------------------"});
}
