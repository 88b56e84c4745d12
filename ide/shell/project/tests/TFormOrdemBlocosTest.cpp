/*
 * Drives the block order dialog over a fake project of three diagrams and checks the tree it
 * builds, the moves it makes and what choosing a block shows. A test builds the project first and
 * then the dialog, which reads the diagrams as it is constructed and acts on tree selection and
 * button clicks. The results are read back from the diagrams themselves, from a recording editor
 * window on diagram A and from a window service that notes which components were opened. Later
 * tests change the project's state while the dialog is open, or make a diagram fail to load before
 * it opens.
 */
#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "BlocoProjetoExe.h"
#include "BlocosSemDesenho.h"
#include "DialogosRoteiro.h"
#include "OziCirculo.h"
#include "ServicoJanelas.h"
#include "TFormOrdemBlocos.h"
#include "Textos.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"

namespace {

// A diagram that can be put back to "not loaded" and made to fail its next load.
class DiagramaTeste : public Diagrama {
public:
    using Diagrama::Diagrama;
    // Counts calls, not successes: the counter goes up before the outcome is chosen, and a forced
    // failure returns without reaching the base class.
    bool Carregar() override {
        ++cargas;
        return falhar ? false : Diagrama::Carregar();
    }
    // Clears only the loaded flag and removes no blocks here, so the next user of the diagram has
    // to call Carregar again.
    void Descarregar() { SetCarregado(false); }
    bool falhar = false;
    int cargas = 0;
};

// The diagram's window as the dialog drives it.
struct JanelaFalsa : JanelaDocumento {
    QString titulo;
    std::vector<QRectF> areas;
    void SetTitulo(const QString& t) override { titulo = t; }
    void TrazerParaFrente() override {}
    void MostrarArea(const QRectF& r) override { areas.push_back(r); }
};

// Installs itself as the window service for its own lifetime and puts the earlier one back when
// destroyed. Instances must therefore end in the reverse order of their creation, as locals do.
struct JanelasFalsas : ServicoJanelas {
    std::vector<ComponenteProjeto*> abertos;
    ServicoJanelas* anterior;
    JanelasFalsas() { anterior = DefinirServicoJanelas(this); }
    ~JanelasFalsas() override { DefinirServicoJanelas(anterior); }
    void AbrirComponente(ComponenteProjeto* c) override { abertos.push_back(c); }
};

// An equipment project: diagram "A" with blocks PID (id 0, at 200,300), Soma (id 7) and Rampa
// (id 2); diagram "B" with one block; diagram "C" empty.
struct Projeto3 {
    GrupoFalso grupo;
    ProjetoFalso* projeto = grupo.Novo(Projeto::kProjetoExe, "Caldeira");
    // Borrowed pointers, taken before ownership moves to the project, as janelaA is before its
    // window moves to diagram A. They are usable only while the owner keeps the object.
    DiagramaTeste* d[3] = {};
    JanelaFalsa* janelaA = nullptr;

    Projeto3() {
        const char* nomes[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            auto u = std::make_unique<DiagramaTeste>(projeto, QString::fromLatin1(nomes[i]), QString());
            d[i] = u.get();
            EXPECT_TRUE(projeto->AddDiagrama(*projeto->Licenciar(Ato::NovoDiagrama), std::move(u), true));
        }
        Bloco(d[0], "Controle\\PID.bin", 0, QRectF(200, 300, 40, 40));
        Bloco(d[0], "Matematica/Soma.bin", 7, QRectF(10, 10, 40, 40));
        Bloco(d[0], "Rampa", 2, QRectF(400, 10, 40, 40));
        Bloco(d[1], "Controle\\Limite.v2.bin", 4, QRectF(0, 0, 10, 10));
        auto j = std::make_unique<JanelaFalsa>();
        janelaA = j.get();
        // Only diagram A gets an editor, so titles and shown areas can be observed for that
        // diagram alone.
        d[0]->SetEditor(std::move(j));
    }
    // Gives the block a drawing as well as an id: a circle with bounds r is added, grouped, and
    // the group is attached to the block. The dialog's choice of a block selects that group, so a
    // block without one could not be checked.
    static void Bloco(Diagrama* d, const char* caminho, int id, const QRectF& r) {
        BlocoProjetoExe* b = BlocosSemDesenho::Criar(*d, QString::fromLatin1(caminho), id);
        auto* c = d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar))
                      ->Adicionar(std::make_unique<OziCirculo>());
        c->SetLimites(r);
        BlocosSemDesenho::SetGrupo(*b,
                                   d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar))->Agrupar({c}));
    }
    // Reads the order from the diagram, independent of what the tree displays.
    std::vector<int> Ids(int diagrama) const {
        std::vector<int> r;
        for (int i = 0; i < d[diagrama]->GetNumBlocos(); ++i)
            r.push_back(d[diagrama]->GetBloco(i)->GetId());
        return r;
    }
};

// Flattens the tree to one list, with two leading spaces marking a block, so that one comparison
// checks nesting, order and text.
QStringList Textos(const QTreeWidget& vt) {
    QStringList r;
    for (int i = 0; i < vt.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* raiz = vt.topLevelItem(i);
        r << raiz->text(0);
        for (int j = 0; j < raiz->childCount(); ++j)
            r << QStringLiteral("  ") + raiz->child(j)->text(0);
    }
    return r;
}

TEST(TFormOrdemBlocos, TreeShowsEveryDiagramWithItsBlocksInOrder) {
    Projeto3 p;
    TFormOrdemBlocos f(nullptr, p.projeto);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Ordem de execução dos blocos"));
    // A row shows the position from 1, the last part of the path without its final suffix, and the
    // id plus 1. "Controle\Limite.v2.bin" with id 4 in first place gives "1 - Limite.v2 (5)"; both
    // slash directions separate folders, and "Rampa" needs no suffix.
    EXPECT_EQ(Textos(*f.vt), QStringList({"A", "  1 - PID (1)", "  2 - Soma (8)", "  3 - Rampa (3)", "B",
                                          "  1 - Limite.v2 (5)", "C"}));
    EXPECT_TRUE(f.vt->topLevelItem(0)->isExpanded());
    EXPECT_EQ(f.btCima->toolTip(), "Mover bloco para cima");
    EXPECT_EQ(f.btBaixo->toolTip(), "Mover bloco para baixo");
}

TEST(TFormOrdemBlocos, TheDialogIsWideEnoughForEveryName) {
    Projeto3 p;
    Projeto3::Bloco(p.d[1], "Controle\\ControladorDeTemperaturaDaCaldeiraPrincipal.bin", 9,
                    QRectF(0, 0, 10, 10));
    TFormOrdemBlocos f(nullptr, p.projeto);
    f.show();
    // Lets pending layout events run, since the widths measured below are settled only once the
    // dialog is shown.
    QCoreApplication::processEvents();
    const QTreeWidgetItem* longo = f.vt->topLevelItem(1)->child(1);
    const QRect linha = f.vt->visualItemRect(longo);
    const int texto = f.vt->fontMetrics().horizontalAdvance(longo->text(0));
    // The room for text is the viewport width less the row's indentation and the icon.
    EXPECT_GE(f.vt->viewport()->width() - linha.left() - f.vt->iconSize().width(), texto);
    EXPECT_GE(f.width(), 258);
}

TEST(TFormOrdemBlocos, MovesStayWithinTheDiagramAndTheSelectionFollowsTheBlock) {
    struct Passo {
        int raiz, filho; // filho -1: the diagram's node
        bool cima;
        std::vector<int> ids; // diagram A afterwards
        int selecionado;      // child of A selected afterwards, -1: the node chosen
        bool modificado;
    } passos[] = {
        {0, 0, true, {0, 7, 2}, -1, false},  // the first cannot go up
        {0, -1, true, {0, 7, 2}, -1, false}, // a diagram node does not move
        {0, 2, false, {0, 7, 2}, -1, false}, // the last cannot go down
        {1, 0, false, {0, 7, 2}, -1, false}, // alone in its diagram
        {0, 0, false, {7, 0, 2}, 1, true},   {0, 1, false, {7, 2, 0}, 2, true},
        {0, 2, true, {7, 0, 2}, 1, true},
    };
    // One dialog: each move starts from where the one before left the list.
    Projeto3 p;
    TFormOrdemBlocos f(nullptr, p.projeto);
    for (const Passo& s : passos) {
        // Resetting the flag and the recorded title makes each step show its own effect; a refused
        // move must leave both untouched.
        p.d[0]->SetModificado(false);
        p.janelaA->titulo.clear();
        QTreeWidgetItem* raiz = f.vt->topLevelItem(s.raiz);
        QTreeWidgetItem* no = s.filho < 0 ? raiz : raiz->child(s.filho);
        f.vt->setCurrentItem(no);
        (s.cima ? f.btCima : f.btBaixo)->click();
        EXPECT_EQ(p.Ids(0), s.ids) << s.raiz << "," << s.filho;
        EXPECT_EQ(p.d[0]->GetModificado(), s.modificado);
        EXPECT_EQ(p.janelaA->titulo, s.modificado ? "A*" : "");
        EXPECT_EQ(f.vt->currentItem(), s.selecionado < 0 ? no : f.vt->topLevelItem(0)->child(s.selecionado));
        // The texts follow the list.
        for (int i = 0; i < p.d[0]->GetNumBlocos(); ++i)
            EXPECT_TRUE(f.vt->topLevelItem(0)->child(i)->text(0).endsWith(
                QStringLiteral("(%1)").arg(p.d[0]->GetBloco(i)->GetId() + 1)));
    }
}

TEST(TFormOrdemBlocos, ChoosingABlockSelectsItAndShowsItInItsDiagram) {
    Projeto3 p;
    JanelasFalsas janelas;
    TFormOrdemBlocos f(nullptr, p.projeto);
    dgr::Desenho& desenho = *p.d[0]->MudarDesenho(*p.d[0]->GetProjeto()->Licenciar(Ato::Editar));
    // Block 1 is selected beforehand to prove that choosing block 0 replaces the selection instead
    // of adding to it.
    desenho.Selecionar(desenho.Alteravel(p.d[0]->GetBloco(1)->GetGrupo()));
    f.vt->setCurrentItem(f.vt->topLevelItem(0)->child(0));
    ASSERT_EQ(janelas.abertos.size(), 1u);
    EXPECT_EQ(janelas.abertos[0], p.d[0]);
    EXPECT_EQ(desenho.Selecionados(),
              std::vector<dgr::Controle*>{desenho.Alteravel(p.d[0]->GetBloco(0)->GetGrupo())});
    ASSERT_EQ(p.janelaA->areas.size(), 1u);
    // A 240 by 240 area centred on the block's top left corner: 200 - 120 = 80 and 300 - 120 =
    // 180.
    EXPECT_EQ(p.janelaA->areas[0], QRectF(80, 180, 240, 240));
    // A diagram's node opens nothing.
    f.vt->setCurrentItem(f.vt->topLevelItem(1));
    EXPECT_EQ(janelas.abertos.size(), 1u);
}

// The dialog is modal, yet a build chain reaches the project or a session starts on it while it is
// open: each move asks the gate again, is refused in its one box and leaves the order. A project
// removed meanwhile leaves nothing to move or show.
TEST(TFormOrdemBlocos, AMoveAsksTheGateAsItIsMade) {
    enum Mudanca { Compila, Depura, Some };
    struct Caso {
        const char* nome;
        Mudanca mudanca;
        std::vector<DialogosRoteiro::Caixa> caixas;
    };
    const QString verbo = QStringLiteral("alterar a ordem");
    const Caso casos[] = {
        {"a build of the project started",
         Compila,
         {{TipoDialogo::Erro, TextoF(textos::kAguardeCompilacaoAntes, {verbo})}}},
        {"a session on the project started",
         Depura,
         {{TipoDialogo::Erro, TextoF(textos::kDesconecteAntes, {verbo})}}},
        {"the project was removed", Some, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Projeto3 p;
        DialogosRoteiro dialogos;
        JanelasFalsas janelas;
        TFormOrdemBlocos f(nullptr, p.projeto);
        f.vt->setCurrentItem(f.vt->topLevelItem(0)->child(0));
        // Choosing the first row already opened diagram A; clearing the record leaves only what
        // the later choice opens.
        janelas.abertos.clear();
        EstadoGrupo& portao = p.grupo.GetEstado();
        if (c.mudanca == Compila)
            portao.IniciarCompilacao({p.projeto});
        if (c.mudanca == Depura)
            portao.SetDepurado(p.projeto);
        if (c.mudanca == Some)
            p.grupo.RemoverProjeto(p.projeto);
        f.btBaixo->click();
        EXPECT_EQ(dialogos.caixas, c.caixas);
        // The diagrams are read only while their project is still in the group.
        if (c.mudanca != Some) {
            EXPECT_EQ(p.Ids(0), (std::vector<int>{0, 7, 2}));
            EXPECT_FALSE(p.d[0]->GetModificado());
        }
        // The rows stay as they were even after the project is removed; mid(1, 2) skips the node
        // "A" and takes its first two blocks.
        EXPECT_EQ(Textos(*f.vt).mid(1, 2), QStringList({"  1 - PID (1)", "  2 - Soma (8)"}));
        // Choosing another block only shows it, in a project that is still there.
        f.vt->setCurrentItem(f.vt->topLevelItem(0)->child(2));
        EXPECT_EQ(janelas.abertos.size(), c.mudanca == Some ? 0u : 1u);
        // Both calls run in every case, ending whichever state was begun while the dialog and
        // project still exist.
        portao.TerminarCompilacao();
        portao.SetDepurado(nullptr);
    }
}

TEST(TFormOrdemBlocos, DiagramsAreLoadedWhenNeededAndAFailedLoadEndsTheList) {
    Projeto3 p;
    DialogosRoteiro dialogos;
    p.d[0]->Descarregar();
    p.d[1]->Descarregar();
    p.d[1]->falhar = true;
    TFormOrdemBlocos f(nullptr, p.projeto);
    EXPECT_EQ(p.d[0]->cargas, 2); // once when added, once here
    EXPECT_EQ(p.d[2]->cargas, 1); // never reached
    // The diagram that fails gets no node either, so only "A" remains although "C" could have been
    // listed.
    ASSERT_EQ(f.vt->topLevelItemCount(), 1);
    EXPECT_EQ(f.vt->topLevelItem(0)->text(0), "A");
}

} // namespace
