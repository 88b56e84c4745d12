// The group's lock: one that no live program holds is taken over, one that a live program holds
// (or may hold) is refused, saying who holds it and how to free the group, and a file that is no
// lock is kept; and the lock a group holds is never lost to a save that fails. The entries of a
// group file that could not be opened are written back as they were written.

#include <unistd.h>

#include <cerrno>
#include <memory>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

#include "ApoioProjetos.h"
#include "ArquivoXml.h"
#include "OutroPrograma.h"
#include "Textos.h"

namespace {

using teste::ComGrupo;

enum class Estado {
    Vivo,
    VivoAntigo,
    OutroComputador,
    Morto,
    MortoCortado,
    Vazio,
    Ilegivel,
    IlegivelAntigo,
    Pasta
};

enum class Fim {
    Tomada,   // nobody holds it: taken over
    Recusada, // a live program holds it, or may: refused, naming who
    SemTrava, // none can be made: opened after a box that says so, never saved in place
};

struct Linha {
    const char* nome;
    Estado estado;
    Fim fim;
};

const Linha kLinhas[] = {
    {"held by a live program", Estado::Vivo, Fim::Recusada},
    {"held by a live program for 30 days", Estado::VivoAntigo, Fim::Recusada},
    {"held on another computer", Estado::OutroComputador, Fim::Recusada},
    {"left by a killed program", Estado::Morto, Fim::Tomada},
    {"left by a killed program, cut short in its machine id", Estado::MortoCortado, Fim::Tomada},
    {"empty", Estado::Vazio, Fim::Tomada},
    {"a file that is no lock", Estado::Ilegivel, Fim::SemTrava},
    {"a file that is no lock, 30 days old", Estado::IlegivelAntigo, Fim::SemTrava},
    {"a folder in its place", Estado::Pasta, Fim::SemTrava},
};

class Trava : public ComGrupo {
protected:
    ~Trava() override { Soltar(); }

    // The group file `arquivo`, its lock in that state: held by another program of this test
    // program (see GrupoOutroPrograma.DISABLED_SeguraOGrupo) or left as that state leaves it.
    void Preparar(Estado e, const QString& arquivo) {
        const QString trava = arquivo + ".lock";
        EscreverArquivo(arquivo, "<grupo ativo=\"\"/>");
        switch (e) {
        case Estado::Vivo:
        case Estado::VivoAntigo:
        case Estado::Morto:
        case Estado::MortoCortado:
            dono = std::make_unique<QProcess>();
            ASSERT_TRUE(teste::AbrirEmOutroPrograma(
                            *dono, arquivo, QStringLiteral("GrupoOutroPrograma.DISABLED_SeguraOGrupo"))
                            .contains("resultado:aberto"));
            pidDono = dono->processId();
            if (e != Estado::Vivo && e != Estado::VivoAntigo) {
                dono->kill();
                ASSERT_TRUE(dono->waitForFinished(20000));
                ASSERT_TRUE(QFileInfo::exists(trava));
            }
            if (e == Estado::MortoCortado) {
                // pid, program, computer, machine id, boot id: cut in the machine id's last byte.
                const QList<QByteArray> linhas = LerArquivo(trava).split('\n');
                ASSERT_GE(linhas.size(), 4);
                ASSERT_FALSE(linhas[3].isEmpty());
                EscreverArquivo(trava, linhas[0] + '\n' + linhas[1] + '\n' + linhas[2] + '\n' +
                                           linhas[3].chopped(1));
            }
            break;
        case Estado::OutroComputador:
            EscreverArquivo(trava, "4242\nDravik\noutro-computador\n");
            break;
        case Estado::Vazio:
            EscreverArquivo(trava, "");
            break;
        case Estado::Ilegivel:
        case Estado::IlegivelAntigo:
            EscreverArquivo(trava, "trava do grupo\n");
            break;
        case Estado::Pasta:
            QDir().mkpath(trava);
            break;
        }
        if (e == Estado::VivoAntigo || e == Estado::IlegivelAntigo) {
            QFile f(trava);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                f.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
        }
    }
    // The program that held the lock closes the group.
    void Soltar() {
        if (!dono)
            return;
        if (dono->state() != QProcess::NotRunning) {
            dono->closeWriteChannel();
            EXPECT_TRUE(dono->waitForFinished(20000));
        }
        dono.reset();
    }
    // What a refusal says: who holds the lock, and how to free the group.
    QString Recusa(Estado e, const QString& arquivo) const {
        const QString trava = arquivo + ".lock";
        if (e == Estado::Pasta)
            return TextoF(textos::kTravaPastaNoLugar, {trava});
        if (e == Estado::Ilegivel || e == Estado::IlegivelAntigo)
            return TextoF(textos::kTravaImpossivel, {trava}) + "\r\n" +
                   TextoF(textos::kArquivosMantidos, {trava});
        const bool outro = e == Estado::OutroComputador;
        return TextoF(textos::kGrupoEmUso, {arquivo, QFileInfo(trava).owner(),
                                            outro ? "outro-computador" : QSysInfo::machineHostName(),
                                            outro ? "4242" : QString::number(pidDono)}) +
               " " + TextoF(textos::kTravaRemovivel, {trava});
    }
    // This program holds the lock of the group file `arquivo`.
    static bool Meu(const QString& arquivo) {
        QLockFile outra(arquivo + ".lock");
        outra.setStaleLockTime(0);
        qint64 pid = 0;
        QString computador, aplicacao;
        return !outra.tryLock(0) && outra.getLockInfo(&pid, &computador, &aplicacao) &&
               pid == QCoreApplication::applicationPid();
    }

    std::unique_ptr<QProcess> dono;
    qint64 pidDono = 0;
};

// Every kind of lock file at open, at a first save into its folder, and at a save-as into its
// folder that then fails: taken over or refused, and the group that was open keeps its lock.
TEST_F(Trava, EveryKindOfLockAtOpenSaveAndAFailingSaveAs) {
    const QString original = pasta + "/original/Grupo.dvgrupo";
    QDir().mkpath(pasta + "/original");
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("B").release());
    dialogos.pasta = [&](const QString&) { return pasta + "/original"; };
    ASSERT_TRUE(grupo.Salvar(false));
    ASSERT_TRUE(Meu(original));

    int n = 0;
    for (const Linha& l : kLinhas) {
        SCOPED_TRACE(l.nome);
        const QString dir = pasta + "/" + QString::number(n++);
        const QString alvo = dir + "/Grupo.dvgrupo";
        dialogos.pasta = [&](const QString&) { return dir; };

        // Opened.
        ASSERT_NO_FATAL_FAILURE(Preparar(l.estado, alvo));
        dialogos.caixas.clear();
        {
            auto g = GrupoProjetos::Abrir(alvo);
            EXPECT_EQ(!g, l.fim == Fim::Recusada);
            if (l.fim == Fim::Tomada) {
                EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas[0].texto.toStdString();
                EXPECT_TRUE(Meu(alvo));
            } else {
                ASSERT_EQ(dialogos.caixas.size(), 1u);
                EXPECT_EQ(dialogos.caixas[0].texto, Recusa(l.estado, alvo));
            }
            if (g && l.fim == Fim::SemTrava) {
                // Not in place, with no lock: says so again, writes nothing.
                dialogos.caixas.clear();
                g->SetModificado(true);
                EXPECT_FALSE(g->Salvar(false));
                ASSERT_EQ(dialogos.caixas.size(), 1u);
                EXPECT_EQ(dialogos.caixas[0].texto, Recusa(l.estado, alvo));
                EXPECT_EQ(LerArquivo(alvo), "<grupo ativo=\"\"/>");
                if (l.estado == Estado::Ilegivel || l.estado == Estado::IlegivelAntigo) {
                    EXPECT_EQ(LerArquivo(alvo + ".lock"), "trava do grupo\n") << "what was told kept changed";
                }
                // Once the lock can be had, saved in place.
                QDir().rmdir(alvo + ".lock");
                QFile::remove(alvo + ".lock");
                EXPECT_TRUE(g->Salvar(false));
                EXPECT_TRUE(Meu(alvo));
                EXPECT_NE(LerArquivo(alvo), "<grupo ativo=\"\"/>");
            }
        }
        Soltar();

        // Saved for the first time by a new group of that name: the group file there is another
        // group's, replaced only once the user said yes.
        ASSERT_NO_FATAL_FAILURE(Preparar(l.estado, alvo));
        dialogos.caixas.clear();
        {
            GrupoProjetos novo(QStringLiteral("Grupo"), true);
            if (l.fim == Fim::Tomada)
                dialogos.respostas = {mrSim};
            EXPECT_EQ(novo.Salvar(false), l.fim == Fim::Tomada);
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            if (l.fim != Fim::Tomada) {
                EXPECT_EQ(dialogos.caixas[0].texto, Recusa(l.estado, alvo));
                EXPECT_EQ(LerArquivo(alvo), "<grupo ativo=\"\"/>");
                EXPECT_TRUE(novo.GetArquivo().isEmpty());
            } else {
                EXPECT_EQ(dialogos.caixas[0],
                          (DialogosRoteiro::Caixa{TipoDialogo::Confirmacao,
                                                  TextoF(textos::kSubstituirArquivosAlheios, {alvo})}));
                EXPECT_TRUE(Meu(alvo));
                EXPECT_EQ(novo.GetArquivo(), alvo);
            }
        }
        Soltar();

        // The open group saved there as a copy that fails (a folder stands where its project's
        // file goes): it stays on its file, with its lock, and nothing is written.
        ASSERT_NO_FATAL_FAILURE(Preparar(l.estado, alvo));
        QDir().mkpath(dir + "/B.dvbloco");
        dialogos.caixas.clear();
        EXPECT_FALSE(grupo.Salvar(true));
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        if (l.fim != Fim::Tomada)
            EXPECT_EQ(dialogos.caixas[0].texto, Recusa(l.estado, alvo));
        else
            EXPECT_EQ(
                dialogos.caixas[0].texto,
                Texto(textos::kNaoFoiPossivelSalvarProjeto) + "\r\n" + "'" + dir +
                    QString::fromUtf8("/B.dvbloco' não é um arquivo comum: é uma pasta; fica como está."));
        EXPECT_EQ(grupo.GetArquivo(), original);
        EXPECT_TRUE(Meu(original)) << "the open group lost its lock";
        EXPECT_FALSE(Meu(alvo)) << "a save-as that failed kept the lock where it failed";
        EXPECT_EQ(LerArquivo(alvo), "<grupo ativo=\"\"/>");
        Soltar();
    }
}

// Where no lock can be made, a save-as fails and says so: the open group keeps its file and its
// lock, and nothing is written there.
TEST_F(Trava, ASaveAsWhereNoLockCanBeMadeFailsAndTheLockStays) {
    const QString original = pasta + "/original/Grupo.dvgrupo";
    QDir().mkpath(pasta + "/original");
    grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), NovoBloco("B").release());
    dialogos.pasta = [&](const QString&) { return pasta + "/original"; };
    ASSERT_TRUE(grupo.Salvar(false));

    QDir().mkpath(pasta + "/pastaNaTrava/Grupo.dvgrupo.lock");
    QDir().mkpath(pasta + "/soLeitura");
    EscreverArquivo(pasta + "/arquivo.txt", "meu");
    ASSERT_TRUE(QFile::setPermissions(pasta + "/soLeitura", QFile::ReadOwner | QFile::ExeOwner));
    // The system's reason, where it gave one (0: none).
    struct Caso {
        const char* nome;
        QString pasta;
        textos::Id texto;
        int sistema;
    };
    std::vector<Caso> casos = {
        {"the folder chosen is the group's own lock file", original + ".lock", textos::kTravaImpossivel,
         ENOTDIR},
        {"a folder where the lock goes", pasta + "/pastaNaTrava", textos::kTravaPastaNoLugar, 0},
        {"the folder chosen is a regular file", pasta + "/arquivo.txt", textos::kTravaImpossivel, ENOTDIR},
        {"the folder chosen is the group's own file", original, textos::kTravaImpossivel, ENOTDIR}};
    // The superuser writes into a read-only folder.
    if (::geteuid() != 0)
        casos.push_back({"a read-only folder", pasta + "/soLeitura", textos::kTravaImpossivel, EACCES});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.pasta = [&](const QString&) { return c.pasta; };
        dialogos.caixas.clear();
        EXPECT_FALSE(grupo.Salvar(true));
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].texto,
                  TextoF(c.texto, {c.pasta + "/Grupo.dvgrupo.lock"}) +
                      (c.sistema ? "\r\n" + MotivoDoSistema(c.sistema) + u'.' : QString()));
        EXPECT_EQ(grupo.GetArquivo(), original);
        EXPECT_TRUE(Meu(original)) << "the open group lost its lock";
        EXPECT_FALSE(QFileInfo::exists(c.pasta + "/Grupo.dvgrupo"));
        EXPECT_FALSE(QFileInfo::exists(c.pasta + "/B.dvbloco"));
    }
    QFile::setPermissions(pasta + "/soLeitura", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An entry that does not resolve (a folder that is not there, a file taken for a folder) is not
// cleaned into one that does: every save writes it back as written, so the next open still does
// not find a project the user never had.
TEST_F(Trava, AnEntryThatCouldNotBeOpenedIsWrittenBackAsWritten) {
    ASSERT_TRUE(NovoBloco("B")->Salvar(pasta));
    EscreverArquivo(pasta + "/G.dvgrupo",
                    "<grupo ativo=\"\"><projeto path=\"c/../B.dvbloco\"/>"
                    "<projeto path=\"d\\..\\B.dvbloco\"/><projeto path=\"B.dvbloco/\"/></grupo>");
    const auto abrir = [&](const QString& arquivo) {
        dialogos.caixas.clear();
        auto g = GrupoProjetos::Abrir(arquivo);
        EXPECT_TRUE(g);
        if (g) {
            EXPECT_EQ(g->GetNumProjetos(), 0) << "a project the group file does not name was opened";
            EXPECT_EQ(g->GetProjetosNaoAbertos().size(), 3u);
        }
        return g;
    };
    auto g = abrir(pasta + "/G.dvgrupo");
    ASSERT_TRUE(g);
    EXPECT_EQ(dialogos.caixas.size(), 3u);
    ASSERT_TRUE(g->Salvar(false));
    EXPECT_EQ(LerArquivo(pasta + "/G.dvgrupo").toStdString(), "<?xml version=\"1.0\"?>\n"
                                                              "<grupo ativo=\"\">\n"
                                                              "  <projeto path=\"c/../B.dvbloco\" />\n"
                                                              "  <projeto path=\"d\\..\\B.dvbloco\" />\n"
                                                              "  <projeto path=\"B.dvbloco/\" />\n"
                                                              "</grupo>\n");
    abrir(pasta + "/G.dvgrupo");

    // Saved into another folder, it still names what it named.
    QDir().mkpath(pasta + "/outra");
    dialogos.pasta = [&](const QString&) { return pasta + "/outra"; };
    ASSERT_TRUE(g->Salvar(true));
    EXPECT_EQ(LerArquivo(pasta + "/outra/G.dvgrupo").toStdString(),
              "<?xml version=\"1.0\"?>\n"
              "<grupo ativo=\"\">\n"
              "  <projeto path=\"..\\c\\..\\B.dvbloco\" />\n"
              "  <projeto path=\"..\\d\\..\\B.dvbloco\" />\n"
              "  <projeto path=\"..\\B.dvbloco\\\" />\n"
              "</grupo>\n");
    g.reset();
    abrir(pasta + "/outra/G.dvgrupo");
}

// An entry that could not be opened, carried through save-as after save-as, each reopened: from
// every folder it names its file by one path that does not grow, and once that file is back it
// opens though the folders it was saved in are gone. An element with no path names nothing: it is
// not written back as a path to the folder.
TEST_F(Trava, AnEntryCarriedThroughSavesAsNamesItsFileStraight) {
    QDir().mkpath(pasta + "/g");
    EscreverArquivo(pasta + "/g/G.dvgrupo",
                    "<grupo ativo=\"\"><projeto path=\"sub\\B.dvbloco\"/><x/></grupo>");
    QString de = pasta + "/g/G.dvgrupo";
    for (const char* nome : {"out1", "out2", "out3"}) {
        SCOPED_TRACE(nome);
        const QString para = QString::fromLatin1(nome);
        auto g = GrupoProjetos::Abrir(de);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->GetProjetosNaoAbertos().size(), 1u);
        EXPECT_EQ(g->GetProjetosNaoAbertos()[0].arquivo, QDir::cleanPath(pasta + "/g/sub/B.dvbloco"));
        QDir().mkpath(pasta + "/" + para);
        dialogos.pasta = [&](const QString&) { return pasta + "/" + para; };
        ASSERT_TRUE(g->Salvar(true));
        de = pasta + "/" + para + "/G.dvgrupo";
        EXPECT_EQ(LerArquivo(de).toStdString(), "<?xml version=\"1.0\"?>\n"
                                                "<grupo ativo=\"\">\n"
                                                "  <projeto path=\"..\\g\\sub\\B.dvbloco\" />\n"
                                                "</grupo>\n");
    }
    QDir(pasta + "/out1").removeRecursively();
    QDir(pasta + "/out2").removeRecursively();
    QDir().mkpath(pasta + "/g/sub");
    ASSERT_TRUE(NovoBloco("B")->Salvar(pasta + "/g/sub"));
    dialogos.caixas.clear();
    auto g = GrupoProjetos::Abrir(de);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetNumProjetos(), 1);
    EXPECT_TRUE(g->GetProjetosNaoAbertos().empty());
}

} // namespace
