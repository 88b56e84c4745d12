// The main window's keys on every page of its bar, and the clipboard keys in every kind of editor
// window, as a user types them on the sample group.

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include "BlocoProjetoExe.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "JornadaDebug.h"
#include "ListaMensagens.h"
#include "OziLink.h"
#include "Projeto.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBase.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

class Atalhos : public jornada::Depuracao {
protected:
    // The tree node of that caption, anywhere below the group.
    QModelIndex No(const QString& texto, const QModelIndex& pai = {}) const {
        const QAbstractItemModel* m = janela()->fProjetos->vtProjetos->model();
        for (int i = 0; i < m->rowCount(pai); ++i) {
            const QModelIndex f = m->index(i, 0, pai);
            if (f.data().toString() == texto)
                return f;
            if (const QModelIndex r = No(texto, f); r.isValid())
                return r;
        }
        return {};
    }
    // A double click on the document's node, as the user opens it.
    void AbrirNaArvore(const QString& texto) {
        QTreeView* v = janela()->fProjetos->vtProjetos;
        v->expandAll();
        const QModelIndex i = No(texto);
        ASSERT_TRUE(i.isValid()) << texto.toStdString();
        v->scrollTo(i);
        // A double click is a press and release, then the second press; the first press on a node
        // already selected would start renaming it.
        v->selectionModel()->clear();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        QCoreApplication::processEvents();
    }
    // The bar page of that index, chosen by a click on its tab.
    void Pagina(int i) {
        QTabBar* abas = janela()->faixa->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
        ASSERT_EQ(janela()->faixa->currentIndex(), i);
    }
    // A click on the control in the drawing of that window: it alone is selected (a click on a
    // member of a selection keeps the selection, so it is emptied first), the drawing has the focus.
    static void ClicarEm(TFormDiagramaBase* j, const dgr::Controle* c) {
        j->Vista()->DesselecionarTudo();
        dgr::VistaDesenho* v = j->Vista();
        v->ensureVisible(c->Limites());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->ParaVista(c->Limites().center()));
    }
    // Every placed block has its drawing and a variable behind each link, and every drawn block
    // its instance.
    static void BlocosVivos(Diagrama* d) {
        for (int i = 0; i < d->GetNumBlocos(); ++i) {
            BlocoProjetoExe* b = d->GetBloco(i);
            ASSERT_TRUE(b->GetGrupo()) << i;
            EXPECT_EQ(b->GetGrupo()->Tag(), b->GetId());
            for (int l = 0; l < b->GetNumLinks(); ++l)
                EXPECT_TRUE(b->GetLink(l)->GetVar()) << "block " << i << " link " << l;
        }
        for (int i = 0; i < d->GetDesenho()->NumControles(); ++i) {
            if (auto* g = dynamic_cast<const dgr::Grupo*>(d->GetDesenho()->ControleIndice(i));
                g && !g->GrupoMestre()) {
                EXPECT_TRUE(d->GetBlocoPorId(g->Tag())) << "a drawn block with no block behind it";
            }
        }
    }
};

// The keys of the bar's buttons act on every page of the bar, the hidden ones included.
TEST_F(Atalhos, TheBarsKeysWorkOnEveryPage) {
    TMainForm& w = IniciarNaAmostra();
    AbrirNaArvore(QStringLiteral("Temperatura"));
    Diagrama* d =
        ProjetoDe(QStringLiteral("Climatizacao"))->GetDiagramaPorNome(QStringLiteral("Temperatura"));
    ASSERT_TRUE(d);
    auto* j = dynamic_cast<TFormDiagramaBase*>(d->GetEditor());
    ASSERT_TRUE(j);
    ASSERT_GT(d->GetNumBlocos(), 0);
    for (int pagina = 0; pagina < w.faixa->count(); ++pagina) {
        SCOPED_TRACE(w.faixa->tabText(pagina).toStdString());
        Pagina(pagina);
        const int blocos = d->GetNumBlocos();
        BlocoProjetoExe* modelo = d->GetBloco(0);
        ClicarEm(j, modelo->GetGrupo());
        ASSERT_EQ(QApplication::focusWidget(), j->Vista());
        struct Linha {
            const char* teclas;
            std::function<void()> digitar;
            std::function<bool()> aconteceu;
        };
        const bool arrastar = w.Botao(TMainForm::cmArrastar)->isChecked();
        const Linha linhas[] = {
            {"Ctrl+A", [&] { Tecla(Qt::Key_A, Qt::ControlModifier); },
             [&] {
                 return d->GetDesenho()->NumSelecionados() == d->GetDesenho()->NumControles() ||
                        d->GetBloco(d->GetNumBlocos() - 1)->GetGrupo()->Selecionado();
             }},
            {"click, Ctrl+C, Ctrl+V",
             [&] {
                 ClicarEm(j, modelo->GetGrupo());
                 Tecla(Qt::Key_C, Qt::ControlModifier);
                 Tecla(Qt::Key_V, Qt::ControlModifier);
             },
             [&] { return d->GetNumBlocos() == blocos + 1; }},
            {"Ctrl+H", [&] { Tecla(Qt::Key_H, Qt::ControlModifier); },
             [&] { return w.Botao(TMainForm::cmArrastar)->isChecked() != arrastar; }},
            {"Ctrl+H again", [&] { Tecla(Qt::Key_H, Qt::ControlModifier); },
             [&] { return w.Botao(TMainForm::cmArrastar)->isChecked() == arrastar; }},
        };
        for (const Linha& l : linhas) {
            l.digitar();
            EXPECT_TRUE(l.aconteceu()) << l.teclas;
        }
        BlocosVivos(d);
    }
    // Cut and paste moves the block: the copy is placed, the original goes. The last copy lies on
    // top of the others, where the click lands.
    const int blocos = d->GetNumBlocos();
    BlocoProjetoExe* cortado = d->GetBloco(blocos - 1);
    const int id = cortado->GetId();
    ClicarEm(j, cortado->GetGrupo());
    Tecla(Qt::Key_X, Qt::ControlModifier);
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->GetNumBlocos(), blocos);
    EXPECT_FALSE(d->GetBlocoPorId(id));
    BlocosVivos(d);
    // The changes are the user's to keep or not: quitting asks about the diagram, then about the
    // group; "Não" and "Não salvar" leave the files.
    SairSemSalvar(1, true);
}

// The main window's menu keys open what their entries open, whatever page of the bar shows.
TEST_F(Atalhos, TheMenusKeysOpenTheirWindows) {
    TMainForm& w = IniciarNaAmostra();
    struct Linha {
        const char* teclas;
        int tecla;
        Qt::KeyboardModifiers mods;
        const char* janela; // class or caption of the window that must show
    };
    const Linha linhas[] = {
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, "Novo"},
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, "QFileDialog"},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "QPrintPreviewDialog"},
    };
    int pagina = 0;
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.teclas);
        Pagina(pagina++ % w.faixa->count());
        QStringList vistas;
        // Print preview shows once per diagram of the active project.
        const int vezes = QByteArray(l.janela) == "QPrintPreviewDialog" ? 2 : 1;
        for (int i = 0; i < vezes; ++i)
            Responder(QString(), [&vistas](QWidget* m) {
                vistas << QString::fromLatin1(m->metaObject()->className()) + u'|' + m->windowTitle();
                static_cast<QDialog*>(m)->reject();
            });
        // As the desktop does when a dialog closes: the main window is active again.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        Tecla(l.tecla, l.mods);
        EXPECT_TRUE(Respondido());
        ASSERT_EQ(vistas.size(), vezes);
        for (const QString& v : vistas)
            EXPECT_TRUE(v.split(u'|').contains(QString::fromLatin1(l.janela))) << v.toStdString();
    }
    // Ctrl+B builds the active project whatever page shows.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Pagina(2);
    w.fProjetos->vtProjetos->setFocus();
    Tecla(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(Esperar([&] { return w.GetCompilando(); }, 5000) ||
                w.GetGrupo()->GetMensagens()->Quantidade() > 0);
    EXPECT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
    EXPECT_GT(w.GetGrupo()->GetMensagens()->Quantidade(), 0);
    EXPECT_TRUE(Sair());
}

// The keys of the session act on every page of the bar, with a diagram's drawing focused:
// Shift+Ctrl+D builds, downloads and stops the program at its main loop, F5 runs it freely, F8
// runs it for one cycle.
TEST_F(Atalhos, TheSessionsKeysWorkOnEveryPage) {
    const std::uint16_t porta = Sim().porta;
    TMainForm& w = IniciarNaAmostra();
    ConfigurarGateway(porta);
    AbrirNaArvore(QStringLiteral("Temperatura"));
    Diagrama* d =
        ProjetoDe(QStringLiteral("Climatizacao"))->GetDiagramaPorNome(QStringLiteral("Temperatura"));
    ASSERT_TRUE(d);
    auto* j = dynamic_cast<TFormDiagramaBase*>(d->GetEditor());
    ASSERT_TRUE(j);
    constexpr int kRodar = 1, kLigarBreakpoint = 17, kDesligarBreakpoint = 18;
    for (int pagina = 0; pagina < w.faixa->count(); ++pagina) {
        SCOPED_TRACE(w.faixa->tabText(pagina).toStdString());
        Pagina(pagina);
        ClicarEm(j, d->GetBloco(0)->GetGrupo());
        ASSERT_EQ(QApplication::focusWidget(), j->Vista());

        Tecla(Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier);
        ASSERT_TRUE(Esperar([&] { return Ligado(TMainForm::cmDesconectar); }, 60000))
            << "Shift+Ctrl+D; status: " << Estado().toStdString();
        EXPECT_TRUE(EsperarEstado(QStringLiteral("Breakpoint"))) << "Shift+Ctrl+D";
        ASSERT_EQ(QApplication::focusWidget(), j->Vista());

        Sim().controlador.LimparLog();
        Tecla(Qt::Key_F5);
        EXPECT_TRUE(EsperarEstado(QStringLiteral("Rodando..."))) << "F5";
        EXPECT_EQ(Comandos(), (std::vector<int>{kDesligarBreakpoint, kRodar})) << "F5";
        EXPECT_FALSE(Ligado(TMainForm::cmRodar));

        ASSERT_TRUE(Botao(QStringLiteral("Pausar")));
        EXPECT_TRUE(EsperarEstado(QStringLiteral("Parado")));
        Sim().controlador.LimparLog();
        Tecla(Qt::Key_F8);
        EXPECT_EQ(Comandos(), (std::vector<int>{kLigarBreakpoint, kRodar})) << "F8";
        EXPECT_TRUE(EsperarEstado(QStringLiteral("Breakpoint"))) << "F8";

        ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
        ASSERT_TRUE(Esperar([&] { return Ligado(TMainForm::cmConectar); }, 10000));
    }
    EXPECT_FALSE(d->GetModificado());
    EXPECT_TRUE(Sair());
}

// Ctrl+C, Ctrl+X and Ctrl+V in each kind of editor window.
TEST_F(Atalhos, ClipboardKeysInEveryKindOfWindow) {
    IniciarNaAmostra();
    // Equipment diagram to equipment diagram: a block copied from one placed in the other, alive.
    AbrirNaArvore(QStringLiteral("Temperatura"));
    Projeto* exe = ProjetoDe(QStringLiteral("Climatizacao"));
    Diagrama* t = exe->GetDiagramaPorNome(QStringLiteral("Temperatura"));
    Diagrama* v = exe->GetDiagramaPorNome(QStringLiteral("Ventilacao"));
    ASSERT_TRUE(t && v && t->GetEditor());
    ClicarEm(dynamic_cast<TFormDiagramaBase*>(t->GetEditor()), t->GetBloco(0)->GetGrupo());
    Tecla(Qt::Key_C, Qt::ControlModifier);
    AbrirNaArvore(QStringLiteral("Ventilacao"));
    ASSERT_TRUE(v->GetEditor());
    const int antes = v->GetNumBlocos();
    dynamic_cast<TFormDiagramaBase*>(v->GetEditor())->Vista()->setFocus();
    Tecla(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(v->GetNumBlocos(), antes + 1);
    EXPECT_EQ(v->GetBloco(antes)->GetCaminho(), t->GetBloco(0)->GetCaminho());
    BlocosVivos(v);

    // Block drawing: its shapes through the system clipboard.
    AbrirNaArvore(QStringLiteral("Desenho do bloco"));
    Diagrama* desenho = ProjetoDe(QStringLiteral("Media"))->GetDiagrama(0);
    auto* jb = dynamic_cast<TFormDiagramaBase*>(desenho->GetEditor());
    ASSERT_TRUE(jb);
    const int controles = desenho->GetDesenho()->NumControles();
    ASSERT_GT(controles, 0);
    jb->Vista()->setFocus();
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Tecla(Qt::Key_C, Qt::ControlModifier);
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(desenho->GetDesenho()->NumControles(), 2 * controles);
    Tecla(Qt::Key_X, Qt::ControlModifier); // the pasted copies are the selection
    EXPECT_EQ(desenho->GetDesenho()->NumControles(), controles);

    // Code: text through the system clipboard.
    AbrirNaArvore(QStringLiteral("Calculos"));
    auto* codigo = dynamic_cast<TFormCodigo*>(exe->GetCodigoPorNome(QStringLiteral("Calculos"))->GetEditor());
    ASSERT_TRUE(codigo);
    codigo->seCodigo->setFocus();
    const QString texto = codigo->seCodigo->text();
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Tecla(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), texto);
    Tecla(Qt::Key_End, Qt::ControlModifier);
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(codigo->seCodigo->text(), texto + texto);

    ResponderBotao(QString::fromUtf8("Não"));        // the code window's own question
    ResponderBotao(QString::fromUtf8("Não"));        // the block drawing's
    ResponderBotao(QString::fromUtf8("Não salvar")); // the group's
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(Respondido());
}

} // namespace
