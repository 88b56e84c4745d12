// The main window in use: its keys on every bar page, the clipboard of an equipment diagram, the
// menu entries and buttons that must do something, the export and the look of the diagram windows.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

#include <gtest/gtest.h>

#include "AmostraEditorDiagrama.h"
#include "ApoioShell.h"
#include "EditoresDiagrama.h"
#include "TFormDiagramaExe.h"
#include "TFormOrdemBlocos.h"
#include "TMainForm.h"
#include "TraducoesQt.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using C = TMainForm;

// The group's commands, recorded.
struct GrupoGravado : GrupoFalso {
    QStringList chamadas;
    void Rodar() override { chamadas << QStringLiteral("Rodar"); }
    void IniciarDebug(Projeto*) override { chamadas << QStringLiteral("IniciarDebug"); }
    void Compilar(Projeto*, bool) override { chamadas << QStringLiteral("Compilar"); }
};

// The main window on a program folder of its own, with an equipment project of the sample
// library: diagram "D" holds a "soma" block.
class JanelaEmUso : public ::testing::Test, public AmostraEditorDiagrama {
protected:
    JanelaEmUso() {
        DefinirPastaPrograma(programa.pasta.path());
        qputenv("LOCALAPPDATA", programa.pasta.path().toUtf8());
        d = NovoDiagrama("D");
        d2 = NovoDiagrama("D2");
        soma = d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), 40, 40,
                               *bib->GetBlocoPorArquivo(QStringLiteral("A\\soma.bin")), false);
        d->SetModificado(false);
        w = std::make_unique<TMainForm>();
        auto g = std::make_unique<GrupoGravado>();
        grupo = g.get();
        projeto = exe.get();
        grupo->projetos.push_back(std::move(exe));
        grupo->ativo = projeto;
        w->SetGrupo(std::move(g));
        w->resize(1200, 800);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    ~JanelaEmUso() override {
        w.reset();
        DefinirPastaPrograma(QString());
    }
    TFormDiagramaExe* Abrir(Diagrama* diagrama) {
        w->AbrirComponente(diagrama);
        auto* j = dynamic_cast<TFormDiagramaExe*>(diagrama->GetEditor());
        if (j) {
            w->MDI->setActiveSubWindow(j);
            j->Vista()->setFocus();
            QCoreApplication::processEvents();
        }
        return j;
    }
    // A key as the user types it: to whatever widget has the focus.
    static void Tecla(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : QApplication::activeWindow(), static_cast<Qt::Key>(tecla), mods);
    }
    QAction* EntradaMenu(const QString& menu, const QString& entrada) const {
        for (QMenu* m : w->findChildren<QMenu*>())
            if (m->title() == menu)
                for (QAction* a : m->actions())
                    if (a->text() == entrada)
                        return a;
        return nullptr;
    }

    ProgramaVazio programa;
    Diagrama* d = nullptr;
    Diagrama* d2 = nullptr;
    BlocoProjetoExe* soma = nullptr;
    ProjetoExe* projeto = nullptr;
    GrupoGravado* grupo = nullptr;
    std::unique_ptr<TMainForm> w;
};

// Shortcuts belong to the window, whatever page of the bar shows.
TEST_F(JanelaEmUso, ShortcutsWorkOnEveryBarPage) {
    for (int pagina = 0; pagina < w->faixa->count(); ++pagina) {
        SCOPED_TRACE(w->faixa->tabText(pagina).toStdString());
        w->faixa->setCurrentIndex(pagina);
        grupo->chamadas.clear();
        const bool arrastar = w->Botao(C::cmArrastar)->isChecked();
        Tecla(Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier);
        // F5 runs a halted program of a session, as the group reports one.
        grupo->GetEstado().SetDepurado(grupo->ativo);
        w->SetEstadoConectado();
        Tecla(Qt::Key_F5);
        grupo->GetEstado().SetDepurado(nullptr);
        w->SetEstadoDesconectado();
        Tecla(Qt::Key_H, Qt::ControlModifier);
        EXPECT_EQ(grupo->chamadas, QStringList({"IniciarDebug", "Rodar"}));
        EXPECT_NE(w->Botao(C::cmArrastar)->isChecked(), arrastar);
    }
}

// Ctrl+C, Ctrl+V in an equipment diagram: a live block, whatever page of the bar shows.
TEST_F(JanelaEmUso, CopyAndPasteOfABlockMakeALiveBlockOnEveryBarPage) {
    TFormDiagramaExe* j = Abrir(d);
    ASSERT_TRUE(j);
    for (int pagina : {0, 2}) {
        SCOPED_TRACE(pagina);
        w->faixa->setCurrentIndex(pagina);
        const int antes = d->GetNumBlocos();
        d->DesselecionarTudo();
        d->Selecionar(soma->GetGrupo());
        Tecla(Qt::Key_C, Qt::ControlModifier);
        Tecla(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(d->GetNumBlocos(), antes + 1);
        BlocoProjetoExe* copia = d->GetBloco(antes);
        ASSERT_TRUE(copia->GetGrupo());
        EXPECT_EQ(copia->GetGrupo()->Tag(), copia->GetId());
        EXPECT_NE(copia->GetId(), soma->GetId());
        ASSERT_EQ(copia->GetNumLinks(), 3);
        for (int i = 0; i < copia->GetNumLinks(); ++i)
            EXPECT_TRUE(copia->GetLink(i)->GetVar()) << i; // names drawn, lines accepted
        EXPECT_EQ(copia->GetVarDefault("a"), "250");
        EXPECT_TRUE(d->GetModificado());
    }
    // Every group of the drawing has its block instance.
    int grupos = 0;
    for (int i = 0; i < d->GetDesenho()->NumControles(); ++i)
        if (auto* g = dynamic_cast<const dgr::Grupo*>(d->GetDesenho()->ControleIndice(i));
            g && !g->GrupoMestre()) {
            ++grupos;
            EXPECT_TRUE(d->GetBlocoPorId(g->Tag()));
        }
    EXPECT_EQ(grupos, d->GetNumBlocos());
}

// Entries that must do something.
TEST_F(JanelaEmUso, MenuEntriesAndButtonsThatHadNothingToDo) {
    w->AtualizarBotoesProjeto();
    // Projeto ▸ "Ordem de execução...": the block order dialog.
    bool aberto = false;
    QuandoModal([&](QWidget* m) {
        aberto = dynamic_cast<TFormOrdemBlocos*>(m) != nullptr;
        m->close();
    });
    QAction* ordem = EntradaMenu(QStringLiteral("Projeto"), QString::fromUtf8("Ordem de execução..."));
    ASSERT_TRUE(ordem);
    ordem->trigger();
    EXPECT_TRUE(aberto);
    // A plain click on "Exportar diagrama" offers the formats.
    QMenu* formatos = w->Botao(C::cmExportarDiagrama)->menu();
    w->Botao(C::cmExportarDiagrama)->trigger();
    EXPECT_TRUE(formatos->isVisible());
    formatos->hide();

    // "Vertical" puts the windows side by side, "Horizontal" one above the other.
    w->miMostrarAbas->setChecked(false);
    Abrir(d);
    Abrir(d2);
    auto* j1 = dynamic_cast<QMdiSubWindow*>(d->GetEditor());
    auto* j2 = dynamic_cast<QMdiSubWindow*>(d2->GetEditor());
    w->miVertical->trigger();
    EXPECT_EQ(j1->y(), j2->y());
    EXPECT_NE(j1->x(), j2->x());
    EXPECT_EQ(j1->height(), w->MDI->viewport()->height());
    w->miHorizontal->trigger();
    EXPECT_EQ(j1->x(), j2->x());
    EXPECT_NE(j1->y(), j2->y());
    EXPECT_EQ(j1->width(), w->MDI->viewport()->width());
}

// Every button has its picture; compiling changes the picture of "Compilar", never the bar.
TEST_F(JanelaEmUso, ButtonsHavePicturesAndCompilingKeepsTheBar) {
    for (int c = 0; c < C::kNumComandos; ++c)
        EXPECT_FALSE(w->Botao(static_cast<C::Comando>(c))->icon().isNull()) << c;
    const QIcon antes = w->Botao(C::cmCompilar)->icon();
    const int altura = w->faixa->height();
    const QRect painel = w->dpProjeto->geometry();
    w->SetCompilando(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->Botao(C::cmCompilar)->icon().isNull());
    EXPECT_NE(w->Botao(C::cmCompilar)->icon().cacheKey(), antes.cacheKey());
    EXPECT_EQ(w->faixa->height(), altura);
    EXPECT_EQ(w->dpProjeto->geometry().top(), painel.top());
    w->SetCompilando(false);
    // The side panels start at their width.
    EXPECT_GE(w->dpBiblioteca->width(), 225);
    EXPECT_GE(w->dpProjeto->width(), 225);
}

// Exported with its window closed, a diagram shows what its window shows.
TEST_F(JanelaEmUso, AnExportedDiagramShowsWhatItsWindowShows) {
    ASSERT_FALSE(d->GetEditor());
    const QImage fechado = ImagemDiagrama(d);
    EXPECT_FALSE(d->GetEditor());
    EXPECT_FALSE(d->GetModificado());
    TFormDiagramaExe* j = Abrir(d);
    ASSERT_TRUE(j);
    const QImage aberto = ImagemDiagrama(d);
    ASSERT_FALSE(aberto.isNull());
    EXPECT_TRUE(fechado == aberto);
}

// The overview map keeps to the bottom-right corner of the drawing.
TEST_F(JanelaEmUso, TheMapStaysInItsCorner) {
    TFormDiagramaExe* j = Abrir(d);
    ASSERT_TRUE(j);
    j->SetMostrarMapa(true);
    for (QSize tamanho : {QSize(500, 400), QSize(900, 600)}) {
        j->showNormal();
        j->resize(tamanho);
        QCoreApplication::processEvents();
        const QRect area = j->Vista()->viewport()->geometry();
        const QRect mapa = j->navegador->geometry();
        EXPECT_TRUE(area.contains(mapa)) << tamanho.width();
        EXPECT_LE(area.right() - mapa.right(), 4) << tamanho.width();
        EXPECT_LE(area.bottom() - mapa.bottom(), 4) << tamanho.width();
    }
}

// A manual that no program of the machine opens says which file it was.
TEST_F(JanelaEmUso, AManualThatCannotBeOpenedSaysWhichFile) {
    QDir().mkpath(programa.pasta.path() + "/Manuais");
    QFile f(programa.pasta.path() + "/Manuais/Guia.pdf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    auto anterior = TMainForm::abrirUrl;
    TMainForm::abrirUrl = [](const QUrl&) { return false; };
    w->AbrirManual(QStringLiteral("Guia.pdf"));
    TMainForm::abrirUrl = anterior;
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Erro);
    EXPECT_TRUE(dialogos.caixas[0].texto.contains(
        QDir::toNativeSeparators(QFileInfo(f.fileName()).canonicalFilePath())))
        << dialogos.caixas[0].texto.toStdString();
}

// Qt's own dialogs speak the program's language.
TEST(TraducoesQt, QtsOwnButtonsAreInPortuguese) {
    ASSERT_TRUE(InstalarTraducoesQt(QCoreApplication::instance()));
    QDialogButtonBox caixa(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    // The other tests keep Qt's own texts.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace
