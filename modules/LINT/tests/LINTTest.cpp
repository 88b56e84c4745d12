// The linearization module: identity, numbering of new blocks, the page's order of points and
// the table, golden and assembled.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "AmostraTabela.h"
#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "CampoReal.h"
#include "GlobaisFalsos.h"
#include "ModuloLINT.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "PaginaLocal.h"
#include "TFrameLINTPropertyEditor.h"
#include "TformEdit.h"

using kit::BlocoFalso;

namespace {

// Makes a block that has an "OUT" variable, without which lint::Compilar refuses it. The tests
// pass the pointer to ListaBlocosModulo::Add and don't delete it themselves.
BlocoFalso* BlocoLinear(int id, const QString& valores) {
    auto* b = new BlocoFalso("LINEAR", id);
    b->Variavel("OUT").ValorModulo("lint", "values", valores);
    return b;
}

kit::TabelaMontada Compilar(ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
                            bool ok) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void. The code is assembled in either case.
    EXPECT_EQ(lint::Compilar(blocos, codigo, erros), ok);
    return kit::MontarTabela(codigo);
}

} // namespace

TEST(LINT, IdentityAndExports) {
    kit::PacoteModuloTeste p("LINT");
    ASSERT_TRUE(p.Carregado()) << p.Erro();
    EXPECT_EQ(p.Info(), (kit::InfoModulo{"lint", "Linearization", 0xD2, "1.02"}));
    // The package has no precompile step and nothing to show or force in debug, so these exports
    // must be absent rather than do nothing.
    EXPECT_EQ(p.Presentes({contrato_modulo::kPrecompile, contrato_modulo::kCreateDebugForm,
                           contrato_modulo::kBlockIsForced}),
              QStringList());
}

// New blocks are numbered 1, 2, 3 in a new project, and go on from the project's last number.
TEST(LINT, DefaultsNumberTheBlocks) {
    kit::GlobaisFalsos g;
    BlocoFalso a, b, c;
    lint::EscreverValoresPadrao(a, &g);
    lint::EscreverValoresPadrao(b, &g);
    lint::EscreverValoresPadrao(c, &g);
    // The number reaches the block twice, as the module's "id" and as the block parameter
    // TABLE_INDEX, and the two must be equal.
    EXPECT_EQ(a.escritas, QStringList({"lint.id=1", "lint.size=0", "lint.values=", "param TABLE_INDEX=1"}));
    EXPECT_EQ(c.escritas, QStringList({"lint.id=3", "lint.size=0", "lint.values=", "param TABLE_INDEX=3"}));
    // The counter is written back for each block, so the next one starts from it even when nothing
    // else was saved in between.
    EXPECT_EQ(g.escritas, QStringList({"lint.table_id=1", "lint.table_id=2", "lint.table_id=3"}));

    kit::GlobaisFalsos antigo;
    antigo.Global("lint", "table_id", "41");
    BlocoFalso d;
    lint::EscreverValoresPadrao(d, &antigo);
    EXPECT_EQ(d.ParamAtual("TABLE_INDEX"), "42");
    EXPECT_EQ(antigo.GlobalAtual("lint", "table_id"), "42");
}

// A project global that is no number: nothing is written, and nothing leaves the export.
TEST(LINT, MalformedCounterWritesNothing) {
    kit::GlobaisFalsos g;
    g.Global("lint", "table_id", "x7");
    BlocoFalso b;
    // The counter is read before anything is written, which is what keeps both lists below empty.
    EXPECT_THROW(lint::EscreverValoresPadrao(b, &g), std::exception);
    EXPECT_TRUE(b.escritas.isEmpty());
    EXPECT_TRUE(g.escritas.isEmpty());
    kit::PacoteModuloTeste p("LINT");
    // The same bad counter through the package's export: an exception that got out of this call
    // would fail the test.
    p.Funcao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, &g);
    EXPECT_TRUE(b.escritas.isEmpty());
}

TEST(LINT, TableGoldenAndAssembled) {
    ListaBlocosModulo blocos;
    blocos.Add(BlocoLinear(1, "0,0=0,0\r\n100,0=20,0\r\n"));
    blocos.Add(BlocoLinear(2, "-5,5=1,25\r\n"));
    QStringList codigo;
    ListaErrosModulo erros;
    const auto r = Compilar(blocos, codigo, erros, true);
    EXPECT_TRUE(kit::IgualAAmostra(codigo, "dois.src"));
    ASSERT_TRUE(r.ok) << r.mensagens.join('\n').toStdString();
    // Two rows of 8 bytes, then each table: a count and 8 bytes per point.
    ASSERT_EQ(r.pmem.size(), 2 * 8 + (4 + 2 * 8) + (4 + 8));
    // The first table, high byte first: count 2, then 0 and 0, then 100 (42 C8 00 00) and 20 (41
    // A0 00 00).
    EXPECT_EQ(kit::Hex({r.pmem.begin() + 16, r.pmem.begin() + 36}),
              "00 00 00 02 00 00 00 00 00 00 00 00 42 C8 00 00 41 A0 00 00");
    // The second table: count 1, then -5.5 (C0 B0 00 00) and 1.25 (3F A0 00 00).
    EXPECT_EQ(kit::Hex({r.pmem.begin() + 36, r.pmem.end()}), "00 00 00 01 C0 B0 00 00 3F A0 00 00");
}

// A block without points (never applied, or emptied) has a table of none.
TEST(LINT, BlockWithoutPointsHasAnEmptyTable) {
    ListaBlocosModulo blocos;
    blocos.Add(BlocoLinear(1, ""));
    // Unlike the first block, whose "values" is stored but empty, this one has no "values" at all.
    auto* nunca = new BlocoFalso("LINEAR", 2);
    nunca->Variavel("OUT");
    blocos.Add(nunca);
    QStringList codigo;
    ListaErrosModulo erros;
    const auto r = Compilar(blocos, codigo, erros, true);
    // Skips the 8 lines before the point tables: the export and the label, then an import and two
    // addresses for each of the two blocks.
    EXPECT_EQ(codigo.mid(8), QStringList({"__lint_table_0:", ".dd 0", "__lint_table_1:", ".dd 0"}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pmem.size(), 2u * 8 + 4 + 4);
}

// What would not assemble is refused on its block.
TEST(LINT, FaultsAreErrorsOnTheBlock) {
    struct Caso {
        QString valores;
        bool semOut;
        const char* mensagem;
    };
    // In turn: a number with an exponent, a line without "=", a stray quote after a valid number,
    // and a block whose points are fine but which has no OUT. The message quotes the faulty line
    // in full, not just the bad half.
    const Caso casos[] = {
        {"0,0=0,0\r\n1e5=2,0\r\n", false, "Linearization: ponto inválido na tabela do bloco: '1e5=2,0'"},
        {"10,0\r\n", false, "Linearization: ponto inválido na tabela do bloco: '10,0'"},
        {"1,0=2,0',0\r\n", false, "Linearization: ponto inválido na tabela do bloco: '1,0=2,0',0'"},
        {"1,0=2,0\r\n", true, "Linearization: variável 'OUT' não existe no bloco"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ListaBlocosModulo blocos;
        // A good block goes first, so the error must name the second one and not simply the head
        // of the list.
        blocos.Add(BlocoLinear(1, "0,0=0,0"));
        auto* ruim = new BlocoFalso("LINEAR", 2);
        ruim->ValorModulo("lint", "values", c.valores);
        if (!c.semOut)
            ruim->Variavel("OUT");
        blocos.Add(ruim);
        QStringList codigo;
        ListaErrosModulo erros;
        EXPECT_FALSE(lint::Compilar(blocos, codigo, erros));
        kit::ConferirUmErro(erros, QString::fromUtf8(c.mensagem), ruim->GetBloco());
    }
}

TEST(LINT, NewPointsGoInOrderOfIn) {
    const QStringList linhas = {"0,0=0,0", "100,0=20,0"};
    EXPECT_EQ(lint::PosicaoNovoPonto(linhas, "50,0"), 1);
    EXPECT_EQ(lint::PosicaoNovoPonto(linhas, "150,0"), 2);
    EXPECT_EQ(lint::PosicaoNovoPonto(linhas, "-1,0"), 0);
    // A point with an IN already in the list goes after it, so the existing point keeps its place.
    EXPECT_EQ(lint::PosicaoNovoPonto(linhas, "100,0"), 2);
    EXPECT_EQ(lint::PosicaoNovoPonto({}, "3,0"), 0);
}

TEST(LINT, PageAddsRemovesAndWritesThePoints) {
    teste::AplicacaoTeste();
    BlocoFalso b;
    b.ValorModulo("lint", "values", "0,0=0,0\r\n100,0=20,0\r\n");
    lint::TFrameLINTPropertyEditor pagina(&b, nullptr);
    EXPECT_EQ(pagina.Linhas(), QStringList({"0,0=0,0", "100,0=20,0"}));
    // Taken two at a time, IN then OUT: the first Add gets 50,0 and 5,0, the second 150,0 and
    // 30,0. One lands between the stored rows and the other at the end.
    QStringList pares = {"50,0", "5,0", "150,0", "30,0"};
    pagina.pedirPar = [&](QString& in, QString& out) {
        in = pares.takeFirst();
        out = pares.takeFirst();
        return true;
    };
    pagina.BitBtn1Click();
    pagina.BitBtn1Click();
    EXPECT_EQ(pagina.Linhas(), QStringList({"0,0=0,0", "50,0=5,0", "100,0=20,0", "150,0=30,0"}));
    pagina.pedirPar = [](QString&, QString&) { return false; }; // Cancel
    pagina.BitBtn1Click();
    pagina.BitBtn2Click(); // nothing selected
    // Neither the cancelled Add nor the Remove without a current row may change the four rows.
    EXPECT_EQ(pagina.Linhas().size(), 4);
    pagina.ListaValores->setCurrentItem(pagina.ListaValores->topLevelItem(0));
    pagina.BitBtn2Click();
    EXPECT_TRUE(pagina.Aplicar());
    // One write, made by Aplicar alone: adding and removing never touched the block. The deleted
    // 0,0 row is gone and the last row still ends in a line break.
    EXPECT_EQ(b.escritas, QStringList({"lint.values=50,0=5,0\r\n100,0=20,0\r\n150,0=30,0\r\n"}));
}

TEST(LINT, PairDialogGivesStoredTexts) {
    teste::AplicacaoTeste();
    lint::TformEdit d(nullptr);
    EXPECT_EQ(d.windowTitle(), "Values edit");
    EXPECT_EQ(d.TextoIN(), "0,0");
    // The field has one decimal place, so 12.34 comes back as "12,3", and a whole number still
    // shows its decimal: "-7,0".
    d.editIN->setValue(12.34);
    d.editOUT->setValue(-7);
    EXPECT_EQ(d.TextoIN(), "12,3");
    EXPECT_EQ(d.TextoOUT(), "-7,0");
    QPushButton* ok = nullptr;
    // The buttons have no object name, so OK is found by its text.
    for (auto* botao : d.findChildren<QPushButton*>())
        if (botao->text() == "OK")
            ok = botao;
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    // exec blocks until the dialog closes, so the click is queued beforehand and runs once the
    // dialog's event loop starts.
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
}

// The pair dialog in the locales a user runs the program in: a number typed with the locale's own
// separator, or with "," or "." whatever the locale, gives the stored text with ",".
TEST(LINT, PairDialogReadsTheLocalesSeparator) {
    teste::AplicacaoTeste();
    // "2.5" is the telling row: where "." separates groups, a plain field would read 25.
    // "1234567,5" checks that a long number comes back without group separators, and "40" that the
    // decimal is added.
    const struct {
        const char* digitado;
        bool comoNoLocal; // typed with the locale's separator in place of ","
        const char* guardado;
    } casos[] = {{"12,5", true, "12,5"}, {"-0,5", true, "-0,5"}, {"1234567,5", true, "1234567,5"},
                 {"40", true, "40,0"},   {"2.5", false, "2,5"},  {"2,5", false, "2,5"},
                 {"-3.5", false, "-3,5"}};
    for (const QString& nome : kit::LocalidadesTeste()) {
        kit::LocalidadeTeste local(nome);
        for (const auto& c : casos) {
            SCOPED_TRACE(nome.toStdString() + " " + c.digitado);
            const QString texto = QString::fromLatin1(c.digitado);
            const QString digitado = c.comoNoLocal ? kit::ComoDigitado(texto) : texto;
            // Each row gets a new dialog, created after the locale is set, so no earlier text or
            // locale carries over.
            lint::TformEdit d(nullptr);
            kit::Digitar(d.editIN, digitado);
            kit::Digitar(d.editOUT, digitado);
            EXPECT_EQ(d.TextoIN(), QString::fromLatin1(c.guardado));
            EXPECT_EQ(d.TextoOUT(), QString::fromLatin1(c.guardado));
        }
    }
}
