// A file of the image's name that no build wrote, met by Projeto ▸ Compilar through the real main
// window: the question names it; Escape answers nothing, Enter keeps it (byte for byte, said in
// the messages, the build stops short of writing over it); "Sim" gives it up; a build's own image
// then goes at the next build without a question.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "Acoes.h"
#include "Ajudantes.h"
#include "ApoioShell.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ListaMensagens.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

using Saidas = Jornada;

TEST_F(Saidas, AFileOfTheImagesNameGoesOnlyOnceTheUserGaveItUp) {
    IniciarNaAmostra();
    const QString imagem = QFileInfo(grupoAmostra).absolutePath() + QStringLiteral("/Climatizacao.kyexe");
    const QByteArray meu = "a imagem que o usuario guardou";
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(imagem, meu));
    const QString pergunta = QString::fromUtf8("não foram gravados");

    // Escape leaves the question up; Enter takes its default, which keeps the file.
    bool aberta = false, nomeada = false;
    Responder(pergunta, [&](QWidget* m) {
        nomeada = jornada::TextoDe(m).contains(QDir::toNativeSeparators(imagem));
        TeclaNoFoco(m, Qt::Key_Escape);
        aberta = m->isVisible();
        TeclaNoFoco(m, Qt::Key_Return);
    });
    ASSERT_TRUE(Compilar());
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(nomeada);
    EXPECT_TRUE(aberta) << "Escape answered the question";
    EXPECT_EQ(LerArquivo(imagem), meu);
    const QString nome = QDir::toNativeSeparators(imagem);
    EXPECT_EQ(Mensagens().count(TextoF(textos::kSaidaMantida, {nome})), 1) << Mensagens().toStdString();
    EXPECT_EQ(Mensagens().count(TextoF(textos::kSaidaAlheia, {nome})), 1) << Mensagens().toStdString();

    // "Sim": it goes, and the build writes its image there.
    ResponderBotao(QStringLiteral("Sim"), pergunta);
    ASSERT_TRUE(Compilar());
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(Mensagens().contains(Texto(textos::kProjetoCompilado))) << Mensagens().toStdString();
    const QByteArray construida = LerArquivo(imagem);
    EXPECT_FALSE(construida.isEmpty());
    EXPECT_NE(construida, meu);

    // Its own image, as it wrote it, goes at the next build with no question.
    ASSERT_TRUE(Compilar());
    EXPECT_TRUE(Mensagens().contains(Texto(textos::kProjetoCompilado))) << Mensagens().toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

} // namespace
