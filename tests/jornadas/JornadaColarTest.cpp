// Ctrl+V in every text editor of the program and of the packages, opened as a user opens it, with
// whatever another program left on the clipboard (nothing at all, a picture, markup, a very long
// text, a list of files): plain text goes in, anything else leaves the editor as it was, and the
// program goes on.

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "BlocoProjetoExe.h"
#include "CasosColagem.h"
#include "Diagrama.h"
#include "GestosDesenho.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "OziTexto.h"
#include "Projeto.h"
#include "TFormCodigo.h"
#include "TFormDiagramaExe.h"
#include "TFormEditDescricao.h"
#include "TFormModuloMain.h"
#include "TFrameBiblioteca.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "diagram/Desenho.h"
#include "diagram/VistaDesenho.h"

namespace {

QString TextoDoEditor(const QWidget* e) {
    if (auto* p = qobject_cast<const QPlainTextEdit*>(e))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(e))
        return t->toPlainText();
    if (auto* s = qobject_cast<const QsciScintilla*>(e))
        return s->text();
    ADD_FAILURE() << "not a text editor: " << e->metaObject()->className();
    return {};
}

bool SoLeitura(const QWidget* e) {
    if (auto* p = qobject_cast<const QPlainTextEdit*>(e))
        return p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(e))
        return t->isReadOnly();
    return qobject_cast<const QsciScintilla*>(e)->isReadOnly();
}

// The pages that hold the editor turned to it, as the user clicks their tabs.
struct Colar : jornada::Jornada {
    // Every case left on the clipboard and Ctrl+V sent to the editor, which has the focus: an
    // editable one, emptied first with the keys, then holds just the case's text; a read-only one
    // holds what it held.
    void ColarCasos(QWidget* editor, const char* onde) {
        SCOPED_TRACE(onde);
        ASSERT_NE(editor, nullptr);
        jornada::MostrarPaginas(editor);
        editor->window()->activateWindow();
        editor->setFocus();
        // A memo that only shows its text may be disabled or take no focus: no key of the user
        // reaches it, yet one sent to it must do nothing.
        const bool focavel = editor->isEnabled() && editor->focusPolicy() != Qt::NoFocus;
        if (focavel) {
            ASSERT_TRUE(Esperar([&] { return QApplication::focusWidget() == editor; }, 5000))
                << "the editor takes no focus";
        }
        const auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            if (focavel)
                Tecla(k, mods);
            else
                QTest::keyClick(editor, k, mods);
        };
        const bool editavel = !SoLeitura(editor);
        for (const colagem::Caso& caso : colagem::Casos()) {
            SCOPED_TRACE(caso.nome);
            if (editavel) {
                tecla(Qt::Key_A, Qt::ControlModifier);
                tecla(Qt::Key_Delete);
            }
            const QString antes = TextoDoEditor(editor);
            colagem::NaAreaDeTransferencia(caso);
            tecla(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(TextoDoEditor(editor), editavel ? caso.esperado : antes);
        }
    }
    // Every text editor of a modal window, each pasted into.
    void ColarEmTodos(QWidget* janela, const char* onde) {
        const auto editores = janela->findChildren<QPlainTextEdit*>();
        EXPECT_FALSE(editores.isEmpty()) << onde << ": no text editor";
        for (QPlainTextEdit* e : editores)
            ColarCasos(e, onde);
    }
    // The library block placed in the diagram and its property dialog opened with a double click;
    // `acao` runs in it, then it is cancelled.
    void NoDialogoDoBloco(TFormDiagramaExe& editor, const char* bloco, std::function<void(QWidget*)> acao) {
        SCOPED_TRACE(bloco);
        const QSize tam = editor.Vista()->viewport()->size();
        ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QString::fromLatin1(bloco), editor,
                                                  {tam.width() / 3, tam.height() / 3}));
        const Diagrama* d = editor.GetDiagrama();
        const BlocoProjetoExe* colocado = d->GetBloco(d->GetNumBlocos() - 1);
        Responder(QStringLiteral("Propriedades do bloco"), [acao](QWidget* m) {
            acao(m);
            static_cast<QDialog*>(m)->reject();
        });
        jornada::DuploCliqueEm(*editor.Vista(), colocado->GetGrupo()->Limites());
        ASSERT_TRUE(Respondido());
    }
    // The program closed, whatever was edited not saved: each save question that comes answered
    // with its not-saving button.
    void SairDescartando() {
        ResponderNaoSalvar(4);
        EXPECT_TRUE(Sair());
        EsquecerRespostas();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    }
};

// The block's help editor (Media ▸ Ajuda), each language's page; the code editor; a text of an
// equipment diagram edited in place (F2).
TEST_F(Colar, TheProgramsEditors) {
    TMainForm& w = IniciarNaAmostra();
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Ajuda")));
    auto* ajuda = dynamic_cast<TFormEditDescricao*>(w.MDI->activeSubWindow()->widget());
    ASSERT_NE(ajuda, nullptr);
    for (QTextEdit* pagina : ajuda->editores)
        ColarCasos(pagina, "help editor");
    w.MDI->activeSubWindow()->close();

    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Calculos")));
    auto* codigo = dynamic_cast<TFormCodigo*>(jornada::JanelaAtiva(w));
    ASSERT_NE(codigo, nullptr);
    ColarCasos(codigo->seCodigo, "code editor");

    TFormDiagramaExe* diagrama = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(diagrama, nullptr);
    jornada::GestosDesenho(w, *diagrama)
        .ColocarTexto(diagrama->GetDiagrama()->GetDesenho()->LimitesTotais().bottomLeft() + QPointF(16, 64));
    const dgr::Desenho& desenho = *diagrama->GetDiagrama()->GetDesenho();
    const OziTexto* texto = nullptr;
    for (int i = 0; i < desenho.NumControles(); ++i)
        if (auto* t = dynamic_cast<const OziTexto*>(desenho.ControleIndice(i)))
            texto = t;
    ASSERT_NE(texto, nullptr);
    jornada::ClicarEm(*diagrama->Vista(), texto->Limites());
    Tecla(Qt::Key_F2);
    ASSERT_TRUE(diagrama->Vista()->EditandoTexto());
    ColarCasos(diagrama->Vista()->viewport()->findChild<QPlainTextEdit*>(), "text of a diagram");
    Tecla(Qt::Key_Escape);
    SairDescartando();
}

// The memos of the project dialogs, the library panel's description and a block's help shown from
// the library (F1), which only show their text.
TEST_F(Colar, TheProgramsDialogs) {
    TMainForm& w = IniciarNaAmostra();
    struct Porta {
        const char* nome;
        const char* janela; // what the modal shows
        std::function<bool()> abrir;
    };
    const auto ativar = [&](const char* no) {
        return [&w, no] {
            return jornada::DuploClique(w.fProjetos->vtProjetos, QString::fromUtf8(no)) &&
                   w.GetGrupo()->GetProjetoAtivo() != nullptr;
        };
    };
    const Porta portas[] = {
        {"block options", "Opções do Bloco",
         [&, a = ativar("Media")] { return a() && Botao(QString::fromUtf8("Opções do projeto")); }},
        {"equipment options", "Opções do Equipamento",
         [&, a = ativar("Climatizacao (Vesna)")] {
             return a() && Botao(QString::fromUtf8("Opções do projeto"));
         }},
        {"new project", "Novo",
         [&] {
             return Clicar({"Arquivo", "Novo"});
         }},
    };
    for (const Porta& p : portas) {
        Responder(QString::fromUtf8(p.janela), [this, &p](QWidget* m) {
            ColarEmTodos(m, p.nome);
            static_cast<QDialog*>(m)->reject();
        });
        ASSERT_TRUE(p.abrir()) << p.nome;
        EXPECT_TRUE(Respondido()) << p.nome;
    }

    TFrameBiblioteca* biblioteca = w.fBiblioteca;
    ASSERT_TRUE(jornada::No(biblioteca->vt, QStringLiteral("Soma")).isValid());
    biblioteca->vt->setCurrentIndex(jornada::No(biblioteca->vt, QStringLiteral("Soma")));
    ColarCasos(biblioteca->memoDesc, "library description");
    Responder(QStringLiteral("Ajuda"), [this](QWidget* m) {
        ColarCasos(m->findChild<QTextEdit*>(), "block help");
        static_cast<QDialog*>(m)->reject();
    });
    biblioteca->vt->setFocus();
    Tecla(Qt::Key_F1);
    EXPECT_TRUE(Respondido());
    SairDescartando();
}

// The packages' pages in the block property dialog (an SMS message, an HTTP POST, an MQTT payload
// with its repository picker) and the tags module's window with its payload dialog.
TEST_F(Colar, ThePackagesEditors) {
    TMainForm& w = IniciarNaAmostra();
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")));
    ASSERT_TRUE(Clicar({"Projeto", "Novo diagrama"}));
    Projeto* p = w.GetGrupo()->GetProjetoAtivo();
    ASSERT_NE(p, nullptr);
    TFormDiagramaExe* editor = dynamic_cast<TFormDiagramaExe*>(jornada::JanelaAtiva(w));
    ASSERT_NE(editor, nullptr);
    for (const char* bloco : {"SmsMensagem", "HttpPost", "MqttPublicaPayload"})
        NoDialogoDoBloco(*editor, bloco, [this, bloco](QWidget* m) {
            ColarEmTodos(m, bloco);
            for (QAbstractButton* b : m->findChildren<QAbstractButton*>(QStringLiteral("btnRepositorio"))) {
                Responder(QStringLiteral("Selecionar payload"), [this](QWidget* seletor) {
                    ColarEmTodos(seletor, "payload repository");
                    static_cast<QDialog*>(seletor)->reject();
                });
                jornada::MostrarPaginas(b);
                b->click();
            }
        });

    NoDialogoDoBloco(*editor, "TagInteira", [](QWidget*) {});
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("TAGs")));
    auto* tags = dynamic_cast<TFormModuloMain*>(w.MDI->activeSubWindow());
    ASSERT_NE(tags, nullptr);
    ASSERT_TRUE(Esperar([tags] { return tags->GetEditor() != nullptr; }, 5000));
    ColarEmTodos(tags, "tags window");
    Responder(QStringLiteral("Alterar PAYLOAD"), [this](QWidget* m) {
        ColarEmTodos(m, "tags payload");
        static_cast<QDialog*>(m)->reject();
    });
    jornada::ClicarBotao(tags, QStringLiteral("Novo..."));
    EXPECT_TRUE(Respondido());
    SairDescartando();
}

} // namespace
