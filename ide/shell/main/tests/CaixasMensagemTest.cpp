#include <functional>
#include <memory>

#include <QCloseEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "AmostraEditorDiagrama.h"
#include "ApoioShell.h"
#include "DialogosWidgets.h"
#include "EditoresDiagrama.h"
#include "PonteDialogos.h"
#include "PonteDialogosPacotes.h"
#include "TFormAviso.h"
#include "TFormAvisoNaoSalvo.h"
#include "TFormCodigo.h"
#include "TFormConfirmacao.h"
#include "TFormErro.h"
#include "TFormInfo.h"
#include "Textos.h"

namespace {

QStringList Botoes(const QWidget& w) {
    QStringList r;
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        r << b->text();
    return r;
}

TEST(CaixasMensagem, EachKindHasItsCaptionButtonsAndAnswers) {
    DialogosWidgets servico;
    struct Caso {
        TipoDialogo tipo;
        QString titulo;
        QStringList botoes;
        QString clicar;
        int resposta;
    };
    const Caso casos[] = {
        {TipoDialogo::Erro, "Erro", {"OK"}, "OK", 1},
        {TipoDialogo::Aviso, "Aviso", {"OK"}, "OK", 1},
        {TipoDialogo::Informacao, QString::fromUtf8("Informação"), {"OK"}, "OK", 1},
        {TipoDialogo::Confirmacao,
         QString::fromUtf8("Confirmação"),
         {"Sim", QString::fromUtf8("Não")},
         "Sim",
         6},
        {TipoDialogo::Confirmacao,
         QString::fromUtf8("Confirmação"),
         {"Sim", QString::fromUtf8("Não")},
         QString::fromUtf8("Não"),
         7},
    };
    for (const Caso& c : casos) {
        QString titulo;
        QStringList botoes;
        QuandoModal([&](QWidget* m) {
            titulo = m->windowTitle();
            botoes = Botoes(*m);
            for (QPushButton* b : m->findChildren<QPushButton*>())
                if (b->text() == c.clicar)
                    b->click();
        });
        EXPECT_EQ(servico.Mostrar(c.tipo, QStringLiteral("texto")), c.resposta) << c.titulo.toStdString();
        EXPECT_EQ(titulo, c.titulo);
        EXPECT_EQ(botoes, c.botoes);
    }
}

TEST(CaixasMensagem, SixLinesMakeTheBoxThirtyPixelsTallerThanFour) {
    TFormErro quatro(nullptr, QStringLiteral("1\n2\n3\n4"));
    TFormErro um(nullptr, QStringLiteral("1"));
    TFormErro seis(nullptr, QStringLiteral("1\n2\n3\n4\n5\n6"));
    EXPECT_EQ(quatro.Panel1->height(), TFormGeral::kAlturaPainel);
    EXPECT_EQ(um.Panel1->height(), TFormGeral::kAlturaPainel);
    EXPECT_EQ(seis.Panel1->height() - quatro.Panel1->height(), 30);
    EXPECT_EQ(seis.sizeHint().height() - quatro.sizeHint().height(), 30);
}

// A box shows all its text, however its words fall: a path or a library's symbol longer than a line
// (the loader's words for a refused package) is broken where the memo breaks it, and the panel is
// as tall as the lines it makes.
TEST(CaixasMensagem, AWordLongerThanALineIsShownWhole) {
    const QString simbolo = QStringLiteral("_ZN7payload16TFrPayloadEditor14MostrarNaoLidoERK7QStringS3_");
    const QString textos[] = {
        QStringLiteral("Não foi possível carregar /usr/lib/dravik/Modulos/MQTT.so. Os projetos que "
                       "dependem deste módulo não serão compilados.\nMQTT.so: o carregador o recusa: "
                       "/usr/lib/dravik/Modulos/MQTT.so: undefined symbol: ") +
            simbolo,
        QString(400, u'x'),
        QStringLiteral("curto"),
        QStringLiteral("1\n2\n3\n4"),
        QStringLiteral("1\n2\n3\n4\n5\n6"),
        QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"),
    };
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        TFormErro caixa(nullptr, texto);
        caixa.show();
        QCoreApplication::processEvents();
        // Nothing of the text lies outside the memo: its last line ends inside it, and no line runs
        // past its right side.
        QTextCursor fim(caixa.lbMsg->document());
        fim.movePosition(QTextCursor::End);
        EXPECT_LE(caixa.lbMsg->cursorRect(fim).bottom(), caixa.lbMsg->viewport()->height());
        EXPECT_EQ(caixa.lbMsg->horizontalScrollBar()->maximum(), 0);
        caixa.hide();
    }
}

TEST(CaixasMensagem, CloseRequestDoesNotEndABox) {
    TFormConfirmacao c(nullptr, QStringLiteral("?"));
    c.show();
    QCloseEvent e;
    QApplication::sendEvent(&c, &e);
    EXPECT_FALSE(e.isAccepted());
    EXPECT_TRUE(c.isVisible());
}

// The key sent to the focused widget of the box that `abrir` shows: the caption of the button it
// pressed, or "aberta" when the box stayed open (it is then ended by the test).
QString Tecla(const std::function<void()>& abrir, Qt::Key tecla) {
    QString premido;
    QuandoModal([&](QWidget* m) {
        for (QPushButton* b : m->findChildren<QPushButton*>())
            QObject::connect(b, &QPushButton::clicked, m, [&premido, b] { premido = b->text(); });
        TeclaNoFoco(m, tecla);
        if (premido.isEmpty() && m->isVisible()) {
            premido = QStringLiteral("aberta");
            static_cast<QDialog*>(m)->done(-1);
        }
    });
    abrir();
    return premido;
}

// Every question that guards unsaved work or removes something, asked as its caller asks it:
// Escape picks no answer where there is no cancel choice, and Enter takes the one that keeps the
// work, which the caller names (a removal or a replacement names none).
TEST(CaixasMensagem, NoKeyPicksTheAnswerThatDropsWork) {
    DialogosWidgets servico;
    ServicoDialogos* anterior = DefinirServicoDialogos(&servico);
    InstalarPonteDialogosPacotes();
    const auto salvar = [](const QString& texto) {
        return [texto] { MostrarDialogo(TipoDialogo::Confirmacao, texto, RespostaSegura::Sim); };
    };
    const auto pergunta = [](const char* texto) {
        return [texto] { MostrarDialogo(TipoDialogo::Confirmacao, QString::fromUtf8(texto)); };
    };
    struct Caso {
        const char* caixa;
        std::function<void()> abrir;
        const char* escape;
        const char* enter;
    };
    const Caso casos[] = {
        // "Não" drops the document's edits.
        {"save the diagram at its window's close", salvar(Texto(textos::kSalvarAlteracoesDiagrama)), "aberta",
         "Sim"},
        {"save the document at its window's close", salvar(Texto(textos::kSalvarAlteracoes)), "aberta",
         "Sim"},
        {"a save question in other words",
         salvar(QString::fromUtf8("Deseja salvar as alterações no diagrama 'Ventilacao'?")), "aberta", "Sim"},
        // "Sim" removes or replaces.
        {"remove a diagram", pergunta("Tem certeza que deseja remover o diagrama?"), "aberta", "Não"},
        {"remove a code", pergunta("Tem certeza que deseja remover o código?"), "aberta", "Não"},
        {"remove a project", pergunta("Tem certeza que deseja remover 'Clima3' do projeto?"), "aberta",
         "Não"},
        {"remove a module", pergunta("Tem certeza que deseja remover o módulo selecionado?"), "aberta",
         "Não"},
        {"remove a variable", pergunta("Tem certeza que deseja remover a variável selecionada?"), "aberta",
         "Não"},
        {"replace a file changed on disk",
         pergunta("O arquivo '/g/Ventilacao.dvdgr' foi alterado no disco depois de lido por este "
                  "programa. Substituí-lo pelo conteúdo deste programa?"),
         "aberta", "Não"},
        {"overwrite an export", pergunta("O arquivo '/x/Ventilacao.dvdgr' já existe. Sobrescrever?"),
         "aberta", "Não"},
        {"replace outdated blocks",
         pergunta("Um ou mais blocos estão desatualizados no diagrama 'Ventilacao':\r\n- PID\r\n"
                  "\r\nDeseja substituir os blocos pelas suas versões atualizadas? O diagrama será "
                  "salvo com os novos blocos. Continuar?"),
         "aberta", "Não"},
        {"save before an action",
         pergunta("O projeto deve ser salvo no mínimo uma vez antes de "
                  "realizar a ação. Salvar?"),
         "aberta", "Não"},
        // The group's changes at quit, open or close: it offers Cancelar.
        {"the unsaved group", [] { TFormAvisoNaoSalvo(nullptr, QStringLiteral("Clima")).exec(); }, "Cancelar",
         "Salvar"},
        // A package page tells and asks nothing: its one button.
        {"a package's message",
         [] {
             ponte_dialogos::PedirMensagemPonte(ponte_dialogos::Icone::Aviso, QStringLiteral("Pacote"),
                                                QStringLiteral("Valor fora da faixa."), QString(), nullptr);
         },
         "OK", "OK"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        EXPECT_EQ(Tecla(c.abrir, Qt::Key_Escape), QString::fromUtf8(c.escape)) << "Escape";
        EXPECT_EQ(Tecla(c.abrir, Qt::Key_Return), QString::fromUtf8(c.enter)) << "Enter";
    }
    DefinirServicoDialogos(anterior);
}

// The block project's editors ask it themselves as their window closes: Enter saves.
TEST(CaixasMensagem, EnterOnAnEditorsSaveQuestionSaves) {
    AmostraEditorDiagrama amostra;
    ProjetoBloco projeto(&amostra.grupo, "B", "d", QString::fromUtf8("1.0¿1"), amostra.opcoes.get());
    projeto.CriarDocumentosNovos();
    DialogosWidgets servico;
    ServicoDialogos* anterior = DefinirServicoDialogos(&servico);
    const std::pair<ComponenteProjeto*, TFormMDIBase* (*)(ComponenteProjeto*)> casos[] = {
        {projeto.GetDesenho(), CriarEditorDiagrama}, {projeto.GetCodigoPorNome("exec"), CriarEditorCodigo}};
    for (const auto& [documento, criar] : casos) {
        SCOPED_TRACE(documento->GetNome().toStdString());
        TFormMDIBase* janela = criar(documento);
        ASSERT_NE(janela, nullptr);
        documento->SetModificado(true);
        EXPECT_EQ(Tecla([janela] { janela->close(); }, Qt::Key_Return), "Sim");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(documento->GetEditor(), nullptr);
    }
    DefinirServicoDialogos(anterior);
}

TEST(CaixasMensagem, UnsavedChangesBoxNamesTheProjectAndAnswersThreeWays) {
    const std::pair<QString, int> casos[] = {
        {"Salvar", 6}, {QString::fromUtf8("Não salvar"), 11}, {"Cancelar", 2}};
    for (const auto& [botao, resposta] : casos) {
        TFormAvisoNaoSalvo a(nullptr, QStringLiteral("Caldeira"));
        EXPECT_EQ(a.windowTitle(), "Aviso");
        EXPECT_EQ(a.lbMsg->toPlainText(),
                  "Um ou mais arquivos do projeto 'Caldeira' foram alterados. Salvar?");
        ClicarNoModal(botao);
        EXPECT_EQ(a.exec(), resposta);
    }
}

} // namespace
