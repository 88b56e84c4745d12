// Files the program does not hold, as a user meets them: a pending list a save that did not end
// left (or one copied with the folder) opens the group and removes nothing it names but what the
// save left, and a save-as into a folder of another group asks before it replaces that group's
// files, and an exported diagram stays its project's own. An import copies its project into the
// group's folder through a temporary of its own: what lies at a name a temporary once had (a link
// to another group's file, a FIFO, a folder) is left as it was.

#include <sys/stat.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "Acoes.h"
#include "Ajudantes.h"
#include "EstampaArquivo.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

using Alheios = Jornada;

// The sample's folder with a list beside its group file naming a note of the user, another group
// of the folder and its project (each as it is now, as if the save had written it), and the
// group's own lock: the group opens, all four stay, the user is told once which of those the list
// claims were kept, and the group stays held against a second program.
TEST_F(Alheios, AHostilePendingListRemovesNothingAndTheGroupStaysHeld) {
    const QString grupo = CopiaDaAmostra(QStringLiteral("grupo")) + QStringLiteral("/Amostra.dvgrupo");
    const QString pasta = QFileInfo(grupo).path();
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(pasta + QStringLiteral("/leia-me.txt"), "notas"));
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(pasta + QStringLiteral("/Outro.dvgrupo"),
                                            "<grupo ativo=\"\"><projeto path=\"Outro.dvequip\"/></grupo>"));
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(pasta + QStringLiteral("/Outro.dvequip"), "<projeto/>"));
    QByteArray lista = QByteArray(GrupoProjetos::kCabecalhoPendentes) + "\t0\n";
    for (const char* nome : {"leia-me.txt", "Outro.dvgrupo", "Outro.dvequip"})
        lista += (QString::fromUtf8(nome) + u'\t' +
                  EstampaArquivo::De(pasta + u'/' + QLatin1String(nome)).Campos() + u'\n')
                     .toUtf8();
    lista += "Amostra.dvgrupo.lock\n";
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(grupo + QStringLiteral(".pendentes"), lista));
    Notar(QStringLiteral("OK"));
    Iniciar({grupo});
    ASSERT_TRUE(Respondido());
    ASSERT_NE(janela()->GetGrupo(), nullptr);
    EXPECT_EQ(janela()->GetGrupo()->GetNumProjetos(), 2);
    ASSERT_EQ(notadas.size(), 1);
    for (const char* nome : {"leia-me.txt", "Outro.dvgrupo", "Outro.dvequip", "Amostra.dvgrupo.lock"}) {
        EXPECT_TRUE(QFileInfo(pasta + u'/' + QLatin1String(nome)).isFile()) << nome;
        // The lock was only named ahead: no save wrote it, nothing of it to tell.
        EXPECT_EQ(notadas[0].contains(pasta + u'/' + QLatin1String(nome)),
                  std::string_view(nome) != "Amostra.dvgrupo.lock")
            << nome;
    }
    EXPECT_EQ(LerArquivo(pasta + QStringLiteral("/leia-me.txt")), "notas");
    EXPECT_FALSE(OutroAbre(grupo)) << "a second program opens the group this one has open";
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    ResponderBotao(QString::fromUtf8("Não salvar"));
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

// Arquivo ▸ Salvar como into a folder whose Climatizacao.dvequip and Temperatura.dvdgr are another
// group's: one question names both before anything is written. "Não" keeps them byte for byte and
// the window keeps its group; "Sim" replaces them and the group moves there.
TEST_F(Alheios, SaveAsOverAnotherGroupsFilesAsksFirst) {
    const QString grupo = CopiaDaAmostra(QStringLiteral("grupo")) + QStringLiteral("/Amostra.dvgrupo");
    const QString pasta = CopiaDaAmostra(QStringLiteral("outra"));
    const QString outra = pasta + QStringLiteral("/Amostra.dvgrupo");
    ASSERT_TRUE(QFile::rename(outra, pasta + QStringLiteral("/Outra.dvgrupo")));
    const QStringList deOutro = {pasta + QStringLiteral("/Climatizacao.dvequip"),
                                 pasta + QStringLiteral("/Temperatura.dvdgr")};
    for (const QString& c : deOutro)
        ASSERT_NO_FATAL_FAILURE(EscreverArquivo(c, LerArquivo(c) + "<!-- do outro grupo -->"));
    const QByteArray antes0 = LerArquivo(deOutro[0]), antes1 = LerArquivo(deOutro[1]);
    Iniciar({grupo});
    ASSERT_NE(janela()->GetGrupo(), nullptr);

    notadas.clear();
    ResponderArquivo(pasta);
    Notar(QString::fromUtf8("Não"));
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(notadas.size(), 1);
    for (const QString& c : deOutro)
        EXPECT_TRUE(notadas[0].contains(c)) << notadas[0].toStdString();
    EXPECT_EQ(LerArquivo(deOutro[0]), antes0);
    EXPECT_EQ(LerArquivo(deOutro[1]), antes1);
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/Amostra.dvgrupo")));
    EXPECT_EQ(janela()->GetGrupo()->GetArquivo(), grupo);
    EXPECT_FALSE(OutroAbre(grupo)) << "a second program opens the group this one has open";

    notadas.clear();
    ResponderArquivo(pasta);
    Notar(QStringLiteral("Sim"));
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(notadas.size(), 1);
    EXPECT_FALSE(LerArquivo(deOutro[0]).contains("do outro grupo"));
    EXPECT_EQ(janela()->GetGrupo()->GetArquivo(), pasta + QStringLiteral("/Amostra.dvgrupo"));
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

// Exportar... on a diagram writes a copy in another folder and leaves the diagram its own file:
// the group's next save names the diagram's own file, not the copy's.
TEST_F(Alheios, AnExportedDiagramStaysItsProjectsOwnAtTheNextSave) {
    IniciarNaAmostra();
    const QString pasta = QFileInfo(grupoAmostra).absolutePath();
    const QString copia = trabalho + QStringLiteral("/exportado");
    ASSERT_TRUE(QDir().mkpath(copia));
    ResponderArquivo(copia);
    ASSERT_TRUE(jornada::MenuDoNo(*janela(), QStringLiteral("Temperatura"), QStringLiteral("Exportar...")));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(QFileInfo(copia + QStringLiteral("/Temperatura.dvdgr")).isFile());

    // A rename makes the project's file be written anew.
    janela()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela()));
    ASSERT_TRUE(
        jornada::RenomearNaArvore(*janela(), QStringLiteral("Ventilacao"), QStringLiteral("Ventilacao2")));
    ASSERT_TRUE(Botao(QStringLiteral("Salvar")));
    ASSERT_TRUE(Esperar([&] { return !janela()->GetGrupo()->GetProjeto(0)->GetModificado(); }));
    const QByteArray projeto = LerArquivo(pasta + QStringLiteral("/Climatizacao.dvequip"));
    EXPECT_TRUE(projeto.contains("Ventilacao2.dvdgr")) << projeto.toStdString();
    EXPECT_FALSE(projeto.contains("exportado")) << projeto.toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

// Arquivo of the tree: Amostra ▸ Importar Equipamento ou Bloco... brings Outro2.dvequip in from
// another folder while "Outro2.dvequip.copia" in the group's folder is a link to another group's
// Importante.dvequip, a FIFO or a folder: the project comes in without a box, and what lay at that
// name is as it was, the other group's file byte for byte.
TEST_F(Alheios, AnImportWritesNothingThroughWhatLiesAtAnOldTemporarysName) {
    const QString fora = trabalho + QStringLiteral("/fora");
    const QString outroGrupo = trabalho + QStringLiteral("/outro-grupo");
    ASSERT_TRUE(QDir().mkpath(fora));
    QByteArray projeto =
        LerArquivo(CopiaDaAmostra(QStringLiteral("origem")) + QStringLiteral("/Climatizacao.dvequip"));
    projeto.replace("nome=\"Climatizacao\"", "nome=\"Outro2\"");
    projeto.replace(projeto.indexOf("<diagramas>"),
                    projeto.indexOf("</codigos>") + 10 - projeto.indexOf("<diagramas>"), "");
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(fora + QStringLiteral("/Outro2.dvequip"), projeto));
    const QByteArray importante = "<projeto nome=\"Importante\"/>";
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(outroGrupo + QStringLiteral("/Importante.dvequip"), importante));

    enum Plantado { Link, Fifo, Pasta };
    for (const Plantado plantado : {Link, Fifo, Pasta}) {
        SCOPED_TRACE(plantado);
        const QString pasta = CopiaDaAmostra(QStringLiteral("importa%1").arg(plantado));
        const QString copia = pasta + QStringLiteral("/Outro2.dvequip.copia");
        switch (plantado) {
        case Link:
            ASSERT_TRUE(QFile::link(outroGrupo + QStringLiteral("/Importante.dvequip"), copia));
            break;
        case Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(copia).constData(), 0600), 0);
            break;
        case Pasta:
            ASSERT_TRUE(QDir().mkpath(copia + QStringLiteral("/dentro")));
            break;
        }
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        ResponderArquivo(fora + QStringLiteral("/Outro2.dvequip"));
        ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Amostra"),
                                      QStringLiteral("Importar Equipamento ou Bloco...")));
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        EXPECT_EQ(w.GetGrupo()->GetNumProjetos(), 3);
        EXPECT_EQ(LerArquivo(pasta + QStringLiteral("/Outro2.dvequip")), projeto);
        EXPECT_EQ(LerArquivo(outroGrupo + QStringLiteral("/Importante.dvequip")), importante);
        const QFileInfo info(copia);
        struct stat st {};
        switch (plantado) {
        case Link:
            EXPECT_EQ(info.symLinkTarget(), outroGrupo + QStringLiteral("/Importante.dvequip"));
            break;
        case Fifo:
            EXPECT_TRUE(::lstat(QFile::encodeName(copia).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
            break;
        case Pasta:
            EXPECT_TRUE(QFileInfo(copia + QStringLiteral("/dentro")).isDir());
            break;
        }
        inesperados.clear();
        ResponderBotao(QString::fromUtf8("Não salvar"));
        ASSERT_TRUE(Sair());
        EsquecerRespostas();
    }
}

} // namespace
