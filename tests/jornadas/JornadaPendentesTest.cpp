// The list a save keeps beside the group file, as a user meets it: what lies at its name and was
// told kept stays at the next save unless the user gives it up, and a save that ended leaves no
// list that a later open would act on.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Acoes.h"
#include "Ajudantes.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

using Pendentes = Jornada;

// A 100 MB file at the list's name: the open says it is kept as it is. A new diagram and
// Arquivo ▸ Salvar: the save names it and asks before anything is written; "Não" keeps it whole.
TEST_F(Pendentes, AFileToldKeptStaysAtTheNextSave) {
    const QString grupo = CopiaDaAmostra(QStringLiteral("grupo")) + QStringLiteral("/Amostra.dvgrupo");
    const QString lista = grupo + QStringLiteral(".pendentes");
    constexpr qint64 kTamanho = 100LL * 1024 * 1024;
    {
        QFile f(lista);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("do usuario\n") > 0);
        ASSERT_TRUE(f.resize(kTamanho));
    }
    Notar(QStringLiteral("OK"), QString::fromUtf8("foi mantido como está"));
    TMainForm& w = Iniciar({grupo});
    ASSERT_TRUE(Respondido());
    ASSERT_NE(w.GetGrupo(), nullptr);
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(notadas[0].contains(lista)) << notadas[0].toStdString();

    ASSERT_NE(NovoDiagrama(), nullptr);
    notadas.clear();
    Notar(QString::fromUtf8("Não"), lista);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_TRUE(Respondido()) << "saved over the file without asking";
    ASSERT_TRUE(QFileInfo(lista).isFile()) << "the file told kept is gone";
    EXPECT_EQ(QFileInfo(lista).size(), kTamanho);
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(11), "do usuario\n");
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EsquecerRespostas();
    SairSemSalvar(1, true);
}

// The sample opened with Media.dvbloco damaged, then Arquivo ▸ Salvar como into a new folder: the
// save ends and leaves no list there. Media made whole again and Climatizacao dropped from that
// group file outside the program: the next open keeps every file of Climatizacao and says nothing.
TEST_F(Pendentes, AFinishedSaveAsLeavesNoListBehind) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString media = pasta + QStringLiteral("/Media.dvbloco");
    const QByteArray inteiro = LerArquivo(media);
    ASSERT_FALSE(inteiro.isEmpty());
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(media, "<projeto"));
    Notar(QStringLiteral("OK"), Texto(textos::kArquivoInvalidoProjeto));
    Iniciar({grupo});
    ASSERT_TRUE(Respondido());
    ASSERT_NE(janela()->GetGrupo(), nullptr);

    const QString nova = trabalho + QStringLiteral("/nova");
    ASSERT_TRUE(QDir().mkpath(nova));
    const QString novoGrupo = nova + QStringLiteral("/Amostra.dvgrupo");
    ResponderArquivo(nova);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(janela()->GetGrupo()->GetArquivo(), novoGrupo);
    EXPECT_FALSE(QFileInfo::exists(novoGrupo + QStringLiteral(".pendentes")))
        << "a save that ended left its list";
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_TRUE(Sair());
    EsquecerRespostas();

    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(media, inteiro));
    QByteArray semClima = LerArquivo(novoGrupo);
    const qsizetype i = semClima.indexOf("<projeto path=\"Climatizacao.dvequip\"");
    ASSERT_GE(i, 0) << semClima.toStdString();
    semClima.remove(i, semClima.indexOf('\n', i) + 1 - i);
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(novoGrupo, semClima));
    const QStringList clima = {QStringLiteral("Climatizacao.dvequip"), QStringLiteral("Temperatura.dvdgr"),
                               QStringLiteral("Ventilacao.dvdgr"), QStringLiteral("Calculos.dvasm")};
    Iniciar({novoGrupo});
    ASSERT_NE(janela()->GetGrupo(), nullptr);
    EXPECT_EQ(janela()->GetGrupo()->GetNumProjetos(), 1);
    for (const QString& f : clima)
        EXPECT_TRUE(QFileInfo(nova + u'/' + f).isFile()) << "removed at the open: " << f.toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    ResponderBotao(QString::fromUtf8("Não salvar"));
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

} // namespace
