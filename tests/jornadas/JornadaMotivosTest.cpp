// What the boxes of the group's own doors say, as a user meets them in the main window. Run under
// LANG=C.UTF-8 (the C library's messages in English, the program's in Portuguese), a failed write
// of the group file, of its pending list and of a document, an export and the serial port map's
// Salvar onto a read-only disk give the system's reason in one language, the program's. A rename
// of the group onto a name something already holds says so.

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTest>

#include "Acoes.h"
#include "Ajudantes.h"
#include "AplicacaoTeste.h"
#include "DiscoProprio.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "Jornada.h"
#include "MotivoSistema.h"
#include "ProcessoProprio.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

// Set for the process that runs the doors' journey under LANG=C.UTF-8.
constexpr char kSobCUtf8[] = "DRAVIK_JORNADA_C_UTF8";

struct IdiomaSobCUtf8 : Jornada {};

// Each door's write fails as a vanished folder makes it fail (ENOENT): the group's folder is moved
// away at that write and back before the user reads the box.
TEST_F(IdiomaSobCUtf8, FailedWritesOfTheGroupsFilesAndOfADocumentGiveOneReason) {
    if (qEnvironmentVariableIsEmpty(kSobCUtf8))
        GTEST_SKIP() << "run by Idioma.* in a process of its own locale";
    TMainForm& w = IniciarNaAmostra();
    const QString motivo = QString::fromStdString(sistema::Motivo(ENOENT));
    ASSERT_NE(motivo.toStdString(), std::strerror(ENOENT))
        << "the program's language and the C library's are one here: nothing to tell apart";
    ASSERT_NE(NovoDiagrama(), nullptr); // something for the save to write
    const QString pasta = QFileInfo(grupoAmostra).absolutePath();
    const QString fora = pasta + QStringLiteral(".fora");
    bool longe = false;
    const auto afastar = [&] { longe = QDir().rename(pasta, fora); };
    const auto voltar = [&] {
        if (longe)
            longe = !QDir().rename(fora, pasta);
    };

    struct Porta {
        const char* nome;
        // Whether this write, about to begin (`escrito` false) or in place, is the one to fail.
        std::function<bool(const QString& caminho, bool escrito)> falha;
        // The file the box names, given the written one that failed.
        std::function<QString(const QString& caminho)> nomeado;
    };
    const Porta portas[] = {
        {"a document", [&](const QString& c, bool escrito) { return c != grupoAmostra && !escrito; },
         [](const QString& c) { return c; }},
        {"the pending list", [&](const QString& c, bool escrito) { return c != grupoAmostra && escrito; },
         [&](const QString&) { return grupoAmostra + QStringLiteral(".pendentes"); }},
        {"the group file", [&](const QString& c, bool escrito) { return c == grupoAmostra && !escrito; },
         [&](const QString&) { return grupoAmostra; }},
    };
    const auto tirar = qScopeGuard([&] {
        GrupoProjetos::DefinirPassoEscrita(nullptr);
        voltar();
    });
    for (const Porta& p : portas) {
        SCOPED_TRACE(p.nome);
        QString falhou;
        GrupoProjetos::DefinirPassoEscrita([&](const QString& caminho, bool escrito) {
            if (longe) {
                // A document whose write failed: told once the folder is back.
                voltar();
            } else if (falhou.isEmpty() && p.falha(caminho, escrito)) {
                falhou = caminho;
                afastar();
            }
        });
        QString texto;
        Responder(QString::fromUtf8("Não foi possível"), [&](QWidget* m) {
            texto = jornada::TextoDe(m);
            voltar();
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
        EXPECT_TRUE(Clicar({"Arquivo", "Salvar"}));
        EXPECT_TRUE(Respondido());
        GrupoProjetos::DefinirPassoEscrita(nullptr);
        voltar();
        ASSERT_FALSE(falhou.isEmpty()) << "the save wrote no such file";
        EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(p.nomeado(falhou)))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(motivo)) << texto.toStdString();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
    }
    EsquecerRespostas();
    SairSemSalvar(0, w.GetGrupo()->GetModificado());
}

// A read-only disk (a tmpfs of the journey's own, remounted read-only) holding the user's settings
// folder and the folder an equipment project is exported to: the export's box, and the box of the
// serial port map's Salvar (the form then stays open), say "Sistema de arquivos somente leitura",
// never the C library's English.
TEST_F(IdiomaSobCUtf8, AReadOnlyDiskIsSaidInTheProgramsWords) {
    if (qEnvironmentVariableIsEmpty(kSobCUtf8))
        GTEST_SKIP() << "run by Idioma.* in a process of its own locale";
    teste::DiscoProprio disco(1024 * 1024);
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QString raizDisco = QString::fromStdString(disco.Pasta().string());
    const QString exportado = raizDisco + QStringLiteral("/exportado");
    ASSERT_TRUE(QDir().mkpath(raizDisco + QStringLiteral("/Dravik")));
    ASSERT_TRUE(QDir().mkpath(exportado));
    ASSERT_TRUE(disco.SomenteLeitura());
    const teste::VariavelTrocada xdg("XDG_CONFIG_HOME", disco.Pasta().string());
    const QString motivo = QString::fromStdString(sistema::Motivo(EROFS));
    ASSERT_EQ(std::string(std::strerror(EROFS)), "Read-only file system");

    TMainForm& w = IniciarNaAmostra();
    QString texto;
    const auto ler = [&texto](QWidget* m) {
        texto = jornada::TextoDe(m);
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    };
    ResponderArquivo(exportado);
    Responder(QString::fromUtf8("Não foi possível"), ler);
    ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Climatizacao (Vesna)"), QStringLiteral("Exportar...")));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(texto.contains(exportado)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(motivo)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Read-only"))) << texto.toStdString();

    // Arquivo ▸ Opções ▸ Conexões ▸ SerialModbus ▸ Configurar, another device typed, Salvar.
    texto.clear();
    bool aberto = false;
    Responder(QString::fromUtf8("Opções"), [](QWidget* m) {
        jornada::ClicarBotao(m, QString::fromUtf8("Conexões"));
        auto* lista = m->findChild<QListWidget*>();
        ASSERT_NE(lista, nullptr);
        lista->setCurrentItem(lista->findItems(QStringLiteral("SerialModbus"), Qt::MatchExactly).value(0));
        jornada::ClicarBotao(m, QStringLiteral("Configurar"));
        jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
    });
    Responder(QStringLiteral("Interface Modbus RTU"), [&aberto](QWidget* m) {
        auto* dispositivo = m->findChild<QComboBox*>(QStringLiteral("comboDispositivo"));
        ASSERT_NE(dispositivo, nullptr);
        dispositivo->setFocus();
        dispositivo->lineEdit()->selectAll();
        QTest::keyClicks(dispositivo, QStringLiteral("/dev/ttyUSB7"));
        jornada::ClicarBotao(m, QStringLiteral("Salvar"));
        aberto = m->isVisible();
        jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
    });
    Responder(QString::fromUtf8("Não foi possível gravar"), ler);
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(aberto) << "the form closed on a map it did not save";
    EXPECT_TRUE(texto.contains(raizDisco + QStringLiteral("/Dravik/PortasSeriais.ini")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(motivo)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Read-only"))) << texto.toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    inesperados.clear();
    SairSemSalvar(0, w.GetGrupo()->GetModificado());
}

// The journeys above in a process of their own, as a user's session without LC_ALL starts it.
TEST(Idioma, OneLanguageForTheSystemsReasonsUnderCUtf8) {
    teste::AplicacaoTeste();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        ambiente.remove(QString::fromLatin1(v));
    ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    ambiente.insert(QString::fromLatin1(kSobCUtf8), QStringLiteral("1"));
    const teste::Rodada r = teste::RodarDeNovo(QCoreApplication::applicationFilePath(),
                                               QStringLiteral("IdiomaSobCUtf8.*"), ambiente);
    const QString& saida = r.saida;
    // A journey that cannot mount its disk skips, and says why.
    EXPECT_TRUE(r.terminou && (saida.contains(QStringLiteral("[  PASSED  ] 2 tests")) ||
                               (saida.contains(QStringLiteral("[  PASSED  ] 1 test")) &&
                                saida.contains(QStringLiteral("[  SKIPPED ] 1 test")))))
        << saida.right(6000).toStdString();
    if (saida.contains(QStringLiteral("[  SKIPPED ]")))
        std::cout << saida.right(2000).toStdString();
}

using Motivos = Jornada;

// The group renamed in the tree onto a name that something already holds: one box says the
// project was not renamed and why, naming the file; what lies there keeps its bytes and the group
// its file.
TEST_F(Motivos, RenamingTheGroupOntoATakenNameSaysWhy) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString novo = pasta + QStringLiteral("/Grupo2.dvgrupo");
    struct Caso {
        const char* nome;
        std::function<void()> plantar;
        std::function<bool()> intacto;
    };
    const Caso casos[] = {
        {"a user's file", [&] { EscreverArquivo(novo, "do usuario"); },
         [&] { return QFileInfo(novo).isFile() && LerArquivo(novo) == "do usuario"; }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(novo + QStringLiteral("/dentro"))); },
         [&] { return QFileInfo::exists(novo + QStringLiteral("/dentro")); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(novo).constData(), 0644), 0); },
         [&] {
             struct stat st {};
             return ::lstat(QFile::encodeName(novo).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
    };
    const QString porque = TextoF(textos::kArquivoJaExisteNaPasta, {QDir::toNativeSeparators(novo)});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(c.plantar());
        TMainForm& w = Iniciar({grupo});
        ASSERT_NE(w.GetGrupo(), nullptr);
        notadas.clear();
        Notar(QStringLiteral("OK"), QString::fromUtf8("não pôde ser renomeado"));
        ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Amostra"), QStringLiteral("Grupo2")));
        EXPECT_TRUE(Respondido());
        ASSERT_EQ(notadas.size(), 1);
        EXPECT_TRUE(notadas[0].contains(porque)) << notadas[0].toStdString();
        EXPECT_TRUE(c.intacto());
        EXPECT_EQ(w.GetGrupo()->GetArquivo(), grupo);
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
        EsquecerRespostas();
        SairSemSalvar(0, w.GetGrupo()->GetModificado());
        ASSERT_TRUE(QDir(novo).exists() ? QDir(novo).removeRecursively() : QFile::remove(novo));
    }
}

} // namespace
