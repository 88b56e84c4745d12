// The group's lock and its saves as a user meets them: a lock file a crash left behind, a save-as
// that fails, a hand-made group file whose entries do not resolve. A second program on the group
// is this test program run again (see TravasOutroPrograma.DISABLED_TravaOGrupo).

#include <memory>

#include <QDir>

#include "Acoes.h"
#include "Ajudantes.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "Jornada.h"
#include "OutroPrograma.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

// The other program: it takes the group's lock as the program does when it opens a group.
TEST(TravasOutroPrograma, DISABLED_TravaOGrupo) {
    teste::SegurarGrupo([](const QString& arquivo) {
        auto g = std::make_unique<GrupoProjetos>(QStringLiteral("Outro"), true);
        return g->Travar(arquivo) ? std::move(g) : nullptr;
    });
}

struct Travas : Jornada {
    // Every box that shows from now on, closed with its "OK" and noted.
    void NotarCaixas(int quantas) {
        for (int i = 0; i < quantas; ++i)
            Notar(QStringLiteral("OK"));
    }
    // Arquivo ▸ Salvar como into `pasta`; the box it showed.
    QString SalvarComoFalhando(const QString& pasta) {
        notadas.clear();
        ResponderArquivo(pasta);
        NotarCaixas(1);
        EXPECT_TRUE(Clicar({"Arquivo", "Salvar como"}));
        EXPECT_TRUE(Respondido());
        return notadas.value(0);
    }
    // Everything in a folder.
    static QStringList Conteudo(const QString& pasta) {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

// A lock file that a crash left empty: nobody holds it, and the group opens, held now by this
// program. One that holds anything but a lock is no lock of ours: the group opens, the file is
// kept as it is, and the box says so.
TEST_F(Travas, AGroupWhoseLockFileNobodyHoldsOpens) {
    const QString grupo = CopiaDaAmostra(QStringLiteral("grupo")) + QStringLiteral("/Amostra.dvgrupo");
    for (const QByteArray& conteudo : {QByteArray(), QByteArray("lixo\n")}) {
        const bool vazia = conteudo.isEmpty();
        SCOPED_TRACE(vazia ? "empty" : "no lock");
        ASSERT_NO_FATAL_FAILURE(EscreverArquivo(grupo + QStringLiteral(".lock"), conteudo));
        notadas.clear();
        if (!vazia)
            NotarCaixas(1);
        Iniciar({grupo});
        ASSERT_NE(janela()->GetGrupo(), nullptr);
        EXPECT_EQ(janela()->GetGrupo()->GetArquivo(), grupo);
        EXPECT_EQ(janela()->GetGrupo()->GetNumProjetos(), 2);
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        if (vazia)
            EXPECT_FALSE(OutroAbre(grupo));
        else {
            ASSERT_EQ(notadas.size(), 1);
            EXPECT_TRUE(notadas[0].contains(grupo + QStringLiteral(".lock"))) << notadas[0].toStdString();
            EXPECT_EQ(LerArquivo(grupo + QStringLiteral(".lock")), conteudo);
        }
        ResponderBotao(QString::fromUtf8("Não salvar"));
        EXPECT_TRUE(Sair());
        EsquecerRespostas();
    }
}

// Arquivo ▸ Salvar como into a folder where a document cannot be written, then into one where no
// lock can be made: each says why, writes nothing there, and the window keeps its group, its file
// and its lock.
TEST_F(Travas, ASaveAsThatFailsWritesNothingThereAndTheGroupKeepsItsLock) {
    const QString grupo = CopiaDaAmostra(QStringLiteral("grupo")) + QStringLiteral("/Amostra.dvgrupo");
    Iniciar({grupo});
    ASSERT_NE(janela()->GetGrupo(), nullptr);
    ASSERT_FALSE(OutroAbre(grupo));

    const QString copia = trabalho + QStringLiteral("/copia");
    QDir().mkpath(copia + QStringLiteral("/Temperatura.dvdgr"));
    const QString erro = SalvarComoFalhando(copia);
    EXPECT_TRUE(erro.contains(copia + QStringLiteral("/Temperatura.dvdgr"))) << erro.toStdString();
    EXPECT_EQ(Conteudo(copia), QStringList{QStringLiteral("Temperatura.dvdgr")})
        << "the save went on past the document it could not write";
    EXPECT_EQ(janela()->GetGrupo()->GetArquivo(), grupo);
    EXPECT_FALSE(OutroAbre(grupo)) << "a second program opens the group this one has open";

    const QString semTrava = trabalho + QStringLiteral("/semTrava");
    QDir().mkpath(semTrava + QStringLiteral("/Amostra.dvgrupo.lock"));
    EXPECT_TRUE(SalvarComoFalhando(semTrava).contains(
        TextoF(textos::kTravaPastaNoLugar, {semTrava + QStringLiteral("/Amostra.dvgrupo.lock")})));
    EXPECT_EQ(Conteudo(semTrava), QStringList{QStringLiteral("Amostra.dvgrupo.lock")});
    EXPECT_EQ(janela()->GetGrupo()->GetArquivo(), grupo);
    EXPECT_FALSE(OutroAbre(grupo)) << "a second program opens the group this one has open";

    ResponderBotao(QString::fromUtf8("Não salvar"));
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
    EXPECT_TRUE(OutroAbre(grupo)) << "the program left its lock behind";
}

// A hand-made group file whose entries do not resolve: a folder that is not there on the way, a
// project file taken for a folder. Saved, they are written back as written, and the next open
// again finds no project the group file does not name.
TEST_F(Travas, EntriesThatDoNotResolveAreSavedAsWritten) {
    const QString grupo = CopiaDaAmostra(QStringLiteral("grupo")) + QStringLiteral("/Amostra.dvgrupo");
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(grupo, "<grupo ativo=\"Climatizacao\">"
                                                   "<projeto path=\"c/../Climatizacao.dvequip\"/>"
                                                   "<projeto path=\"Media.dvbloco/\"/></grupo>"));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "opened" : "opened again after the save");
        notadas.clear();
        NotarCaixas(2);
        Iniciar({grupo});
        ASSERT_TRUE(Respondido());
        ASSERT_NE(janela()->GetGrupo(), nullptr);
        EXPECT_EQ(janela()->GetGrupo()->GetNumProjetos(), 0)
            << "a project the group file does not name opened";
        EXPECT_EQ(janela()->GetGrupo()->GetProjetosNaoAbertos().size(), 2);
        if (vez == 0) {
            ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        }
        const QByteArray salvo = LerArquivo(grupo);
        EXPECT_TRUE(salvo.contains("path=\"c/../Climatizacao.dvequip\"")) << salvo.toStdString();
        EXPECT_TRUE(salvo.contains("path=\"Media.dvbloco/\"")) << salvo.toStdString();
        ResponderBotao(QString::fromUtf8("Não salvar"));
        EXPECT_TRUE(Sair());
        EsquecerRespostas();
    }
}

} // namespace
