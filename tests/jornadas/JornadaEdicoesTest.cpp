// Edits kept as the user left them: an editor opened and undone at once still holds what it read,
// and nothing is saved; a pin bound to another pin's variable leaves that pin without it, also once
// saved and read again; a whole-number field at the lowest int shows a text it takes.

#include <climits>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "Ajudantes.h"
#include "BlocoProjetoExe.h"
#include "CampoDigitado.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "OziLink.h"
#include "Projeto.h"
#include "ProjetoBloco.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBloco.h"
#include "TFormDiagramaExe.h"
#include "TFormEditDescricao.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

struct Edicoes : jornada::Jornada {
    // A click of the mouse at that point of an editor's text area; true once the editor has the
    // focus.
    bool ClicarNoTexto(QWidget* editor, QWidget* area, QPoint onde) {
        editor->window()->activateWindow();
        QTest::mouseClick(area, Qt::LeftButton, {}, onde);
        return Esperar([editor] { return QApplication::focusWidget() == editor; }, 5000);
    }
    // The block drawing of Media opened from the tree; its window, or null.
    TFormDiagramaBloco* DesenhoDaMedia() {
        if (!jornada::AbrirNaArvore(*janela(), QStringLiteral("Desenho do bloco")))
            return nullptr;
        auto* media = dynamic_cast<ProjetoBloco*>(ProjetoDe(QStringLiteral("Media")));
        return media && media->GetDesenho()
                   ? dynamic_cast<TFormDiagramaBloco*>(media->GetDesenho()->GetEditor())
                   : nullptr;
    }
    // The pages that hold the widget turned to it, as the user clicks their tabs.
    static const OziLink* Link(const Diagrama& d, const char* nome) {
        for (const OziLink* l : d.GetLinks())
            if (l->Nome() == QLatin1String(nome))
                return l;
        return nullptr;
    }
};

// Right after an editor opens, a click in its text and Ctrl+Z twice: the text is what was read, the
// document is not modified, and Arquivo ▸ Salvar leaves the files as they were.
TEST_F(Edicoes, UndoRightAfterOpeningLeavesWhatTheEditorRead) {
    TMainForm& w = IniciarNaAmostra();
    auto* media = dynamic_cast<ProjetoBloco*>(ProjetoDe(QStringLiteral("Media")));
    Projeto* climatizacao = ProjetoDe(QStringLiteral("Climatizacao"));
    ASSERT_TRUE(media && climatizacao);
    const QString pasta = QFileInfo(grupoAmostra).absolutePath();
    const QString arquivoMedia = pasta + QStringLiteral("/Media.dvbloco");
    const QString arquivoCalculos = pasta + QStringLiteral("/Calculos.dvasm");
    const QByteArray mediaAntes = LerArquivo(arquivoMedia), calculosAntes = LerArquivo(arquivoCalculos);
    ASSERT_FALSE(mediaAntes.isEmpty());
    ASSERT_FALSE(calculosAntes.isEmpty());
    const QByteArray ajudaAntes = media->ajuda;

    struct Editor {
        const char* nome;
        std::function<QWidget*()> abrir; // the editor, open, its text in view
        std::function<QString(QWidget*)> texto;
        std::function<QWidget*(QWidget*)> area;
        std::function<bool()> modificado;
    };
    const Editor editores[] = {
        {"help editor",
         [&]() -> QWidget* {
             if (!jornada::AbrirNaArvore(w, QStringLiteral("Ajuda")))
                 return nullptr;
             TFormEditDescricao* ajuda = w.fProjetos->GetAjuda(media);
             return ajuda ? ajuda->editores[0] : nullptr;
         },
         [](QWidget* e) { return static_cast<QTextEdit*>(e)->toPlainText(); },
         [](QWidget* e) { return static_cast<QTextEdit*>(e)->viewport(); },
         [&] { return media->GetModificado(); }},
        {"code editor",
         [&]() -> QWidget* {
             if (!jornada::AbrirNaArvore(w, QStringLiteral("Calculos")))
                 return nullptr;
             auto* j = dynamic_cast<TFormCodigo*>(jornada::JanelaAtiva(w));
             return j ? j->seCodigo : nullptr;
         },
         [](QWidget* e) { return static_cast<QsciScintilla*>(e)->text(); },
         [](QWidget* e) { return static_cast<QsciScintilla*>(e)->viewport(); },
         [&] { return climatizacao->GetCodigoPorNome(QStringLiteral("Calculos"))->GetModificado(); }},
    };
    for (const Editor& e : editores) {
        SCOPED_TRACE(e.nome);
        QWidget* editor = e.abrir();
        ASSERT_NE(editor, nullptr);
        const QString lido = e.texto(editor);
        ASSERT_GT(lido.count(u'\n'), 0) << "more than one line read";
        QWidget* area = e.area(editor);
        ASSERT_TRUE(ClicarNoTexto(editor, area, QPoint(area->width() / 2, area->height() / 2)));
        Tecla(Qt::Key_Z, Qt::ControlModifier);
        Tecla(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e.texto(editor), lido);
        EXPECT_FALSE(e.modificado());
    }
    EXPECT_EQ(media->ajuda, ajudaAntes);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_EQ(LerArquivo(arquivoMedia), mediaAntes);
    EXPECT_EQ(LerArquivo(arquivoCalculos), calculosAntes);
    ResponderNaoSalvar(3); // what a failed row left modified is not saved on the way out
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

// Link x bound to the variable of the other link (media) in its property dialog: the other link
// shows no variable, and after Ctrl+S, closing and opening the group again, x alone is bound to it.
TEST_F(Edicoes, ALinkGivenAnotherLinksVariableLeavesThatLinkUnboundOnceSavedAndRead) {
    IniciarNaAmostra();
    TFormDiagramaBloco* desenho = DesenhoDaMedia();
    ASSERT_NE(desenho, nullptr);
    const Diagrama& d = *desenho->GetDiagrama();
    const OziLink* x = Link(d, "lk_x");
    const OziLink* outro = Link(d, "lk_media");
    ASSERT_TRUE(x && outro);
    ASSERT_TRUE(x->GetVar() && outro->GetVar());
    ASSERT_EQ(outro->GetVar()->nome, QStringLiteral("media"));

    Responder(QStringLiteral("Propriedades do Link"), [](QWidget* m) {
        for (QComboBox* lista : m->findChildren<QComboBox*>())
            if (const int i = lista->findText(QStringLiteral("media")); i >= 0)
                lista->setCurrentIndex(i);
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    jornada::DuploCliqueEm(*desenho->Vista(), x->Limites());
    ASSERT_TRUE(Respondido());
    ASSERT_TRUE(x->GetVar());
    EXPECT_EQ(x->GetVar()->nome, QStringLiteral("media"));
    EXPECT_EQ(outro->GetVar(), nullptr);
    EXPECT_EQ(outro->nomeVar(), QString()) << "the other link still names the variable it lost";

    // As the desktop does when a dialog closes: the main window is active again.
    janela()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela()));
    jornada::ClicarEm(*desenho->Vista(), x->Limites());
    Tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(ProjetoDe(QStringLiteral("Media"))->GetModificado()) << "Ctrl+S did not save";
    ASSERT_TRUE(Sair());
    EsquecerRespostas();

    Iniciar({grupoAmostra});
    desenho = DesenhoDaMedia();
    ASSERT_NE(desenho, nullptr);
    const Diagrama& lido = *desenho->GetDiagrama();
    for (const OziLink* l : lido.GetLinks()) {
        SCOPED_TRACE(l->Nome().toStdString());
        const QString esperado = l->Nome() == QLatin1String("lk_x") ? QStringLiteral("media") : QString();
        EXPECT_EQ(l->GetVar() ? l->GetVar()->nome : QString(), esperado);
    }
    EXPECT_EQ(lido.GetLinks().size(), 2U);
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

// The SMS receive page of a placed block: the lowest int typed into "Min:" shows as digits the
// field takes, and the user edits that text with the keys.
TEST_F(Edicoes, AWholeNumberFieldAtTheLowestIntShowsATextItTakes) {
    IniciarNaAmostra();
    TFormDiagramaExe* editor = NovoDiagrama();
    ASSERT_NE(editor, nullptr);
    const QSize tam = editor->Vista()->viewport()->size();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("SmsRecebeInteiro"), *editor,
                                              {tam.width() / 3, tam.height() / 3}));
    const Diagrama* d = editor->GetDiagrama();
    const BlocoProjetoExe* colocado = d->GetBloco(d->GetNumBlocos() - 1);
    QString mostrado, editado;
    bool aceito = false;
    const auto editar = [&](QWidget* m) {
        auto* minimo = m->findChild<QSpinBox*>(QStringLiteral("editMin"));
        ASSERT_NE(minimo, nullptr);
        jornada::MostrarPaginas(minimo);
        QLineEdit* linha = teste::LinhaDoCampo(minimo);
        ASSERT_TRUE(ClicarNoTexto(minimo, linha, linha->rect().center()));
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Digitar(QStringLiteral("-99999999999"));
        Tecla(Qt::Key_Tab);
        mostrado = minimo->text();
        aceito = minimo->hasAcceptableInput();
        ASSERT_TRUE(ClicarNoTexto(minimo, linha, linha->rect().center()));
        Tecla(Qt::Key_End);
        Tecla(Qt::Key_Backspace);
        Tecla(Qt::Key_Tab);
        editado = minimo->text();
    };
    Responder(QStringLiteral("Propriedades do bloco"), [&](QWidget* m) {
        editar(m);
        static_cast<QDialog*>(m)->reject();
    });
    jornada::DuploCliqueEm(*editor->Vista(), colocado->GetGrupo()->Limites());
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(mostrado, QString::number(INT_MIN));
    EXPECT_TRUE(aceito) << "the field refuses the text it shows";
    EXPECT_EQ(editado, QStringLiteral("-214748364")) << "the shown text could not be edited";
    ResponderNaoSalvar(3);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

} // namespace
