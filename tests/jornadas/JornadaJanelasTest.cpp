// The document windows behind tabs as a user meets them: a removed diagram leaves the others as
// tabs, each tab's hint names its document's file, and the tree tells a modified project by its
// picture.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QToolTip>
#include <QTreeView>

#include "Acoes.h"
#include "ComponenteProjeto.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TFormDiagramaExe.h"
#include "TFormMDIBase.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

namespace {

struct Janelas : jornada::Jornada {
    QTabBar* Abas() const { return janela()->MDI->findChild<QTabBar*>(); }
    // The hint the tab of that caption shows when the pointer rests on it.
    QString Dica(const QString& titulo) {
        QTabBar* abas = Abas();
        for (int i = 0; abas && i < abas->count(); ++i)
            if (abas->tabText(i).startsWith(titulo)) {
                const QPoint p = abas->tabRect(i).center();
                QHelpEvent e(QEvent::ToolTip, p, abas->mapToGlobal(p));
                QApplication::sendEvent(abas, &e);
                return QToolTip::isVisible() ? QToolTip::text() : QString();
            }
        return QStringLiteral("(no tab)");
    }
    // Every document window still open fills the area when its tab is chosen, as tabs show them.
    ::testing::AssertionResult TodasMaximizadas() const {
        QTabBar* abas = Abas();
        if (!abas)
            return ::testing::AssertionFailure() << "no tabs";
        for (int i = 0; i < abas->count(); ++i) {
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            QMdiSubWindow* s = janela()->MDI->activeSubWindow();
            if (!s || !s->isMaximized())
                return ::testing::AssertionFailure() << '"' << abas->tabText(i).toStdString()
                                                     << "\" shows as a loose window under the tabs";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Janelas, RemovingADiagramWhoseTabIsOpenKeepsTheOthersAsTabs) {
    IniciarNaAmostra();
    ASSERT_EQ(janela()->MDI->viewMode(), QMdiArea::TabbedView);
    for (const char* nome : {"Temperatura", "Ventilacao"})
        ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QString::fromLatin1(nome)));
    EXPECT_TRUE(TodasMaximizadas());
    ResponderBotao(QStringLiteral("Sim"), QStringLiteral("remover o diagrama"));
    ASSERT_TRUE(jornada::MenuDoNo(*janela(), QStringLiteral("Ventilacao"), QStringLiteral("Remover")));
    ASSERT_TRUE(Respondido());
    QApplication::processEvents();
    EXPECT_TRUE(TodasMaximizadas()) << "after the removal";
    // Documents opened later open as tabs too.
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Calculos")));
    EXPECT_TRUE(TodasMaximizadas()) << "a document opened after the removal";
    SairSemSalvar(0, true);
}

TEST_F(Janelas, TabHintsNameTheDocumentsFileOrSayItIsNotSaved) {
    IniciarNaAmostra();
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Temperatura")));
    const TFormDiagramaExe* editor = NovoDiagrama();
    ASSERT_NE(editor, nullptr);
    const QString novo = editor->GetDiagrama()->GetNome();
    const QString pasta = QFileInfo(grupoAmostra).absolutePath();
    EXPECT_EQ(Dica(QStringLiteral("Temperatura")),
              QDir::toNativeSeparators(pasta + QStringLiteral("/Temperatura.dvdgr")));
    EXPECT_EQ(Dica(novo), novo + QString::fromUtf8(" (não salvo)"));
    SairSemSalvar(1, true);
}

// The project's row drawn in the tree before and after an edit: its picture changes, and back
// after a save.
TEST_F(Janelas, TheTreeDrawsAModifiedProjectWithAnotherPicture) {
    IniciarNaAmostra();
    QTreeView* arvore = janela()->fProjetos->vtProjetos;
    const QModelIndex no = jornada::No(arvore, QStringLiteral("Climatizacao (Vesna)"));
    ASSERT_TRUE(no.isValid());
    const auto figura = [&] {
        const QRect linha = arvore->visualRect(no);
        // The picture stands at the start of the row.
        return arvore->viewport()
            ->grab(QRect(linha.topLeft(), QSize(linha.height(), linha.height())))
            .toImage();
    };
    const QImage salvo = figura();
    Projeto* p = janela()->GetGrupo()->GetProjeto(0);
    p->SetModificado(true);
    arvore->viewport()->update();
    EXPECT_NE(figura(), salvo) << "a modified project is drawn as a saved one";
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_EQ(figura(), salvo);
    EXPECT_TRUE(Sair());
}

} // namespace
