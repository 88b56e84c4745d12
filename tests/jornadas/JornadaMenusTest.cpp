// Every menu entry and every toolbar button of the main window does what it is there for: a table of
// (entry, what must appear or change), run on the sample group as a user clicks them.

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <set>

#include <QMenuBar>
#include <QToolBar>

#include "Acoes.h"
#include "Comandos.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ListaMensagens.h"
#include "Projeto.h"
#include "TFormDiagramaBase.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "Textos.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;

// The fixture for both tests here. Answers to modal windows are queued before the click that opens
// them and run while that click is still being handled. They leave what they saw in `vistas` and
// `abertos`, which the checks read once the click has returned.
class Menus : public Jornada {
protected:
    // `abrirUrl` is static and outlives the test, while the function the test puts there holds
    // this fixture's `this`. Without putting the old one back, a later call would write into a
    // destroyed object.
    ~Menus() override { TMainForm::abrirUrl = abrirAnterior_; }

    // The next file dialog: the path put into its name field (as a paste puts it: no completion
    // list opens over the dialog), then Enter.
    void ResponderNome(const QString& caminho) {
        // The path is captured by copy because the answer runs after this method has returned,
        // when the caller's string may be gone.
        Responder(QString(), [caminho](QWidget* m) {
            auto* nome = m->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // An ASSERT inside the callback leaves the callback alone, not the test. It keeps the
            // lines below from using a null field.
            ASSERT_TRUE(nome) << m->metaObject()->className();
            nome->setFocus();
            nome->setText(caminho);
            QTest::keyClick(nome, Qt::Key_Return);
        });
    }

    // The first project of the group whose type is kProjetoExe, or null when there is no group or
    // no such project. Callers must test the result.
    Projeto* Exe() const {
        const GrupoJanela* g = janela()->GetGrupo();
        for (int i = 0; g && i < g->GetNumProjetos(); ++i)
            if (g->GetProjeto(i)->GetTipo() == Projeto::kProjetoExe)
                return g->GetProjeto(i);
        return nullptr;
    }
    // Opens a node as the user does, by its text. The tree is expanded and scrolled first because
    // a node inside a closed branch, or out of view, has no place in the viewport to click on.
    void AbrirNaArvore(const QString& texto) {
        QTreeView* v = janela()->fProjetos->vtProjetos;
        v->expandAll();
        const QAbstractItemModel* m = v->model();
        // A std::function rather than a plain lambda, because the search calls itself by name for
        // each nested level.
        std::function<QModelIndex(const QModelIndex&)> procurar = [&](const QModelIndex& pai) {
            for (int i = 0; i < m->rowCount(pai); ++i) {
                const QModelIndex f = m->index(i, 0, pai);
                // The whole text must match, and a node is tested before its children. With two
                // nodes of the same text, the one higher in the tree is taken.
                if (f.data().toString() == texto)
                    return f;
                if (const QModelIndex r = procurar(f); r.isValid())
                    return r;
            }
            return QModelIndex();
        };
        const QModelIndex i = procurar({});
        ASSERT_TRUE(i.isValid()) << texto.toStdString();
        v->scrollTo(i);
        // A double click is a press and release, then the second press; the first press on a node
        // already selected would start renaming it.
        v->selectionModel()->clear();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        QCoreApplication::processEvents();
    }
    // The next `vezes` modal windows must be of that class; each is closed as "Cancelar" closes it.
    void Espera(const char* classe, int vezes = 1) {
        // One answer is queued per window, so `Espera("QPrintPreviewDialog", 3)` serves three
        // previews in a row. `classe` is kept as a bare pointer until then, so callers pass string
        // literals.
        for (int i = 0; i < vezes; ++i)
            Responder(QString(), [this, classe](QWidget* m) {
                // Our dialogs are told by their caption, Qt's by their class.
                vistas << QString::fromLatin1(m->metaObject()->className());
                // Either match is enough: "QFileDialog" is found by the class name, "Opções" by
                // the caption.
                EXPECT_TRUE(vistas.back() == QString::fromLatin1(classe) ||
                            m->windowTitle() == QString::fromUtf8(classe))
                    << vistas.back().toStdString() << " " << m->windowTitle().toStdString();
                // The cast is unchecked, so this answer is for windows derived from QDialog.
                // Rejecting the dialog lets the click that opened it return.
                static_cast<QDialog*>(m)->reject();
            });
    }

    // Class names of the dialogs met since the last clearing. `abriu` counts them and then empties
    // the list, so each row that expects dialogs must find it empty at its start.
    QStringList vistas;
    std::vector<QUrl> abertos;
    // Read when the fixture is built, before a test replaces the function, so it holds what the
    // destructor must put back.
    std::function<bool(const QUrl&)> abrirAnterior_ = TMainForm::abrirUrl;
};

// One row of the table: `fazer` runs first, then `conferir`, once each. `entrada` serves just to
// name the row in failure messages.
struct Linha {
    const char* entrada;
    std::function<void()> fazer;    // the click, with the answers it needs
    std::function<bool()> conferir; // what must have appeared or changed
};

// The rows share one window and one group and run from top to bottom, so their order matters.
// Vertical, for example, opens the second document that Horizontal and Cascata also need, and both
// rows that add a diagram count from the same starting number.
TEST_F(Menus, EveryEntryAndButtonDoesWhatItIsFor) {
    TMainForm& w = IniciarNaAmostra();
    // The machine has no program that shows a manual: the opened file is recorded.
    TMainForm::abrirUrl = [this](const QUrl& u) {
        // Gathers the address instead of starting a program. The Manuais row later compares the
        // number gathered with the number of entries.
        abertos.push_back(u);
        return true;
    };
    Projeto* exe = Exe();
    ASSERT_TRUE(exe);
    AbrirNaArvore(QStringLiteral("Temperatura"));
    Diagrama* t = exe->GetDiagramaPorNome(QStringLiteral("Temperatura"));
    ASSERT_TRUE(t && t->GetEditor());
    auto* jt = dynamic_cast<TFormDiagramaBase*>(t->GetEditor());
    const QString png1 = trabalho + QStringLiteral("/t.png"), png2 = trabalho + QStringLiteral("/v.png");
    // Typed without its extension: the dialog gives the format's.
    const QString semExtensao = trabalho + QStringLiteral("/v");
    // Counts taken before any row runs. Later rows compare with them plus what earlier rows have
    // added, so a new row that adds or removes a diagram or block shifts the sums below it.
    const int diagramas = exe->GetNumDiagramas();
    const int blocos = t->GetNumBlocos();
    // Builds a click for the table instead of performing it. The path is captured by copy, since
    // the row runs long after this call has ended.
    auto menus = [&](const QStringList& c) {
        return [this, c] { EXPECT_TRUE(Clicar(c)) << c.join(" > ").toStdString(); };
    };
    auto botao = [&](const char* b) { return [this, b] { EXPECT_TRUE(Botao(QString::fromUtf8(b))) << b; }; };
    // Checks the number of dialogs alone, because the answer queued by `Espera` has already
    // compared the class or caption. It clears `vistas` even on failure, so one bad row does not
    // upset the count of the next.
    auto abriu = [&](const char* /*classe*/, int vezes = 1) {
        return [this, vezes] {
            const bool ok = Respondido() && vistas.size() == vezes;
            vistas.clear();
            return ok;
        };
    };
    // Joins a preparation and a click into one step. Both functions are held by copy, as the
    // temporaries passed in are gone when the row runs.
    auto depois = [&](std::function<void()> antes, std::function<void()> clique) {
        return [antes, clique] {
            antes();
            clique();
        };
    };
    // The answers are queued before the click because a modal dialog holds the click until it is
    // closed; queued afterwards, they would come too late.
    auto esperar = [&](const char* classe, int vezes, std::function<void()> clique) {
        return depois([this, classe, vezes] { Espera(classe, vezes); }, clique);
    };
    // All rows are built before the first one runs, so numbers written in them must foresee
    // earlier rows. The print button expects `diagramas + 1` previews, because the Novo diagrama
    // menu row has added one by then.
    const Linha linhas[] = {
        // Arquivo
        {"Arquivo > Novo", esperar("Novo", 1, menus({"Arquivo", "Novo"})), abriu("Novo")},
        {"Arquivo > Abrir", esperar("QFileDialog", 1, menus({"Arquivo", "Abrir"})), abriu("QFileDialog")},
        {"Arquivo > Salvar (after an edit)",
         [&] {
             // The arrow key below needs an active window with the focus, which a dialog closed by
             // an earlier row may have taken away.
             w.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
             // Starts with nothing selected, so the key press acts on what the click below picks
             // and on nothing left over from before.
             t->DesselecionarTudo();
             dgr::VistaDesenho* v = jt->Vista();
             const QRectF r = t->GetBloco(0)->GetGrupo()->Limites();
             v->ensureVisible(r);
             // The centre is turned into view coordinates after `ensureVisible`, not before,
             // because scrolling changes where the block stands in the viewport.
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->ParaVista(r.center()));
             Tecla(Qt::Key_Right, Qt::ControlModifier);
             // Proves that there is something to save. Without an edit, the row's check would hold
             // even if Salvar did nothing.
             EXPECT_TRUE(t->GetModificado());
             EXPECT_TRUE(Clicar({"Arquivo", "Salvar"}));
         },
         [&] { return !t->GetModificado() && !w.GetGrupo()->GetModificado(); }},
        {"Arquivo > Imprimir tudo",
         esperar("QPrintPreviewDialog", diagramas, menus({"Arquivo", "Imprimir tudo"})),
         abriu("QPrintPreviewDialog", diagramas)},
        {"Arquivo > Exportar diagrama como imagem > PNG",
         [&] {
             // One menu choice brings up two file dialogs, so both names are queued ahead of it.
             // The second is typed as "v", and the check looks for "v.png".
             ResponderNome(png1);
             ResponderNome(semExtensao);
             EXPECT_TRUE(Clicar({"Arquivo", "Exportar diagrama como imagem", "PNG"}));
         },
         [&] { return Respondido() && !QImage(png1).isNull() && !QImage(png2).isNull(); }},
        {"Arquivo > Opções", esperar("Opções", 1, menus({"Arquivo", "Opções"})), abriu("Opções")},
        // Projeto
        {"Projeto > Opções", esperar("Opções do Equipamento", 1, menus({"Projeto", "Opções"})),
         abriu("Opções do Equipamento")},
        {"Projeto > Ordem de execução",
         esperar("Ordem de execução dos blocos", 1, menus({"Projeto", "Ordem de execução"})),
         abriu("Ordem de execução dos blocos")},
        {"Projeto > Novo diagrama", menus({"Projeto", "Novo diagrama"}),
         [&] { return exe->GetNumDiagramas() == diagramas + 1; }},
        {"Projeto > Compilar", menus({"Projeto", "Compilar"}),
         [&] {
             // Waits for the window and the group both to report the end. A build that never
             // started would pass that wait at once, so at least one message is required as well.
             return Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000) &&
                    w.GetGrupo()->GetMensagens()->Quantidade() > 0;
         }},
        // Without a session these four are disabled, as their buttons are.
        {"Projeto > Rodar, Pausar, Passo, Parar", [] {},
         [&] {
             for (const char* e : {"Rodar", "Pausar", "Passo", "Parar"}) {
                 // `Menu` is tested for null, so an entry that has vanished fails the row just as
                 // an enabled one does.
                 QAction* a = Menu({QStringLiteral("Projeto"), QString::fromUtf8(e)});
                 if (!a || a->isEnabled())
                     return false;
             }
             return vistas.isEmpty();
         }},
        // Visualizar
        {"Visualizar > Projetos", depois([&] { w.dpProjeto->close(); }, menus({"Visualizar", "Projetos"})),
         [&] { return w.dpProjeto->isVisible(); }},
        {"Visualizar > Biblioteca",
         depois([&] { w.dpBiblioteca->close(); }, menus({"Visualizar", "Biblioteca"})),
         [&] { return w.dpBiblioteca->isVisible(); }},
        {"Visualizar > Compilação",
         depois([&] { w.dpCompilacao->close(); }, menus({"Visualizar", "Compilação"})),
         [&] { return w.dpCompilacao->isVisible(); }},
        {"Visualizar > Mostrar Abas (off)",
         depois([&] { w.miMostrarAbas->setChecked(true); }, menus({"Visualizar", "Mostrar Abas"})),
         [&] { return w.MDI->viewMode() == QMdiArea::SubWindowView && w.miVertical->isEnabled(); }},
        {"Visualizar > Vertical",
         depois([&] { AbrirNaArvore(QStringLiteral("Ventilacao")); }, menus({"Visualizar", "Vertical"})),
         [&] {
             // Side by side: the same top edge and different left edges. Two windows are enough to
             // tell, and the row's own preparation has opened the second.
             const QList<QMdiSubWindow*> j = w.MDI->subWindowList();
             return j.size() >= 2 && j[0]->y() == j[1]->y() && j[0]->x() != j[1]->x();
         }},
        {"Visualizar > Horizontal", menus({"Visualizar", "Horizontal"}),
         [&] {
             // The mirror of the row above: the windows share the left edge and differ in their
             // top.
             const QList<QMdiSubWindow*> j = w.MDI->subWindowList();
             return j.size() >= 2 && j[0]->x() == j[1]->x() && j[0]->y() != j[1]->y();
         }},
        {"Visualizar > Cascata", menus({"Visualizar", "Cascata"}),
         [&] {
             const QList<QMdiSubWindow*> j = w.MDI->subWindowList();
             return j.size() >= 2 && j[0]->pos() != j[1]->pos();
         }},
        {"Visualizar > Mostrar Abas (on)", menus({"Visualizar", "Mostrar Abas"}),
         [&] { return w.MDI->viewMode() == QMdiArea::TabbedView && !w.miVertical->isEnabled(); }},
        // Manuais: every entry opens its file of the folder "Manuais".
        {"Manuais > every entry",
         [&] {
             for (QAction* a : w.MenuManuais()->actions())
                 if (!a->isSeparator())
                     a->trigger();
         },
         [&] {
             // Separators are left out, as they are when triggering, so the two counts can be
             // compared. An empty menu fails instead of passing with 0 equal to 0.
             int entradas = 0;
             for (QAction* a : w.MenuManuais()->actions())
                 entradas += !a->isSeparator();
             bool dentro = entradas > 0 && static_cast<int>(abertos.size()) == entradas;
             // Each address must be a local file that exists and lie under a folder "Manuais", in
             // capitals or not.
             for (const QUrl& u : abertos)
                 dentro = dentro && QFileInfo(u.toLocalFile()).isFile() &&
                          u.toLocalFile().contains(QStringLiteral("/Manuais/"), Qt::CaseInsensitive);
             return dentro;
         }},
        {"Linguagem (disabled)", [] {},
         [&] { return Menu({"Linguagem"}) && !Menu({"Linguagem"})->isEnabled(); }},
        // The bar's buttons.
        {"button Novo", esperar("Novo", 1, botao("Novo")), abriu("Novo")},
        {"button Carregar", esperar("QFileDialog", 1, botao("Carregar")), abriu("QFileDialog")},
        {"button Opções do projeto", esperar("Opções do Equipamento", 1, botao("Opções do projeto")),
         abriu("Opções do Equipamento")},
        {"button Imprimir tudo", esperar("QPrintPreviewDialog", diagramas + 1, botao("Imprimir tudo")),
         abriu("QPrintPreviewDialog", diagramas + 1)},
        {"button Exportar diagrama", botao("Exportar diagrama"),
         [&] {
             // The button opens a list of formats. Its visibility is read first and the list then
             // hidden, since an open popup would take the clicks of the next rows.
             QMenu* formatos = w.Botao(TMainForm::cmExportarDiagrama)->menu();
             const bool visivel = formatos->isVisible();
             formatos->hide();
             return visivel;
         }},
        {"button Ordem de execução", esperar("Ordem de execução dos blocos", 1, botao("Ordem de execução")),
         abriu("Ordem de execução dos blocos")},
        {"button Arrastar", botao("Arrastar"), [&] { return w.Botao(TMainForm::cmArrastar)->isChecked(); }},
        {"button Arrastar again", botao("Arrastar"),
         [&] { return !w.Botao(TMainForm::cmArrastar)->isChecked(); }},
        {"button Selecionar tudo",
         depois(
             [&] {
                 // The user brings the diagram forward by its tab.
                 bool achou = false;
                 // The window area is searched for each of its tab bars. Once the tab is found,
                 // `achou` keeps the inner loop from running again, so one click is made.
                 for (QTabBar* abas : w.MDI->findChildren<QTabBar*>())
                     for (int i = 0; i < abas->count() && !achou; ++i)
                         if (abas->tabText(i).startsWith(QStringLiteral("Temperatura"))) {
                             QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
                             achou = true;
                         }
                 EXPECT_TRUE(achou);
             },
             botao("Selecionar tudo")),
         [&] { return t->GetDesenho()->NumSelecionados() > 0 && t->GetBloco(0)->GetGrupo()->Selecionado(); }},
        {"buttons Copiar, Colar",
         [&] {
             // Selects exactly one block, so that copy and paste add exactly one: with 5 blocks at
             // the start, 6 remain.
             t->DesselecionarTudo();
             t->Selecionar(t->GetBloco(0)->GetGrupo());
             EXPECT_TRUE(Botao(QStringLiteral("Copiar")));
             EXPECT_TRUE(Botao(QStringLiteral("Colar")));
         },
         [&] { return t->GetNumBlocos() == blocos + 1; }},
        {"buttons Recortar, Colar",
         [&] {
             // Cutting takes one block away and pasting brings one back, so the count stays where
             // the copy row left it: from 6 to 5 and again to 6. That is why the check is still
             // `blocos + 1`.
             t->DesselecionarTudo();
             t->Selecionar(t->GetBloco(0)->GetGrupo());
             EXPECT_TRUE(Botao(QStringLiteral("Recortar")));
             EXPECT_TRUE(Botao(QStringLiteral("Colar")));
         },
         [&] { return t->GetNumBlocos() == blocos + 1; }},
        {"button Novo diagrama", botao("Novo diagrama"),
         [&] { return exe->GetNumDiagramas() == diagramas + 2; }},
        {"button Novo código (never enabled)", [] {},
         [&] { return !w.Botao(TMainForm::cmNovoCodigo)->isEnabled(); }},
        {"item Conector", botao("Conector"), [&] { return w.GetItemInsercao() == 1; }},
        {"item Label", botao("Label"), [&] { return w.GetItemInsercao() == 2; }},
        {"item Grupo", botao("Grupo"), [&] { return w.GetItemInsercao() == 3; }},
        {"item Texto", botao("Texto"), [&] { return w.GetItemInsercao() == 5; }},
        {"button Compilar", botao("Compilar"),
         [&] {
             // Waiting for the end also keeps the rows that follow from acting on a group that is
             // still building.
             return Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000);
         }},
        {"button Salvar", botao("Salvar"),
         [&] { return !w.GetGrupo()->GetModificado() && !t->GetModificado(); }},
    };
    // Failures inside the loop are EXPECTs, so one bad row is reported under its name and the rest
    // still run. Events left over are handled before the next row begins.
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.entrada);
        w.activateWindow(); // as the desktop does once a dialog closes
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        l.fazer();
        EXPECT_TRUE(l.conferir()) << l.entrada;
        QCoreApplication::processEvents();
    }
    // Arquivo > Sair: the window closes, nothing left unsaved to ask about.
    EXPECT_TRUE(Clicar({"Arquivo", "Sair"}));
    // The window is gone from here on, so `w`, and the project and diagram reached through it,
    // must not be used below this line.
    EXPECT_EQ(janela(), nullptr);
}

// The refusals as the user reads them, written out by hand for each state of the sample (its
// equipment project built or debugged): a command missing here runs in that state. `doAlvo`: only
// on the equipment project's own nodes and documents (or on none, unless `semAlvo` is false); else
// on every target.
#define AGUARDE(verbo) "Aguarde o fim da compilação ou cancele-a antes de " verbo "."
// Adjacent string literals are joined by the compiler, so the argument must itself be a literal:
// `DESCONECTE("remover")` becomes "Desconecte o equipamento antes de remover."
#define DESCONECTE(verbo) "Desconecte o equipamento antes de " verbo "."
// `semAlvo` counts just when `doAlvo` is true. A row with `doAlvo` false applies whatever the
// target is.
struct RecusaEsperada {
    const char* id;
    const char* texto;
    bool doAlvo;
    bool semAlvo = true;
};
// Ids are compared whole with those of the command table. If two rows with one id both applied,
// the later one would win, because `conferir` overwrites the text as it goes.
const RecusaEsperada kCompilando[] = {
    {"novo", "Aguarde o fim da compilação ou cancele-a antes de fechar o projeto.", false},
    {"carregar", AGUARDE("carregar outro projeto"), false},
    {"salvarComo", AGUARDE("salvar como"), false},
    {"opcoesProjeto", AGUARDE("alterar as opções"), true},
    {"recortar", AGUARDE("alterar"), true},
    {"colar", AGUARDE("alterar"), true},
    {"novoDiagrama", AGUARDE("adicionar"), true},
    {"ordemExecucao", AGUARDE("alterar a ordem"), true},
    {"conectar", AGUARDE("conectar"), false},
    {"iniciarDebug", AGUARDE("conectar"), false},
    {"arvore.novoProjeto", AGUARDE("adicionar"), false},
    {"arvore.importarProjeto", AGUARDE("adicionar"), false},
    {"arvore.renomear", AGUARDE("renomear"), true},
    {"arvore.downloadTodos", AGUARDE("fazer o download"), false},
    {"arvore.compilarTodos", AGUARDE("compilar"), false},
    {"arvore.limparTodos", AGUARDE("limpar"), false},
    {"arvore.removerProjeto", AGUARDE("remover"), false},
    {"arvore.download", AGUARDE("fazer o download"), false},
    {"arvore.compilar", AGUARDE("compilar"), false},
    {"arvore.instalar", AGUARDE("instalar"), false},
    {"arvore.limpar", AGUARDE("limpar"), false},
    {"arvore.opcoes", AGUARDE("alterar as opções"), true},
    {"arvore.novoDiagrama", AGUARDE("adicionar"), true},
    {"arvore.importarDiagrama", AGUARDE("adicionar"), true},
    {"arvore.duplicar", AGUARDE("adicionar"), true},
    {"arvore.removerDiagrama", AGUARDE("remover"), true},
    {"arvore.removerCodigo", AGUARDE("remover"), true},
    {"arvore.novoModulo", AGUARDE("alterar"), true},
    {"arvore.removerModulo", AGUARDE("alterar"), true},
};
// A command without a row here is still checked for being enabled, but it is not triggered, since
// it would really run.
const RecusaEsperada kDepurando[] = {
    {"novo", "Não é possível criar novo projeto enquanto um equipamento estiver em modo de debug.", false},
    {"carregar", DESCONECTE("carregar outro projeto"), false},
    {"opcoesProjeto", "Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.",
     false},
    {"recortar", DESCONECTE("alterar"), true},
    {"colar", DESCONECTE("alterar"), true},
    {"novoDiagrama", "Não é possível adicionar diagrama. Há um equipamento em modo de debug no momento.",
     false},
    {"arvore.novoProjeto",
     "Não é possível criar novo projeto enquanto um equipamento estiver em modo de debug.", false},
    {"arvore.removerProjeto", DESCONECTE("remover"), true},
    {"arvore.opcoes", "Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.",
     false},
    {"arvore.novoDiagrama",
     "Não é possível adicionar diagrama. Há um equipamento em modo de debug no momento.", false},
    {"arvore.importarDiagrama",
     "Não é possível adicionar diagrama. Há um equipamento em modo de debug no momento.", false},
    {"arvore.duplicar", "Não é possível adicionar diagrama. Há um equipamento em modo de debug no momento.",
     false},
    {"arvore.removerDiagrama", DESCONECTE("remover"), true},
    {"arvore.removerCodigo", DESCONECTE("remover"), true},
    {"arvore.novoModulo", DESCONECTE("alterar"), true},
    {"arvore.removerModulo", DESCONECTE("alterar"), true},
    // The controller runs the order and shows the names it was given; the group's own name is free.
    {"ordemExecucao", DESCONECTE("alterar a ordem"), true, false},
    {"arvore.renomear", DESCONECTE("renomear"), true, false},
};
// Commands the ribbon and the menu bar offer disabled, by state: those with nothing to act on.
const std::set<std::string> kSempreDesabilitados = {"novoCodigo", "arvore.novoCodigo",
                                                    "arvore.importarCodigo", "arvore.mostrarCodigoNaPasta"};
// Applied to the ribbon and the menu bar in the idle and building states; for the tree's own menus
// `conferir` does not consult it.
const std::set<std::string> kSemSessao = {"rodar", "pausar", "passo", "resetar", "desconectar"};
// Connected to a stopped program.
const std::set<std::string> kNaSessao = {"conectar", "iniciarDebug", "pausar"};

// Every control of the window is made from the command table; in each state of the group every
// control is enabled as its row says, and a command its row refuses in that state says why in the
// one box and changes nothing. Generated from the table: a command added later needs no new row.
TEST_F(Menus, EveryControlFollowsTheCommandTableInEachState) {
    TMainForm& w = IniciarNaAmostra();
    GrupoJanela* g = w.GetGrupo();
    Projeto* exe = Exe();
    ASSERT_TRUE(exe);
    // The `doAlvo` rows are judged against `exe`, so the test begins with that project as the
    // active one.
    ASSERT_EQ(g->GetProjetoAtivo(), exe);
    TFrameProjetos* arvore = w.fProjetos;
    arvore->vtProjetos->expandAll();

    // No control of the ribbon, the menu bar or the tree bypasses the table.
    std::set<const QAction*> portas;
    // Commands are told apart by address. That works because each port's `def` points into the
    // table itself, and it is why the loop over `TabelaComandos()` must take references, not
    // copies.
    std::set<const DefComando*> linhas;
    for (const auto& p : w.Comandos().Portas()) {
        portas.insert(p.acao.data());
        linhas.insert(p.def);
    }
    QList<QAction*> controles;
    // Goes down into submenus, except where the entry that opens one is itself in the table: such
    // an entry counts as a control and its contents are not visited from there.
    std::function<void(QMenu*)> doMenu = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu() && !portas.count(a))
                doMenu(a->menu());
            else
                controles << a;
        }
    };
    for (QToolBar* b : w.faixa->findChildren<QToolBar*>())
        for (QAction* a : b->actions()) {
            controles << a;
            if (a->menu())
                doMenu(a->menu());
        }
    // The Manuais menu is left out, as its entries are covered by the other test. A top entry
    // without a menu is passed over.
    for (QAction* a : w.menuBar()->actions())
        if (a->menu() && a->menu() != w.MenuManuais())
            doMenu(a->menu());
    // Kept as QObject pointers so that an action's `parent()` can be looked up directly. Further
    // down, this is what separates the tree's ports from those of the ribbon and the menu bar.
    const std::set<const QObject*> menusArvore = {arvore->pmGrupo,    arvore->pmProjeto, arvore->pmDiagramas,
                                                  arvore->pmDiagrama, arvore->pmCodigos, arvore->pmCodigo,
                                                  arvore->pmModulos,  arvore->pmModulo,  arvore->pmConfig};
    for (const QObject* m : menusArvore)
        doMenu(const_cast<QMenu*>(static_cast<const QMenu*>(m)));
    for (const QAction* a : controles)
        EXPECT_TRUE(portas.count(a)) << "a control outside the table: " << a->text().toStdString();
    // The opposite direction to the check above: that one finds controls missing from the table,
    // this one finds table rows that no control uses.
    for (const DefComando& c : TabelaComandos())
        EXPECT_TRUE(linhas.count(&c)) << "a command with no control: " << c.id;

    // Every node of the tree, for the tree's menus: each acts on the node it was opened on.
    QList<QModelIndex> nos;
    // The index is passed by value on purpose. The recursion appends to `nos`, and a reference to
    // its last element could dangle when the list grows.
    std::function<void(QModelIndex)> juntar = [&](QModelIndex pai) {
        const QAbstractItemModel* m = arvore->vtProjetos->model();
        for (int i = 0; i < m->rowCount(pai); ++i) {
            nos << m->index(i, 0, pai);
            juntar(nos.back());
        }
    };
    juntar({});
    // Guards the loops below, which would pass without checking anything if the tree were empty.
    ASSERT_GT(nos.size(), 10);

    EstadoGrupo& e = g->GetEstado();
    // A state of the group with what is expected in it. `entrar` puts the group there and `sair`
    // must undo it fully, because the next state starts from what it leaves.
    struct Estado {
        const char* nome;
        std::vector<RecusaEsperada> recusas;
        std::set<std::string> desabilitados;
        std::function<void()> entrar, sair;
    };
    // The states are set directly, without a real build or session, so they hold still while each
    // control is tried.
    const Estado estados[] = {
        {"idle", {}, kSemSessao, [] {}, [] {}},
        {"building",
         {std::begin(kCompilando), std::end(kCompilando)},
         kSemSessao,
         [&] { e.IniciarCompilacao({exe}); },
         [&] { e.TerminarCompilacao(); }},
        // As the group reports a session that has started and ended.
        {"debugging",
         {std::begin(kDepurando), std::end(kDepurando)},
         kNaSessao,
         [&] {
             // Both the group's state and the window are told, and `sair` takes both back.
             e.SetDepurado(exe);
             w.SetEstadoConectado();
         },
         [&] {
             e.SetDepurado(nullptr);
             w.SetEstadoDesconectado();
         }},
    };
    const int projetos = g->GetNumProjetos();
    for (const Estado& estado : estados) {
        SCOPED_TRACE(estado.nome);
        estado.entrar();
        // The controls as they stand, and a refused command triggered: one box, nothing changed.
        auto conferir = [&](const PortasComandos::PortaFeita& p, bool daArvore) {
            const DefComando& c = *p.def;
            // Asked anew at each check, since the target of a tree command depends on the node
            // whose menu was prepared last.
            const AlvoComando alvo = p.alvo();
            SCOPED_TRACE(std::string(c.id) + " \"" + p.acao->text().toStdString() + "\"");
            QString recusa;
            // Take "arvore.renomear" on the group's node, which has no project. While building,
            // `semAlvo` is true and the refusal applies. While debugging it is false, and a null
            // project is not `exe`, so no refusal is expected; on a node of `exe` it is.
            for (const RecusaEsperada& r : estado.recusas)
                if (c.id == std::string(r.id) &&
                    (!r.doAlvo || (!alvo.projeto && r.semAlvo) || alvo.projeto == exe))
                    recusa = QString::fromUtf8(r.texto);
            if (kSempreDesabilitados.count(c.id) || (!daArvore && estado.desabilitados.count(c.id))) {
                EXPECT_FALSE(p.acao->isEnabled());
                return;
            }
            // Commands with the requisite SemAbas are exempt, and so are the tree's.
            if (!daArvore && c.requisito != Requisito::SemAbas) {
                EXPECT_TRUE(p.acao->isEnabled());
            }
            // Two cases stop here. Triggering a disabled action does nothing, so a queued answer
            // would stay unused; and with no refusal expected, the command would really run and
            // change the sample for the checks that follow.
            if (!p.acao->isEnabled() || recusa.isEmpty())
                return;
            const bool modificado = g->GetModificado() || exe->GetModificado();
            QStringList caixas;
            // Capturing by reference is sound here, unlike in the fixture's helpers: the box opens
            // and closes inside the `trigger()` below, while these locals still exist.
            Responder(QString(), [&](QWidget* m) {
                caixas << jornada::TextoDe(m);
                jornada::ClicarBotao(m, QStringLiteral("OK"));
            });
            p.acao->trigger();
            EXPECT_TRUE(Respondido());
            // Must stop on failure, because the next line reads the first element.
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_TRUE(caixas[0].contains(recusa))
                << caixas[0].toStdString() << " / " << recusa.toStdString();
            // A refusal must leave no trace: the number of projects and the modified mark are the
            // same as before the command.
            EXPECT_EQ(g->GetNumProjetos(), projetos);
            EXPECT_EQ(g->GetModificado() || exe->GetModificado(), modificado);
            EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        };
        for (const auto& p : w.Comandos().Portas())
            if (p.acao && !menusArvore.count(p.acao->parent()))
                conferir(p, false);
        // The tree's: on every node its menu shows for.
        for (const QModelIndex& no : nos) {
            // Called for each node before its actions are looked at, because the same menu object
            // can serve several nodes. Nodes without a menu give null and are skipped.
            QMenu* m = arvore->MenuDoNo(no);
            if (!m)
                continue;
            SCOPED_TRACE(no.data().toString().toStdString());
            // Entries hidden on this node are not offered to the user, so they are not checked for
            // it.
            for (const auto& p : w.Comandos().Portas())
                if (p.acao && p.acao->parent() == m && p.acao->isVisible())
                    conferir(p, true);
        }
        // Reached even after a failed ASSERT in `conferir`, which leaves just that lambda, so one
        // state does not leak into the next.
        estado.sair();
    }
}

} // namespace
