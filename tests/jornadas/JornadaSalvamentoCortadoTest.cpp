// A save the program did not live to end, as a user meets it: the sample with Ventilacao renamed
// Vent2 and a new diagram, Arquivo ▸ Salvar (or Salvar como into another folder), the program
// killed (SIGKILL) in the middle, then the group opened (or saved there) again; and a file another
// program puts at a project file's name during a save, or at a project's or the group's file right
// after the save put its own there. The program that saves is this test program
// run again (see Cortes.DISABLED_SalvaAteSerMorto). Each runs on the machine's disk, on tmpfs and
// on a FUSE file system (no unnamed file, no one-step renames).

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "Acoes.h"
#include "Ajudantes.h"
#include "ArquivoComum.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "Jornada.h"
#include "MatarAoCriarTemporario.h"
#include "PastaNoSistema.h"
#include "ProcessoProprio.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;

using Cortes = Jornada;

// The program that saves: the group in DRAVIK_GRUPO_CORTADO opened, Ventilacao renamed Vent2 in
// the tree, Projeto ▸ Novo diagrama, Arquivo ▸ Salvar (Salvar como into DRAVIK_SALVAR_COMO when
// given); killed when the write of the file DRAVIK_CORTE names ("<file>
// antes|temporario|trocado|escrito") is listed, has its temporary, has just been exchanged with the
// file that lay there, or is in place; "<file> nome" as it is about to take its name (the list's
// first one); "<file> entre-nomes" once it has its name by a link and its temporary's is not yet
// let go; "<file> fora" once, with no exchange, the file it replaces is moved out and nothing lies at
// its name yet. With DRAVIK_RENOMEAR_PROJETO ("<name> <new name>"), that project is renamed in the
// tree too, so the group file changes. Writes "fim" when the save ended.
QString arquivoDoCorte;
QString faseDoCorte;
TEST_F(Cortes, DISABLED_SalvaAteSerMorto) {
    const QString grupo = qEnvironmentVariable("DRAVIK_GRUPO_CORTADO");
    if (grupo.isEmpty())
        GTEST_SKIP();
    const QStringList corte = qEnvironmentVariable("DRAVIK_CORTE").split(u' ');
    TMainForm& w = Iniciar({grupo});
    ASSERT_NE(w.GetGrupo(), nullptr);
    ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Ventilacao"), QStringLiteral("Vent2")));
    if (const QStringList projeto = qEnvironmentVariable("DRAVIK_RENOMEAR_PROJETO").split(u' ');
        projeto.size() == 2) {
        ASSERT_TRUE(jornada::RenomearNaArvore(w, projeto[0], projeto[1]));
    }
    ASSERT_NE(NovoDiagrama(), nullptr);
    arquivoDoCorte = corte.value(0);
    faseDoCorte = corte.value(1);
    const auto matar = [](const std::filesystem::path& d, const char* fase) {
        if (faseDoCorte == QLatin1String(fase) &&
            QString::fromStdString(d.filename().string()) == arquivoDoCorte)
            ::kill(::getpid(), SIGKILL);
    };
    static void (*matarEm)(const std::filesystem::path&, const char*) = matar;
    arquivo::detalhe::antesDeTrocar = [](const std::filesystem::path& d) {
        matarEm(d, "nome");
        teste::AguardarMorte(d);
    };
    arquivo::detalhe::aposTrocar = [](const std::filesystem::path& d) { matarEm(d, "trocado"); };
    arquivo::detalhe::entreNomes = [](const std::filesystem::path& d) { matarEm(d, "entre-nomes"); };
    arquivo::detalhe::foraDoLugar = [](const std::filesystem::path& d) { matarEm(d, "fora"); };
    GrupoProjetos::DefinirPassoEscrita([&](const QString& caminho, bool escrito) {
        if (QFileInfo(caminho).fileName() != corte.value(0))
            return;
        if (corte.value(1) == u"temporario" && !escrito)
            teste::MatarAoCriarTemporario(caminho);
        if ((corte.value(1) == u"antes" && !escrito) || (corte.value(1) == u"escrito" && escrito))
            ::kill(::getpid(), SIGKILL);
    });
    if (const QString outra = qEnvironmentVariable("DRAVIK_SALVAR_COMO"); !outra.isEmpty()) {
        ResponderArquivo(outra);
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
    } else {
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    }
    GrupoProjetos::DefinirPassoEscrita(nullptr);
    std::cout << "fim" << std::endl;
    EsquecerRespostas();
    SairSemSalvar(0, false);
}

// Each journey on the machine's disk, on tmpfs and on FUSE, in a folder of its own there.
class CortesEm : public jornada::EmCadaSistema<Jornada> {
protected:
    void TearDown() override {
        arquivo::detalhe::antesDeTrocar = nullptr;
        arquivo::detalhe::foraDoLugar = nullptr;
        arquivo::detalhe::aposTrocar = nullptr;
        arquivo::detalhe::depoisDeColocar = nullptr;
        Jornada::TearDown();
    }
    // The program that saves `grupo` (into `outra` when given), killed at `alvo` `fase`: its output.
    QByteArray Cortar(const QString& grupo, const char* alvo, const char* fase, const QString& outra = {}) {
        QProcess programa;
        const QTemporaryDir temporaria;
        QProcessEnvironment env = teste::AmbienteDeFilho(temporaria);
        env.insert(QStringLiteral("DRAVIK_GRUPO_CORTADO"), grupo);
        if (!renomearProjeto.isEmpty())
            env.insert(QStringLiteral("DRAVIK_RENOMEAR_PROJETO"), renomearProjeto);
        env.insert(QStringLiteral("DRAVIK_CORTE"), QLatin1String(alvo) + u' ' + QLatin1String(fase));
        if (!outra.isEmpty())
            env.insert(QStringLiteral("DRAVIK_SALVAR_COMO"), outra);
        programa.setProcessEnvironment(env);
        programa.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=Cortes.DISABLED_SalvaAteSerMorto")});
        EXPECT_TRUE(programa.waitForFinished(120000));
        const QByteArray saida = programa.readAllStandardOutput();
        if (!saida.contains("\nfim\n")) {
            EXPECT_EQ(programa.exitStatus(), QProcess::CrashExit) << saida.toStdString();
        }
        return saida;
    }
    QString renomearProjeto; // given to the program that saves, when set
};

INSTANTIATE_TEST_SUITE_P(SistemasDeArquivos, CortesEm, ::testing::ValuesIn(teste::kSistemas),
                         teste::NomeDoSistema<::testing::TestParamInfo<const char*>>);

// The save killed before the project file is written, while it is (its temporary made), right after
// the writer's exchange of it and of the group file, once it is in place, before the first list
// takes its name, and between the link that gives a new diagram its name and the unlink of its
// temporary's (FUSE; elsewhere the rename is one step and the save ends): the next open takes back
// exactly what that save wrote and says each file as what it is, and leaves no file named by
// nothing; the group opens whole, every other file as it was. The user's own files made after the
// kill beside them (a copy, an edited copy, a copy of the list, an empty file of a temporary's
// shape) stay byte for byte and are named in no box.
TEST_P(CortesEm, ASaveKilledInTheMiddleIsTakenBackAtTheNextOpen) {
    const QString pasta = CopiaDaAmostra(base + QStringLiteral("/cortes"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const std::map<QString, QByteArray> antes = Retrato(pasta);
    const QString gravou = QString::fromUtf8("Os arquivos abaixo, que ele gravou e que o grupo não nomeia");
    const QString temporarios = QString::fromUtf8("Os arquivos temporários abaixo");
    const QString renomeou =
        QString::fromUtf8("Os arquivos abaixo, nomes antigos de arquivos que ele renomeou");
    const QString novos[] = {pasta + QStringLiteral("/Diagrama 1.dvdgr"),
                             pasta + QStringLiteral("/Vent2.dvdgr")};
    const QString velho = pasta + QStringLiteral("/Ventilacao.dvdgr");
    const QString anteriores = QString::fromUtf8("Os arquivos abaixo, versões anteriores de arquivos");
    const std::pair<const char*, const char*> cortes[] = {
        {"Climatizacao.dvequip", "antes"},   {"Climatizacao.dvequip", "temporario"},
        {"Climatizacao.dvequip", "trocado"}, {"Climatizacao.dvequip", "escrito"},
        {"Amostra.dvgrupo", "trocado"},      {"Amostra.dvgrupo.pendentes", "nome"},
        {"Vent2.dvdgr", "entre-nomes"},      {"Climatizacao.dvequip", "fora"},
        {"Amostra.dvgrupo", "fora"}};
    for (const auto& [alvo, fase] : cortes) {
        SCOPED_TRACE(std::string("killed at ") + alvo + ", " + fase);
        const bool lista = std::string_view(alvo) == "Amostra.dvgrupo.pendentes";
        const bool grupoTrocado = std::string_view(alvo) == "Amostra.dvgrupo";
        // Steps only a file system with no exchange (FUSE) has: elsewhere the save ends.
        const bool entreNomes = std::string_view(fase) == "entre-nomes" || std::string_view(fase) == "fora";
        QDir(pasta).removeRecursively();
        for (const auto& [f, bytes] : antes)
            ASSERT_NO_FATAL_FAILURE(EscreverArquivo(pasta + u'/' + f, bytes));
        const QByteArray saida = Cortar(grupo, alvo, fase);
        if (entreNomes && GetParam() != std::string_view("fuse") && saida.contains("\nfim\n"))
            continue; // one-step renames: no moment with two names
        ASSERT_FALSE(saida.contains("\nfim\n"));
        // The save wrote the new diagrams before it was killed; killed before its first list, nothing.
        for (const QString& n : novos)
            if (!entreNomes) {
                ASSERT_EQ(QFileInfo(n).isFile(), !lista) << n.toStdString();
            }
        const std::map<QString, QByteArray> cortado = Retrato(pasta);
        // The user's own files, made after the kill beside the files the save writes.
        std::map<QString, QByteArray> doUsuario{
            {QStringLiteral("Climatizacao.dvequip.backup"), LerArquivo(pasta + "/Climatizacao.dvequip")},
            {QStringLiteral("Climatizacao.dvequip.antigo"),
             LerArquivo(pasta + "/Climatizacao.dvequip") + "<!-- editado -->\n"},
            {QStringLiteral("Amostra.dvgrupo.pendentes.xxxxxx"), QByteArray()}};
        if (QFileInfo::exists(grupo + ".pendentes"))
            doUsuario[QStringLiteral("Amostra.dvgrupo.pendentes.backup")] = LerArquivo(grupo + ".pendentes");
        for (const auto& [f, bytes] : doUsuario)
            ASSERT_NO_FATAL_FAILURE(EscreverArquivo(pasta + u'/' + f, bytes));
        // Killed once its temporary is made, the save may still have put the project file in place
        // before the signal landed: what lies on disk decides.
        // (Moved out with nothing in its place yet, the save's file never took the name.)
        const bool projetoEscrito = QFileInfo::exists(pasta + QStringLiteral("/Climatizacao.dvequip")) &&
                                    LerArquivo(pasta + QStringLiteral("/Climatizacao.dvequip")) !=
                                        antes.at(QStringLiteral("Climatizacao.dvequip"));
        if (std::string_view(fase) != "temporario") {
            EXPECT_EQ(projetoEscrito, std::string_view(fase) == "escrito" ||
                                          std::string_view(fase) == "trocado" || grupoTrocado);
        }
        // Killed before its first list took its name, the save left nothing where the list is made
        // unnamed; a named one is the list whole at its temporary's name, taken back and said.
        const bool dito = !lista || std::any_of(cortado.begin(), cortado.end(), [](const auto& f) {
            return f.first.startsWith(QLatin1String("Amostra.dvgrupo.pendentes."));
        });

        notadas.clear();
        if (dito)
            Notar(QStringLiteral("OK"), QString::fromUtf8("não terminou"));
        TMainForm& w = Iniciar({grupo});
        ASSERT_TRUE(Respondido());
        ASSERT_NE(w.GetGrupo(), nullptr);
        EXPECT_TRUE(w.GetGrupo()->GetProjetosNaoAbertos().isEmpty());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        ASSERT_EQ(notadas.size(), dito ? 1 : 0);
        const QString caixa = notadas.value(0);
        // What was moved out with nothing in its place went back, said.
        if (std::string_view(fase) == "fora") {
            EXPECT_TRUE(caixa.contains(QString::fromUtf8("voltaram ao seu nome como estavam")) &&
                        caixa.contains(pasta + u'/' + QLatin1String(alvo)))
                << caixa.toStdString();
        }
        for (const auto& [f, bytes] : doUsuario) {
            EXPECT_EQ(LerArquivo(pasta + u'/' + f), bytes) << f.toStdString();
            EXPECT_FALSE(caixa.contains(f)) << caixa.toStdString();
        }
        const auto secao = [&](const QString& f) {
            const qsizetype em = caixa.indexOf(f);
            QString s;
            for (const QString& t : {gravou, temporarios, anteriores, renomeou})
                if (em >= 0 && caixa.lastIndexOf(t, em) >= 0 &&
                    (s.isEmpty() || caixa.lastIndexOf(t, em) > caixa.lastIndexOf(s, em)))
                    s = t;
            return s;
        };
        // What the save wrote and nothing names goes, as written; once the project file names the
        // new diagrams, they stay and the old file goes, as a renamed file's old name.
        std::map<QString, QByteArray> esperado = antes;
        if (projetoEscrito) {
            esperado.erase(QStringLiteral("Ventilacao.dvdgr"));
            EXPECT_EQ(secao(velho).toStdString(), renomeou.toStdString()) << caixa.toStdString();
            for (const QString& n : novos)
                EXPECT_FALSE(caixa.contains(n)) << caixa.toStdString();
        } else if (!lista) {
            for (const QString& n : novos)
                if (cortado.contains(QFileInfo(n).fileName())) {
                    EXPECT_EQ(secao(n).toStdString(), gravou.toStdString()) << caixa.toStdString();
                }
            EXPECT_FALSE(caixa.contains(velho)) << caixa.toStdString();
        }
        const std::map<QString, QByteArray> depois = Retrato(pasta);
        for (const auto& [f, bytes] : depois) {
            if (doUsuario.contains(f))
                continue;
            const bool novo = !esperado.contains(f);
            EXPECT_TRUE(!novo || (projetoEscrito && (f == u"Vent2.dvdgr" || f == u"Diagrama 1.dvdgr")))
                << "left named by nothing: " << f.toStdString();
            if (!novo && f != u"Climatizacao.dvequip") {
                EXPECT_EQ(bytes, esperado.at(f)) << f.toStdString();
            }
        }
        for (const auto& [f, bytes] : esperado)
            EXPECT_TRUE(depois.contains(f)) << "removed: " << f.toStdString();
        // A temporary is said as one; the file an exchange moved out, as an earlier version.
        for (const QString& linha : caixa.split(QStringLiteral("\r\n")))
            if (linha.startsWith(pasta + QStringLiteral("/Climatizacao.dvequip.")) ||
                linha.startsWith(pasta + QStringLiteral("/Amostra.dvgrupo."))) {
                const bool moved = std::string_view(fase) == "trocado" && !linha.contains(u".pendentes.");
                EXPECT_EQ(secao(linha).toStdString(), (moved ? anteriores : temporarios).toStdString());
            }
        if (std::string_view(fase) == "trocado") {
            EXPECT_TRUE(caixa.contains(anteriores)) << caixa.toStdString();
        }
        EsquecerRespostas();
        EXPECT_TRUE(Sair());
    }
}

// A save-as into another folder killed there (once the project file is written there and not the
// group file; before the first list takes its name; between the link that names a new diagram and
// the unlink of its temporary's): the folder the group came from is untouched, and a second Salvar
// como into that folder takes back what the cut one wrote (said in one box), asks nothing about
// it, and leaves the group there whole: nothing named by nothing, the user's files made after the
// kill byte for byte and in no box.
TEST_P(CortesEm, ASaveAsKilledThereIsTakenBackByTheNextSaveAsThere) {
    const QString pasta = CopiaDaAmostra(base + QStringLiteral("/origem"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString outra = base + QStringLiteral("/outra");
    const std::map<QString, QByteArray> antes = Retrato(pasta);
    const std::pair<const char*, const char*> cortes[] = {{"Climatizacao.dvequip", "escrito"},
                                                          {"Amostra.dvgrupo.pendentes", "nome"},
                                                          {"Vent2.dvdgr", "entre-nomes"}};
    for (const auto& [alvo, fase] : cortes) {
        SCOPED_TRACE(std::string("killed at ") + alvo + ", " + fase);
        QDir(outra).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(outra));
        const QByteArray saida = Cortar(grupo, alvo, fase, outra);
        if (std::string_view(fase) == "entre-nomes" && GetParam() != std::string_view("fuse") &&
            saida.contains("\nfim\n"))
            continue; // one-step renames: no moment with two names
        ASSERT_FALSE(saida.contains("\nfim\n"));
        EXPECT_EQ(Retrato(pasta), antes) << "the folder the group came from changed";
        const std::map<QString, QByteArray> cortado = Retrato(outra);
        ASSERT_FALSE(cortado.contains(QStringLiteral("Amostra.dvgrupo")));
        std::map<QString, QByteArray> doUsuario{
            {QStringLiteral("Amostra.dvgrupo.pendentes.xxxxxx"), QByteArray()}};
        for (const auto& [f, bytes] : cortado)
            if (f.endsWith(QLatin1String(".dvequip")) || f.endsWith(QLatin1String(".dvdgr")))
                doUsuario[f + QStringLiteral(".backup")] = bytes;
        for (const auto& [f, bytes] : doUsuario)
            ASSERT_NO_FATAL_FAILURE(EscreverArquivo(outra + u'/' + f, bytes));

        notadas.clear();
        TMainForm& w = Iniciar({grupo});
        ASSERT_NE(w.GetGrupo(), nullptr);
        ResponderArquivo(outra);
        // Killed before its first list took its name where the list is made unnamed, the save-as
        // left nothing there.
        if (!cortado.empty())
            Notar(QStringLiteral("OK"), QString::fromUtf8("não terminou"));
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        ASSERT_EQ(notadas.size(), cortado.empty() ? 0 : 1);
        ASSERT_EQ(w.GetGrupo()->GetArquivo(), outra + QStringLiteral("/Amostra.dvgrupo"));
        for (const auto& [f, bytes] : doUsuario) {
            EXPECT_EQ(LerArquivo(outra + u'/' + f), bytes) << f.toStdString();
            EXPECT_FALSE(notadas.value(0).contains(f)) << notadas.value(0).toStdString();
        }
        // The group there is the one saved: the files of the folder it came from, by name.
        for (const auto& [f, bytes] : Retrato(outra))
            EXPECT_TRUE(antes.contains(f) || doUsuario.contains(f))
                << "left named by nothing: " << f.toStdString();
        EXPECT_TRUE(QFileInfo(outra + QStringLiteral("/Climatizacao.dvequip")).isFile());
        EsquecerRespostas();
        EXPECT_TRUE(Sair());
    }
}

// Another program puts its copy of a file the save writes (the project file, the group file) at its
// name at each step of the writer: before its last look at the file there, while nothing lies at
// the name (without the exchange: the file there moved out, the written one not yet in), and right
// after the step that put the written file in place. Every copy is kept byte for byte, at the name
// or under a name a box tells, and a box names the file; the program closed without saving and
// started again takes back what the stopped save wrote and leaves nothing that neither the group
// nor a box names.
TEST_P(CortesEm, AFileArrivingAtAnyStepOfTheSaveIsKeptAndSaid) {
    static QString destino;
    static QByteArray deOutro;
    static bool chegou;
    const auto chegar = [](const std::filesystem::path& d) {
        if (chegou || QFile::decodeName(QByteArray::fromStdString(d.string())) != destino)
            return;
        chegou = true;
        TrocarPorOutro(destino, deOutro);
    };
    static void (*const chegarEm)(const std::filesystem::path&) = +chegar;
    enum class Passo { Antes, Fora, Depois };
    const std::pair<const char*, Passo> passos[] = {{"before the last look", Passo::Antes},
                                                    {"while nothing lies at the name", Passo::Fora},
                                                    {"right after the written file went in", Passo::Depois}};
    int n = 0;
    for (const char* alvo : {"Climatizacao.dvequip", "Amostra.dvgrupo"})
        for (const auto& [nomePasso, passo] : passos) {
            SCOPED_TRACE(std::string(alvo) + ", " + nomePasso);
            const QString pasta = CopiaDaAmostra(base + QStringLiteral("/chegada%1").arg(n++));
            const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
            const std::map<QString, QByteArray> antes = Retrato(pasta);
            destino = pasta + u'/' + QLatin1String(alvo);
            deOutro = antes.at(QLatin1String(alvo)) + "<!-- de outro programa -->\n";
            chegou = false;
            TMainForm& w = Iniciar({grupo});
            ASSERT_NE(w.GetGrupo(), nullptr);
            ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Ventilacao"), QStringLiteral("Vent2")));
            arquivo::detalhe::antesDeTrocar = passo == Passo::Antes ? chegarEm : nullptr;
            arquivo::detalhe::foraDoLugar = passo == Passo::Fora ? chegarEm : nullptr;
            arquivo::detalhe::aposTrocar = passo == Passo::Depois ? chegarEm : nullptr;
            notadas.clear();
            for (int i = 0; i < 3; ++i)
                Notar(QStringLiteral("OK"));
            ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
            (void)Respondido(2000);
            EsquecerRespostas();
            arquivo::detalhe::antesDeTrocar = arquivo::detalhe::foraDoLugar = arquivo::detalhe::aposTrocar =
                nullptr;
            EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
            inesperados.clear();
            if (!chegou) {
                // The exchange puts the written file in place in one step: nothing lies at the name.
                EXPECT_TRUE(passo == Passo::Fora && GetParam() != std::string_view("fuse"))
                    << "nothing arrived";
                ResponderNaoSalvar(1);
                EXPECT_TRUE(Sair());
                EsquecerRespostas();
                continue;
            }
            QStringList ditas = notadas;
            const QString caixas = ditas.join(u'\n');
            EXPECT_TRUE(caixas.contains(QDir::toNativeSeparators(destino))) << caixas.toStdString();
            // The copy, byte for byte: at the name, or under a name a box tells.
            const auto ondeEsta = [&] {
                for (const auto& [f, bytes] : Retrato(pasta))
                    if (bytes == deOutro)
                        return f;
                return QString();
            };
            const QString onde = ondeEsta();
            ASSERT_FALSE(onde.isEmpty()) << "the other program's file was lost";
            EXPECT_TRUE(onde == QLatin1String(alvo) || caixas.contains(pasta + u'/' + onde))
                << onde.toStdString() << "\n"
                << caixas.toStdString();
            ResponderNaoSalvar(1);
            EXPECT_TRUE(Sair());
            EsquecerRespostas();

            notadas.clear();
            Notar(QStringLiteral("OK"), QString::fromUtf8("não terminou"));
            TMainForm& w2 = Iniciar({grupo});
            ASSERT_NE(w2.GetGrupo(), nullptr);
            (void)Respondido(2000);
            EsquecerRespostas();
            ditas << notadas;
            EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
            inesperados.clear();
            EXPECT_TRUE(w2.GetGrupo()->GetProjetosNaoAbertos().isEmpty());
            EXPECT_EQ(ondeEsta(), onde) << "the other program's file moved or went";
            const QString todas = ditas.join(u'\n');
            for (const auto& [f, bytes] : Retrato(pasta))
                EXPECT_TRUE(antes.contains(f) || f == u"Vent2.dvdgr" || todas.contains(pasta + u'/' + f))
                    << "left, named by nothing and told in no box: " << f.toStdString();
            EXPECT_TRUE(Sair());
        }
}

// Another program puts its copy of the project file, or of the group file, at that name the moment
// after the save put its own there (the writer done looking at it): the save is no failure, and
// what it recorded is the file it wrote. So the next change saved asks before the arrival is
// replaced ("O arquivo ... foi alterado no disco depois de lido por este programa"), and "Não"
// leaves it byte for byte; the save writes nothing in its place. With nothing arriving, the next
// save asks nothing: what it recorded is what lies there.
TEST_P(CortesEm, AFileArrivingRightAfterTheSavePlacedItsOwnIsNeverOverwrittenUnasked) {
    static QString destino;
    static QByteArray deOutro;
    const char* const alvos[] = {"Climatizacao.dvequip", "Amostra.dvgrupo", nullptr};
    int n = 0;
    for (const char* alvo : alvos) {
        SCOPED_TRACE(alvo ? alvo : "nothing arrives");
        const bool doProjeto = alvo && std::string_view(alvo) == "Climatizacao.dvequip";
        const QString pasta = CopiaDaAmostra(base + QStringLiteral("/chegada%1").arg(n++));
        const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
        destino = alvo ? pasta + u'/' + QLatin1String(alvo) : QString();
        deOutro = alvo ? LerArquivo(destino) + "<!-- de outro programa -->\n" : QByteArray();
        TMainForm& w = Iniciar({grupo});
        ASSERT_NE(w.GetGrupo(), nullptr);
        ASSERT_NE(NovoDiagrama(), nullptr); // the project file is written too
        arquivo::detalhe::depoisDeColocar = [](const std::filesystem::path& d) {
            if (QFile::decodeName(QByteArray::fromStdString(d.string())) != destino)
                return;
            arquivo::detalhe::depoisDeColocar = nullptr;
            EscreverArquivo(destino + QStringLiteral(".outro"), deOutro);
            ::rename(QFile::encodeName(destino + QStringLiteral(".outro")).constData(),
                     QFile::encodeName(destino).constData());
        };
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        EXPECT_EQ(arquivo::detalhe::depoisDeColocar == nullptr, alvo != nullptr) << "nothing arrived";
        arquivo::detalhe::depoisDeColocar = nullptr;
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        if (alvo) {
            ASSERT_EQ(LerArquivo(destino), deOutro);
        }

        ASSERT_NE(NovoDiagrama(), nullptr);
        notadas.clear();
        if (alvo)
            Notar(QString::fromUtf8("Não"),
                  QString::fromUtf8("foi alterado no disco depois de lido por este programa"));
        // The project's save stops there, said; the group's stops before anything is written.
        if (doProjeto)
            Notar(QStringLiteral("OK"), QString::fromUtf8("Não foi possível salvar"));
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        ASSERT_EQ(notadas.size(), !alvo ? 0 : doProjeto ? 2 : 1);
        EXPECT_EQ(QFileInfo::exists(pasta + QStringLiteral("/Diagrama 2.dvdgr")), !alvo || doProjeto);
        if (alvo) {
            EXPECT_TRUE(notadas[0].contains(QDir::toNativeSeparators(destino))) << notadas[0].toStdString();
            EXPECT_EQ(LerArquivo(destino), deOutro) << "overwritten unasked";
            ResponderNaoSalvar(2);
        }
        EXPECT_TRUE(Sair());
        EsquecerRespostas();
    }
}

// The save as the user met it: Temperatura renamed T1 and saved; then Ventilacao renamed Vent2 and
// Media Media2, and Salvar killed once the project file or the group file was moved out under a name
// of the writer's (without the exchange, FUSE: before the written file took the name; with it: right
// after the step that put it there). The user then puts their own at that name: an older copy, a
// link to a copy kept elsewhere, or a folder. Opened from the command line or through Arquivo ▸
// Abrir, the file moved out stays where it is, byte for byte, and the box names it as the last saved
// version of that name, never as one the save rewrote; what the user put there stays as put. With
// nothing at the name (FUSE), Arquivo ▸ Abrir puts it back as the command line does, the group file
// too. A diagram the older copy names and that is gone is said once, with its file and why.
TEST_P(CortesEm, WhatASaveMovedOutStaysWhereItIsWhileItsNameHoldsTheUsersFile) {
    const QString pasta = CopiaDaAmostra(base + QStringLiteral("/tirado"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString longe = base + QStringLiteral("/copias");
    const std::map<QString, QByteArray> amostra = Retrato(pasta);
    {
        TMainForm& w = Iniciar({grupo});
        ASSERT_NE(w.GetGrupo(), nullptr);
        ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Temperatura"), QStringLiteral("T1")));
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        EXPECT_TRUE(Sair());
    }
    const std::map<QString, QByteArray> salvo = Retrato(pasta);
    ASSERT_TRUE(salvo.contains(QStringLiteral("T1.dvdgr")));
    const bool fuse = GetParam() == std::string_view("fuse");
    renomearProjeto = QStringLiteral("Media Media2");
    enum class Porta { LinhaDeComando, Abrir };
    struct Linha {
        const char* alvo;
        std::optional<NoLugar> doUsuario; // none: nothing at the name
        Porta porta;
    };
    std::vector<Linha> linhas;
    for (const char* alvo : {"Climatizacao.dvequip", "Amostra.dvgrupo"}) {
        for (const NoLugar o : {NoLugar::Copia, NoLugar::Ligacao, NoLugar::Pasta})
            linhas.push_back({alvo, o, Porta::LinhaDeComando});
        linhas.push_back({alvo, NoLugar::Copia, Porta::Abrir});
        if (fuse)
            linhas.push_back({alvo, std::nullopt, Porta::Abrir});
    }
    int n = 0;
    for (const Linha& l : linhas) {
        const QString alvo = QLatin1String(l.alvo);
        const bool doGrupo = alvo == u"Amostra.dvgrupo";
        const bool pasta_ = l.doUsuario == NoLugar::Pasta;
        SCOPED_TRACE(std::string(l.alvo) + ", then " + (l.doUsuario ? NomeDe(*l.doUsuario) : "nothing") +
                     " there, opened " +
                     (l.porta == Porta::Abrir ? "through Arquivo > Abrir" : "from the command line"));
        QDir(pasta).removeRecursively();
        for (const auto& [f, bytes] : salvo)
            ASSERT_NO_FATAL_FAILURE(EscreverArquivo(pasta + u'/' + f, bytes));
        const QString nome = pasta + u'/' + alvo;
        struct stat antigo {};
        ASSERT_EQ(::stat(QFile::encodeName(nome).constData(), &antigo), 0);
        ASSERT_FALSE(Cortar(grupo, l.alvo, fuse ? "fora" : "trocado").contains("\nfim\n"));
        // The file that lay at the name, now under a name of the writer's.
        QString tirado;
        for (const auto& [f, bytes] : Retrato(pasta)) {
            struct stat st {};
            if (f != alvo && ::stat(QFile::encodeName(pasta + u'/' + f).constData(), &st) == 0 &&
                st.st_ino == antigo.st_ino)
                tirado = pasta + u'/' + f;
        }
        ASSERT_FALSE(tirado.isEmpty()) << "nothing moved out";
        ASSERT_EQ(LerArquivo(tirado), salvo.at(alvo));
        // An older copy: the project's names Temperatura.dvdgr, gone since T1 was saved.
        const QByteArray copia = amostra.at(alvo) + "<!-- copia do usuario -->\n";
        if (l.doUsuario) {
            ASSERT_NO_FATAL_FAILURE(PorNoLugar(nome, *l.doUsuario, copia, longe));
        }

        notadas.clear();
        const QString temperatura = pasta + QStringLiteral("/Temperatura.dvdgr");
        const bool copiaDoProjeto = !doGrupo && l.doUsuario && !pasta_;
        // The boxes of the open, in the order they come.
        const auto caixasDaAbertura = [&] {
            if (copiaDoProjeto)
                Notar(QStringLiteral("OK"), temperatura);
            if (pasta_ && !doGrupo)
                Notar(QStringLiteral("OK"), QString::fromUtf8("é uma pasta"));
            Notar(QStringLiteral("OK"), QString::fromUtf8("não terminou"));
            if (pasta_ && doGrupo)
                Notar(QStringLiteral("OK"), QString::fromUtf8("é uma pasta"));
        };
        TMainForm* w = nullptr;
        if (l.porta == Porta::LinhaDeComando) {
            caixasDaAbertura();
            w = &Iniciar({grupo});
        } else {
            w = &Iniciar();
            ResponderArquivo(grupo);
            caixasDaAbertura();
            EXPECT_TRUE(Clicar({"Arquivo", "Abrir"}));
        }
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
        EXPECT_EQ(w->GetGrupo() == nullptr, pasta_ && doGrupo);
        const QString caixas = notadas.join(u'\n');
        EXPECT_FALSE(caixas.contains(QString::fromUtf8("regravou"))) << caixas.toStdString();
        EXPECT_FALSE(caixas.contains(QString::fromUtf8("Erro:"))) << caixas.toStdString();
        if (l.doUsuario) {
            EXPECT_EQ(LerArquivo(tirado), salvo.at(alvo)) << "the last saved version went";
            EXPECT_TRUE(
                caixas.contains(tirado + QString::fromUtf8(" (última versão salva de '") + nome + "')"))
                << caixas.toStdString();
            EXPECT_TRUE(NoLugarComoPosto(nome, *l.doUsuario, copia, longe));
        } else {
            EXPECT_EQ(LerArquivo(nome), salvo.at(alvo)) << "not put back";
            EXPECT_TRUE(caixas.contains(QString::fromUtf8("voltaram ao seu nome como estavam")) &&
                        caixas.contains(nome))
                << caixas.toStdString();
            EXPECT_TRUE(w->GetGrupo() && w->GetGrupo()->GetProjetosNaoAbertos().isEmpty());
        }
        // The diagram the older copy names: its name, its file and why, once.
        if (copiaDoProjeto) {
            EXPECT_TRUE(notadas.value(0).contains(
                QString::fromUtf8("Erro ao carregar diagrama 'Temperatura'.\nArquivo '") + temperatura +
                QString::fromUtf8("' não encontrado.")))
                << notadas.value(0).toStdString();
        }
        RecordProperty(
            "linha" + std::to_string(n++),
            (QFileInfo(tirado).fileName() + u' ' +
             QString::fromLatin1(QCryptographicHash::hash(salvo.at(alvo), QCryptographicHash::Md5).toHex()) +
             (l.doUsuario ? QStringLiteral(" kept, ") + QString::number(LerArquivo(tirado).size()) + " B"
                          : QStringLiteral(" put back")))
                .toStdString());
        // A project not read, or a diagram gone, leaves the group to be saved: not now.
        EsquecerRespostas();
        ResponderNaoSalvar(1);
        EXPECT_TRUE(Sair());
        EsquecerRespostas();
        QDir(nome).removeRecursively();
    }
}

} // namespace
