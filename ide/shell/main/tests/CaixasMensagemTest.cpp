#include <memory>

#include <QCloseEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "DialogosWidgets.h"
#include "TFormAviso.h"
#include "TFormAvisoNaoSalvo.h"
#include "TFormConfirmacao.h"
#include "TFormErro.h"
#include "TFormInfo.h"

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

TEST(CaixasMensagem, CloseRequestDoesNotEndABoxEscapePressesItsCancellingButton) {
    TFormConfirmacao c(nullptr, QStringLiteral("?"));
    c.show();
    QCloseEvent e;
    QApplication::sendEvent(&c, &e);
    EXPECT_FALSE(e.isAccepted());
    EXPECT_TRUE(c.isVisible());
    // "Não" is the button that Enter presses, and the one Escape does.
    for (const QPushButton* b : c.findChildren<QPushButton*>())
        EXPECT_EQ(b->isDefault(), b->text() == QString::fromUtf8("Não"));
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(c.result(), 7);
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
