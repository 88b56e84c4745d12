/*
 * Checks the build messages panel against a fake group: messages go into the group's list, and the
 * rows that turn up in the panel's model are compared. The fixture installs the panel as the
 * current message output, so AddMensagem brings rows into it without a direct call. Nesting is
 * driven by hand with DescerNivel, SubirNivel and VoltarParaRaiz. A double click is imitated by
 * setting the tree's current index and calling DuploClique; its effects are read from a recording
 * diagram and from the fake group's linhasMostradas.
 */
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "TFrameStatusCompilacao.h"

namespace {

// Records each position MostrarErro receives, so a test can tell which double clicks reached the
// document, and in what order.
class DiagramaMarcado : public Diagrama {
public:
    using Diagrama::Diagrama;
    void MostrarErro(int p) override { mostrados.push_back(p); }
    std::vector<int> mostrados;
};

struct Painel : ::testing::Test {
    Painel() {
        anterior = DefinirSaidaMensagens(&f);
        f.SetMensagens(&g.mensagens);
        f.SetGrupo(&g);
    }
    // Runs before the members are destroyed, so the message output no longer points at f when f
    // goes.
    ~Painel() override { DefinirSaidaMensagens(anterior); }
    // Follows child row numbers from the invisible root: {1, 0} is the first child of the second
    // top-level row. A missing row gives null, which the rest of the path keeps.
    QStandardItem* Linha(std::initializer_list<int> caminho) {
        QStandardItem* it = f.Modelo()->invisibleRootItem();
        for (int i : caminho)
            it = it ? it->child(i) : nullptr;
        return it;
    }
    GrupoFalso g;
    // Declared after g and so destroyed before it: the panel holds plain pointers to the group and
    // its list.
    TFrameStatusCompilacao f;
    SaidaMensagens* anterior = nullptr;
};

TEST_F(Painel, BuildStepsNestUnderTheirHeadingsAndTheNextBuildStartsAtTheTop) {
    auto& m = g.mensagens;
    m.AddMensagem(tmTitulo, QStringLiteral("Compilando 'A'"));
    // Takes the last row of the current level as the new parent, so it must come after the heading
    // has been added.
    f.DescerNivel();
    m.AddMensagem(tmSucesso, QStringLiteral("ok A"));
    f.SubirNivel();
    m.AddMensagem(tmTitulo, QStringLiteral("Compilando 'B'"));
    f.DescerNivel();
    m.AddMensagem(tmErroLinker, QStringLiteral("falta"));
    // Drops the parent at any depth, so "depois" lands as the third top-level row although the
    // level under 'B' was not left step by step.
    f.VoltarParaRaiz();
    m.AddMensagem(tmInformacao, QStringLiteral("depois"));
    ASSERT_EQ(f.Modelo()->rowCount(), 3);
    EXPECT_TRUE(Linha({0, 0})->text().endsWith("ok A"));
    EXPECT_TRUE(Linha({1, 0})->text().startsWith("[ERRO LINKER] "));
    EXPECT_TRUE(Linha({2})->text().endsWith("depois"));
    // Each row keeps its message: depth-first order is the list's order.
    EXPECT_EQ(TFrameStatusCompilacao::IndiceDaLinha(Linha({0})), 0);
    EXPECT_EQ(TFrameStatusCompilacao::IndiceDaLinha(Linha({0, 0})), 1);
    // "falta" is row 0 of its parent but the fourth message added, after the two headings and "ok
    // A", so its index is 3.
    EXPECT_EQ(TFrameStatusCompilacao::IndiceDaLinha(Linha({1, 0})), 3);
    EXPECT_EQ(TFrameStatusCompilacao::IndiceDaLinha(Linha({2})), 4);
    EXPECT_TRUE(Linha({0})->font().bold());
    EXPECT_FALSE(Linha({0, 0})->font().bold());
    EXPECT_EQ(Linha({1, 0})->foreground().color(), QColor(Qt::red));
    EXPECT_NE(Linha({2})->foreground().color(), QColor(Qt::red));
    // Climbing above the top stays at the top.
    f.SubirNivel();
    f.SubirNivel();
    m.AddMensagem(tmInformacao, QStringLiteral("topo"));
    EXPECT_EQ(f.Modelo()->rowCount(), 4);
}

TEST_F(Painel, DoubleClickGoesToTheErrorPlaceByKind) {
    ProjetoFalso* exe = g.Novo(Projeto::kProjetoExe, "E");
    ProjetoFalso* bloco = g.Novo(Projeto::kProjetoBloco, "B");
    DiagramaMarcado d(exe, QStringLiteral("D"), QString());
    auto& m = g.mensagens;
    m.AddMensagem(tmErroGrafico, QStringLiteral("bloco solto"), 2, &d, nullptr);
    m.AddMensagem(tmErroCompilador, QStringLiteral("linha"), 17, nullptr, bloco);
    m.AddMensagem(tmErroCompilador, QStringLiteral("linha exe"), 5, &d, exe);
    m.AddMensagem(tmErroLinker, QStringLiteral("linker"), -1, &d, exe);
    m.AddMensagem(tmErroGrafico, QStringLiteral("sem documento"), 1, nullptr, nullptr);
    for (int r = 0; r < 5; ++r) {
        // DuploClique works on the tree's current index, so making the row current stands for the
        // click.
        f.vt->setCurrentIndex(f.Modelo()->index(r, 0));
        f.DuploClique();
    }
    // Row 0 gives 2 as a graphic error, and row 2 gives 5 as a compiler error of an equipment
    // project. Row 3 is a linker error, which has no place to go to, and row 4 has no document.
    EXPECT_EQ(d.mostrados, (std::vector<int>{2, 5}));
    ASSERT_EQ(g.linhasMostradas.size(), 1u);
    EXPECT_EQ(g.linhasMostradas[0], std::make_pair(static_cast<Projeto*>(bloco), 17));
}

TEST_F(Painel, RowsOfARemovedDocumentOrProjectStayReadableAndDoubleClickDoesNothing) {
    ProjetoFalso* exe = g.Novo(Projeto::kProjetoExe, "E");
    ProjetoFalso* bloco = g.Novo(Projeto::kProjetoBloco, "B");
    auto marcado = std::make_unique<DiagramaMarcado>(exe, QStringLiteral("D"), QString());
    DiagramaMarcado* d = marcado.get();
    ASSERT_TRUE(exe->AddDiagrama(*exe->Licenciar(Ato::NovoDiagrama), std::move(marcado), true));
    auto& m = g.mensagens;
    m.AddMensagem(tmErroGrafico, QStringLiteral("bloco solto"), 0, d, nullptr);
    m.AddMensagem(tmErroCompilador, QStringLiteral("linha exe"), 3, d, exe);
    m.AddMensagem(tmErroCompilador, QStringLiteral("linha bloco"), 7, nullptr, bloco);
    exe->RemoverDiagrama(*exe->Licenciar(Ato::Remover), d);
    g.RemoverProjeto(bloco);
    for (int r = 0; r < 3; ++r) {
        f.vt->setCurrentIndex(f.Modelo()->index(r, 0));
        f.DuploClique();
        EXPECT_FALSE(f.Modelo()->item(r)->text().isEmpty());
    }
    EXPECT_TRUE(g.linhasMostradas.empty());
    EXPECT_EQ(m.GetMensagem(0).componente, nullptr);
    // Message 1 lost its diagram but still has its project, so the double click got as far as the
    // missing component and stopped there.
    EXPECT_EQ(m.GetMensagem(1).projeto, exe);
    EXPECT_EQ(m.GetMensagem(2).projeto, nullptr);
    // The whole project goes: its compiler rows let go of it as well.
    g.RemoverProjeto(exe);
    EXPECT_EQ(m.GetMensagem(1).projeto, nullptr);
    f.vt->setCurrentIndex(f.Modelo()->index(1, 0));
    // Nothing is asserted afterwards: the call only has to return without touching the destroyed
    // project.
    f.DuploClique();
}

TEST_F(Painel, ClearingRemovesRowsAndMessagesSoNoRowShowsAnotherMessage) {
    auto& m = g.mensagens;
    m.AddMensagem(tmErro, QStringLiteral("velha"));
    m.AddMensagem(tmErro, QStringLiteral("velha 2"));
    f.LimparMensagens();
    EXPECT_EQ(f.Modelo()->rowCount(), 0);
    EXPECT_EQ(m.Quantidade(), 0);
    m.AddMensagem(tmErro, QStringLiteral("nova"));
    ASSERT_EQ(f.Modelo()->rowCount(), 1);
    EXPECT_TRUE(f.Modelo()->item(0)->text().endsWith("nova"));
    // The new message takes index 0 again, the number the row of "velha" carried. Had that row
    // stayed, it would now point at "nova".
    EXPECT_EQ(TFrameStatusCompilacao::IndiceDaLinha(f.Modelo()->item(0)), 0);
    // Not while a build appends to the list.
    g.GetEstado().IniciarCompilacaoTodos();
    // The group refuses Ato::Limpar in this state, so LimparMensagens returns before touching rows
    // or messages.
    f.LimparMensagens();
    EXPECT_EQ(m.Quantidade(), 1);
}

// A list given to the panel shows what it holds already (what a group's open reported before
// the panel showed it), in place of the rows of the list before.
TEST_F(Painel, AListGivenToThePanelShowsWhatItHoldsAlready) {
    g.mensagens.AddMensagem(tmErro, QStringLiteral("da lista anterior"));
    // Not yet given to the panel: AddLinha compares list pointers and ignores its messages until
    // SetMensagens.
    ListaMensagens aberta;
    aberta.AddMensagem(tmErro, QStringLiteral("bloco completado"));
    aberta.AddMensagem(tmInformacao, QStringLiteral("nome recusado"));
    ASSERT_EQ(f.Modelo()->rowCount(), 1) << "another list's messages are not shown";
    f.SetMensagens(&aberta);
    ASSERT_EQ(f.Modelo()->rowCount(), 2);
    EXPECT_TRUE(Linha({0})->text().endsWith("bloco completado"));
    EXPECT_TRUE(Linha({1})->text().endsWith("nome recusado"));
    EXPECT_EQ(TFrameStatusCompilacao::IndiceDaLinha(Linha({1})), 1);
    // The rows are removed before the null list is looked at, so null empties the panel.
    f.SetMensagens(nullptr);
    EXPECT_EQ(f.Modelo()->rowCount(), 0);
}

// With no list set, DuploClique returns before it reads the current row.
TEST(PainelSemGrupo, IsEmptyAndDoubleClickDoesNothing) {
    TFrameStatusCompilacao f;
    f.DuploClique();
    EXPECT_EQ(f.Modelo()->rowCount(), 0);
}

} // namespace
