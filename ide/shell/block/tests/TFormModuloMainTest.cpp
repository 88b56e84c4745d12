// The module main editor window: its title, one window per module and project, the editor rebuilt
// on each activation over the project's current blocks, changes marking project and diagram, and
// the editor freed before the block objects it was given.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include "AmostraBlocoModulos.h"
#include "TFormModuloMain.h"

namespace {

class JanelaFalsa : public JanelaDocumento {
public:
    explicit JanelaFalsa(QString* titulo) : titulo_(titulo) {}
    void SetTitulo(const QString& t) override { *titulo_ = t; }
    void TrazerParaFrente() override {}

private:
    QString* titulo_;
};

class ModuloMain : public ::testing::Test, public AmostraBlocoModulos {
protected:
    ModuloMain() {
        area.resize(800, 600);
        area.show();
    }
    ~ModuloMain() override { TFormModuloMain::FecharDoProjeto(nullptr); }

    static void Processar() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList Linhas(const TFormModuloMain* j) {
        QStringList l;
        const auto* lista = j->GetEditor() ? j->GetEditor()->findChild<QListWidget*>("lvBlocos") : nullptr;
        for (int i = 0; lista && i < lista->count(); ++i)
            l << lista->item(i)->text();
        return l;
    }
    // The editors each window built while the events turned a good while.
    static std::vector<int> Construcoes(const std::vector<TFormModuloMain*>& janelas) {
        std::vector<QPointer<QWidget>> editores;
        for (const TFormModuloMain* j : janelas)
            editores.emplace_back(j->GetEditor());
        std::vector<int> n(janelas.size());
        for (int volta = 0; volta < 50; ++volta) {
            QCoreApplication::processEvents();
            for (std::size_t i = 0; i < janelas.size(); ++i)
                if (janelas[i]->GetEditor() != editores[i].data()) {
                    ++n[i];
                    editores[i] = janelas[i]->GetEditor();
                }
        }
        return n;
    }
    TFormModuloMain* Abrir(const char* modulo) {
        TFormModuloMain* j = TFormModuloMain::Abrir(exe.get(), QString::fromLatin1(modulo), &area);
        Processar();
        return j;
    }

    QMdiArea area;
    Diagrama* d = NovoDiagrama("D");
};

TEST_F(ModuloMain, PackageWithoutTheExportOpensAnEmptyWindowTitledWithItsDescriptionOnce) {
    TFormModuloMain* j = Abrir("semx");
    ASSERT_TRUE(j);
    EXPECT_EQ(j->windowTitle(), "Propriedades Sem editor");
    EXPECT_EQ(j->GetEditor(), nullptr);
    EXPECT_EQ(exe->editoresModulos, QStringList{"semx"});
    EXPECT_EQ(Abrir("semx"), j) << "the open window comes to the front";
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(exe->editoresModulos, QStringList{"semx"});
    j->close();
    Processar();
    EXPECT_TRUE(exe->editoresModulos.isEmpty());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(ModuloMain, ReactivationShowsANewBlockAndReplacesTheEditorBeforeItsBlocks) {
    BlocoProjetoExe* b1 = Colocar(d, "somodulo");
    b1->SetParamModulo(*b1->GetProjeto()->Licenciar(Ato::Editar), "edta", "valor", "um");
    Colocar(d, "tipos"); // uses no module
    TFormModuloMain* j = Abrir("edta");
    EXPECT_EQ(j->windowTitle(), "Propriedades Editor A");
    EXPECT_EQ(Linhas(j), QStringList{"D:um"});
    EXPECT_EQ(j->GetEditor()->findChild<QLabel*>("lbGlobais")->text(), "sem globais");
    QPointer<QWidget> antes = j->GetEditor();

    Colocar(d, "mods", 200, 0);
    Abrir("semx");
    EXPECT_EQ(Linhas(j), QStringList{"D:um"}) << "an inactive window keeps its editor";
    area.setActiveSubWindow(j);
    Processar();
    EXPECT_EQ(Linhas(j), (QStringList{"D:um", "D:"}));
    EXPECT_TRUE(antes.isNull());
    QWidget* novo = j->GetEditor();
    Processar();
    EXPECT_EQ(j->GetEditor(), novo) << "one activation, one new editor";
    // The old editor still reached its block objects while it was being destroyed.
    EXPECT_EQ(ParamModulo(b1, "edta", "fechado"), "sim");
}

// The editor is built for the window the user brings forward; a build neither brings its window
// forward nor asks for another build, in this window or the next, and the focus stays in front.
TEST_F(ModuloMain, ABuildAsksForNoOtherBuild) {
    Colocar(d, "mods");
    for (const QMdiArea::ViewMode modo : {QMdiArea::SubWindowView, QMdiArea::TabbedView}) {
        SCOPED_TRACE(modo == QMdiArea::TabbedView ? "tabs" : "windows");
        area.setViewMode(modo);
        // Opened in one turn: the first one's build is asked for behind the second.
        TFormModuloMain* a = TFormModuloMain::Abrir(exe.get(), "edta", &area);
        TFormModuloMain* b = TFormModuloMain::Abrir(exe.get(), "edtb", &area);
        const std::vector<TFormModuloMain*> janelas{a, b};
        EXPECT_EQ(Construcoes(janelas), (std::vector<int>{0, 1}));
        EXPECT_EQ(area.currentSubWindow(), b);
        for (TFormModuloMain* j : {a, b, a}) {
            area.setActiveSubWindow(j);
            j->GetEditor() ? j->GetEditor()->setFocus() : j->setFocus();
            EXPECT_EQ(Construcoes(janelas), (std::vector<int>{j == a, j == b}));
            EXPECT_EQ(area.currentSubWindow(), j);
            EXPECT_TRUE(j->GetEditor() && j->isAncestorOf(QApplication::focusWidget()));
        }
        TFormModuloMain::FecharDoProjeto(exe.get());
        Processar();
    }
}

TEST_F(ModuloMain, AnEditThroughTheEditorMarksProjectAndDiagram) {
    QString titulo;
    d->SetEditor(std::make_unique<JanelaFalsa>(&titulo));
    BlocoProjetoExe* b = Colocar(d, "mods");
    exe->SetModificado(false);
    d->SetModificado(false);
    TFormModuloMain* j = Abrir("edtb");
    ASSERT_TRUE(j->GetEditor());
    EXPECT_EQ(j->GetEditor()->findChild<QLabel*>("lbGlobais")->text(), "com globais");
    j->GetEditor()->findChild<QPushButton*>("btEditar")->click();
    EXPECT_EQ(ParamModulo(b, "edtb", "valor"), "editado");
    EXPECT_TRUE(exe->GetModificado());
    EXPECT_TRUE(d->GetModificado());
    EXPECT_EQ(titulo, "D*");
}

TEST_F(ModuloMain, ClosingOrDestroyingFreesTheEditorBeforeItsBlocks) {
    struct Caso {
        const char* nome;
        std::function<void(TFormModuloMain*)> fechar;
    };
    const Caso casos[] = {
        {"closed by the user", [](TFormModuloMain* j) { j->close(); }},
        {"closed with its project",
         [this](TFormModuloMain*) { TFormModuloMain::FecharDoProjeto(exe.get()); }},
        {"destroyed", [](TFormModuloMain* j) { delete j; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoProjetoExe* b = Colocar(d, "somodulo");
        TFormModuloMain* j = Abrir("edta");
        ASSERT_TRUE(j->GetEditor());
        c.fechar(j);
        Processar();
        EXPECT_EQ(ParamModulo(b, "edta", "fechado"), "sim");
        EXPECT_EQ(TFormModuloMain::Procurar(exe.get(), "edta"), nullptr);
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    // A window closed with its project before its first activation ran builds nothing.
    TFormModuloMain::Abrir(exe.get(), "edta", &area);
    TFormModuloMain::FecharDoProjeto(exe.get());
    Processar();
    EXPECT_TRUE(exe->editoresModulos.isEmpty());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

} // namespace
