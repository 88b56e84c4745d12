// A copy keeps its source's permission bits, within what the umask leaves: a private diagram's
// duplicate, an imported diagram or project, an export and a save into another folder (its
// documents and its group file) come out as private as their source, never readable by all.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "Acoes.h"
#include "Ajudantes.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;

using ModoCopias = Jornada;

// Uses lstat, so a symbolic link answers with its own mode and not its target's. The 07777 mask
// drops the file type and keeps the special bits along with rwx. A path that cannot be read gives
// 0, which no row expects, so it fails the comparison.
mode_t Modo(const QString& caminho) {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The umask the rows assume, the caller's given back.
struct Umask {
    // umask sets the new mask and returns the old one in the same call. The mask belongs to the
    // whole process, so it also governs the files the program creates during the test.
    explicit Umask(mode_t m) : antiga(::umask(m)) {}
    ~Umask() { ::umask(antiga); }
    mode_t antiga;
};

// Each value selects both a source and copy pair and the user action that makes the copy. A new
// value needs a case in both switches of the test and a row in its table.
enum class Porta {
    Duplicar,
    ImportarDiagrama,
    ImportarProjeto,
    ExportarDiagrama,
    ExportarProjeto,
    SalvarComo,
    SalvarComoGrupo
};

// Runs each door with each mode, 7 x 3 = 21 rounds. Every round has its own sample folder and its
// own start of the program, so no copy is left from an earlier one.
TEST_F(ModoCopias, EachCopyTakesItsSourcesMode) {
    const Umask umask(022);
    const struct {
        const char* nome;
        Porta porta;
    } portas[] = {
        {"Duplicar", Porta::Duplicar},
        {"Importar diagrama", Porta::ImportarDiagrama},
        {"Importar equipamento", Porta::ImportarProjeto},
        {"Exportar diagrama", Porta::ExportarDiagrama},
        {"Exportar equipamento", Porta::ExportarProjeto},
        {"Salvar como", Porta::SalvarComo},
        {"Salvar como, the group file", Porta::SalvarComoGrupo},
    };
    // With umask 022, 0666 becomes 0666 & ~022 = 0644, while 0600 and 0640 have no bits in the
    // mask and must come through whole. A copy created with the usual 0666 would end as 0644 and
    // fail the first two rows.
    const struct { mode_t fonte, copia; } modos[] = {{0600, 0600}, {0640, 0640}, {0666, 0644}};
    int n = 0;
    for (const auto& p : portas) {
        for (const auto& m : modos) {
            SCOPED_TRACE(std::string(p.nome) + " 0" + QString::number(m.fonte, 8).toStdString());
            const QString pasta = CopiaDaAmostra(QStringLiteral("grupo%1").arg(n));
            // The counter advances here, after the group folder used it, so both folders of a
            // round share one number.
            const QString fora = trabalho + QStringLiteral("/fora%1").arg(n++);
            ASSERT_TRUE(QDir().mkpath(fora));
            // An equipment project and a diagram from outside the group, names it does not hold.
            QByteArray projeto = LerArquivo(pasta + QStringLiteral("/Climatizacao.dvequip"));
            projeto.replace("nome=\"Climatizacao\"", "nome=\"Outro2\"");
            // Cuts from the start of <diagramas> to the end of </codigos>; 10 is the length of
            // that closing tag. The outside project then lists none of the documents that stayed
            // in the sample folder.
            projeto.replace(projeto.indexOf("<diagramas>"),
                            projeto.indexOf("</codigos>") + 10 - projeto.indexOf("<diagramas>"), "");
            ASSERT_NO_FATAL_FAILURE(EscreverArquivo(fora + QStringLiteral("/Outro2.dvequip"), projeto));
            ASSERT_TRUE(QFile::copy(pasta + QStringLiteral("/Temperatura.dvdgr"),
                                    fora + QStringLiteral("/Externo.dvdgr")));

            QString fonte, copia;
            switch (p.porta) {
            case Porta::Duplicar:
            case Porta::ExportarDiagrama:
                fonte = pasta + QStringLiteral("/Temperatura.dvdgr");
                copia = p.porta == Porta::Duplicar ? pasta + QStringLiteral("/Temperatura Copia 1.dvdgr")
                                                   : fora + QStringLiteral("/Temperatura.dvdgr");
                break;
            case Porta::ImportarDiagrama:
                fonte = fora + QStringLiteral("/Externo.dvdgr");
                copia = pasta + QStringLiteral("/Externo.dvdgr");
                break;
            case Porta::ImportarProjeto:
                fonte = fora + QStringLiteral("/Outro2.dvequip");
                copia = pasta + QStringLiteral("/Outro2.dvequip");
                break;
            case Porta::ExportarProjeto:
                fonte = pasta + QStringLiteral("/Climatizacao.dvequip");
                copia = fora + QStringLiteral("/Climatizacao.dvequip");
                break;
            case Porta::SalvarComo:
                fonte = pasta + QStringLiteral("/Temperatura.dvdgr");
                copia = fora + QStringLiteral("/Temperatura.dvdgr");
                break;
            case Porta::SalvarComoGrupo:
                fonte = pasta + QStringLiteral("/Amostra.dvgrupo");
                copia = fora + QStringLiteral("/Amostra.dvgrupo");
                break;
            }
            if (p.porta != Porta::ImportarDiagrama && p.porta != Porta::ImportarProjeto) {
                ASSERT_TRUE(QFile::remove(fora + QStringLiteral("/Externo.dvdgr")));
            }
            // chmod ignores the umask, so the source really has 0666 in the third row. It runs
            // before the program starts, so the group is opened with the mode already in place.
            ASSERT_EQ(::chmod(QFile::encodeName(fonte).constData(), m.fonte), 0);

            TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
            ASSERT_NE(w.GetGrupo(), nullptr);
            switch (p.porta) {
            case Porta::Duplicar:
                ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Temperatura"), QStringLiteral("Duplicar")));
                // The duplicate is written with the group's save.
                ASSERT_TRUE(Botao(QStringLiteral("Salvar")));
                // The cleared modified flag shows that the save went through; the copy is looked
                // for only after that.
                ASSERT_TRUE(Esperar([&] { return !w.GetGrupo()->GetProjeto(0)->GetModificado(); }));
                break;
            case Porta::ImportarDiagrama:
                // The answer is queued before the menu is used, because the file dialog opens
                // during that call.
                ResponderArquivo(fonte);
                ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Diagramas"), QStringLiteral("Importar...")));
                break;
            case Porta::ImportarProjeto:
                ResponderArquivo(fonte);
                ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Amostra"),
                                              QStringLiteral("Importar Equipamento ou Bloco...")));
                break;
            case Porta::ExportarDiagrama:
                // Only the folder is answered, and the copy is expected there under its source's
                // file name.
                ResponderArquivo(fora);
                ASSERT_TRUE(
                    jornada::MenuDoNo(w, QStringLiteral("Temperatura"), QStringLiteral("Exportar...")));
                break;
            case Porta::ExportarProjeto:
                ResponderArquivo(fora);
                ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Climatizacao (Vesna)"),
                                              QStringLiteral("Exportar...")));
                break;
            case Porta::SalvarComo:
            case Porta::SalvarComoGrupo:
                // One save serves both doors: they differ only in which file of the result is
                // compared, a document or the group file.
                ResponderArquivo(fora);
                ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
                break;
            }
            if (p.porta != Porta::Duplicar) {
                ASSERT_TRUE(Respondido());
            }
            EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
            // Checked first so that a missing copy is reported by its path and not as mode 0.
            ASSERT_TRUE(QFileInfo(copia).isFile()) << copia.toStdString();
            EXPECT_EQ(Modo(copia), m.copia) << std::oct << Modo(copia);
            // Making the copy must leave the source's own mode alone.
            EXPECT_EQ(Modo(fonte), m.fonte);
            inesperados.clear();
            // Answers the question about unsaved changes if leaving raises it. Unused answers are
            // dropped after the exit so that they cannot reach the next round.
            ResponderBotao(QString::fromUtf8("Não salvar"));
            ASSERT_TRUE(Sair());
            EsquecerRespostas();
        }
    }
}

} // namespace
