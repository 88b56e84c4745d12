// The user's own settings file: a link the user made to a file of theirs is followed, nothing is
// written when nothing changed, and a file that cannot be read, or whose rewrite could not be read
// back, or that cannot be put through its scratch copy, is kept: the read is told once, each
// setting not written is told, and holds for the session.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <optional>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "DiscoProprio.h"
#include "NoDisco.h"
#include "Opcoes.h"
#include "SemDireitoDeLer.h"
#include "Textos.h"

namespace {

struct Estampa {
    ino_t ino = 0;
    timespec mtime{};
    bool operator==(const Estampa& o) const {
        return ino == o.ino && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

Estampa EstampaDe(const QString& arquivo) {
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mtim};
}

class OpcoesUsuario : public ::testing::Test, protected ProgramaComInterfaces {
protected:
    DialogosRoteiro dialogos;
    QTemporaryDir casa;
    QString usuario = casa.path() + "/config/Dravik";
    QString ini = usuario + "/DravikConfig.ini";
    QString dotfiles = casa.path() + "/dotfiles";
};

TEST_F(OpcoesUsuario, ALinkToTheUsersOwnFileIsFollowedAndStaysALink) {
    EscreverArquivo(dotfiles + "/Dravik.ini", "[INTERFACE]\nEscalaGrade=12\n");
    ASSERT_TRUE(QDir().mkpath(usuario));
    ASSERT_TRUE(QFile::link(dotfiles + "/Dravik.ini", ini));
    ASSERT_EQ(::chmod(QFile::encodeName(dotfiles + "/Dravik.ini").constData(), 0640), 0);
    {
        Opcoes o(programa, usuario);
        EXPECT_EQ(o.GetEscalaGrade(), 12);
        o.SetEscalaGrade(16);
        o.SetMostrarGrade(false);
        EXPECT_EQ(o.GetEscalaGrade(), 16);
    }
    EXPECT_TRUE(QFileInfo(ini).isSymLink()) << "the user's link stays";
    const QByteArray fim = LerArquivo(dotfiles + "/Dravik.ini");
    EXPECT_TRUE(fim.contains("EscalaGrade=16")) << fim.toStdString();
    EXPECT_TRUE(fim.contains("MostrarGrade=0")) << fim.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dotfiles + "/Dravik.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file at the link's end keeps its mode";
    EXPECT_EQ(QDir(dotfiles).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas.front().texto.toStdString();
}

TEST_F(OpcoesUsuario, NothingIsWrittenWhenNothingChanged) {
    // Written by hand: another order, a comment; the same values set again leave it as it is.
    const QByteArray feito = "; meu\n[INTERFACE]\nMostrarGrade=0\nEscalaGrade=12\n[GERAL]\nLanguage=1033\n";
    EscreverArquivo(ini, feito);
    const QString conexoes = usuario + "/conexoes.dvcon";
    ASSERT_EQ(Opcoes(programa, usuario).SalvarConexoes(), Opcoes::Conexoes::Gravadas);
    const QByteArray conexoesFeitas = LerArquivo(conexoes);
    const Estampa antes = EstampaDe(ini);
    const Estampa antesConexoes = EstampaDe(conexoes);
    ::usleep(20000);
    {
        Opcoes o(programa, usuario);
        o.SetMostrarGrade(o.GetMostrarGrade());
        o.SetEscalaGrade(12);
        o.SetLanguage(o.GetLanguage());
        EXPECT_EQ(o.SalvarConexoes(), Opcoes::Conexoes::Gravadas);
    }
    EXPECT_EQ(EstampaDe(ini), antes);
    EXPECT_EQ(LerArquivo(ini), feito);
    EXPECT_EQ(EstampaDe(conexoes), antesConexoes);
    EXPECT_EQ(LerArquivo(conexoes), conexoesFeitas);
    EXPECT_TRUE(dialogos.caixas.empty());
}

// The user's connections file that the start could not read: one tag left open (also at the end of
// the user's link), no right to read it, or what no write can replace (a FIFO, a folder, a link to
// a device). The start names it, in its folder, with why, and keeps it; the packages start from
// their defaults. The options' OK with no connection changed keeps it byte for byte and says so;
// with one changed, it asks first where a write could replace it: "Não" keeps it, "Sim" replaces it
// (through the user's link, which stays); where no write could, nothing is asked, and it is kept
// and said once.
TEST_F(OpcoesUsuario, AConnectionsFileNotReadIsReplacedOnlyWithTheUsersWord) {
    const QString conexoes = usuario + "/conexoes.dvcon";
    const QString dotfile = dotfiles + "/conexoes.dvcon";
    const QByteArray valido = "<?xml version=\"1.0\"?>\n<interfaces>\n  <interface nome=\"BacnetUdp\" "
                              "configs=\"0A0B\" tamanho=\"2\" />\n</interfaces>\n";
    const QByteArray aberto = "<?xml version=\"1.0\"?>\n<interfaces>\n  <interface nome=\"BacnetUdp\" "
                              "configs=\"0A0B\" tamanho=\"2\">\n</interfaces>\n";
    const QString mantido = QString::fromUtf8(" Ele foi mantido como está.");
    const QString malformado =
        QString::fromUtf8("O arquivo de conexões '%1' é inválido: O XML está malformado "
                          "na linha ")
            .arg(conexoes);
    struct Caso {
        const char* nome;
        std::function<void()> por;
        bool semDireito; // the read refused by the file's mode
        QString porque;  // why it was not read, at the start and at OK
        bool soFalharia; // no write could replace it: nothing is asked
        QString escrito; // where "Sim" writes
    };
    const std::vector<Caso> casos = {
        {"one tag left open", [&] { EscreverArquivo(conexoes, aberto); }, false, malformado, false, conexoes},
        {"one tag left open at the end of the user's link",
         [&] {
             EscreverArquivo(dotfile, aberto);
             ASSERT_TRUE(QFile::link(dotfile, conexoes));
         },
         false, malformado, false, dotfile},
        {"no right to read it",
         [&] {
             EscreverArquivo(conexoes, valido);
             ASSERT_TRUE(QFile::setPermissions(conexoes, {}));
         },
         true, QString::fromUtf8("Erro ao ler o arquivo '%1': Permissão negada.").arg(conexoes), false,
         conexoes},
        {"a FIFO",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(conexoes).constData(), 0600), 0); },
         false,
         QString::fromUtf8("'%1' não é um arquivo comum: é um FIFO.").arg(conexoes),
         true,
         {}},
        {"a folder",
         [&] { ASSERT_TRUE(QDir().mkpath(conexoes + "/dentro")); },
         false,
         QString::fromUtf8("'%1' não é um arquivo comum: é uma pasta.").arg(conexoes),
         true,
         {}},
        {"a link to a device",
         [&] { ASSERT_TRUE(QFile::link("/dev/zero", conexoes)); },
         false,
         QString::fromUtf8("'%1' não é um arquivo comum: é uma ligação simbólica para '/dev/zero'")
             .arg(conexoes),
         true,
         {}},
    };
    enum class Ok { NadaMudou, Nao, Sim };
    for (const Caso& c : casos)
        for (const Ok ok : {Ok::NadaMudou, Ok::Nao, Ok::Sim}) {
            SCOPED_TRACE(std::string(c.nome) + (ok == Ok::NadaMudou ? ", nothing changed"
                                                : ok == Ok::Nao     ? ", \"Não\""
                                                                    : ", \"Sim\""));
            QDir(casa.path()).removeRecursively();
            QDir().mkpath(usuario);
            dialogos.caixas.clear();
            ASSERT_NO_FATAL_FAILURE(c.por());
            const auto descrever = [&] {
                return teste::Descrever(QFile::encodeName(conexoes).toStdString()) +
                       teste::Descrever(QFile::encodeName(dotfile).toStdString());
            };
            const std::string era = descrever();
            std::optional<teste::SemDireitoDeLer> semDireito;
            if (c.semDireito) {
                semDireito.emplace();
                ASSERT_TRUE(semDireito->Feito());
            }
            Opcoes o(programa, usuario);
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            const QString& inicio = dialogos.caixas[0].texto;
            EXPECT_TRUE(inicio.startsWith(c.porque)) << inicio.toStdString();
            EXPECT_TRUE(inicio.endsWith(mantido)) << "nothing changed yet: " << inicio.toStdString();
            EXPECT_TRUE(o.GetInterfaceConfig("BacnetUdp")->dados.empty()) << "not read: the defaults";
            dialogos.caixas.clear();
            if (ok != Ok::NadaMudou) {
                o.GetInterfaceConfig("BacnetUdp")->dados = {0x01, 0x02};
                dialogos.respostas = {ok == Ok::Sim ? mrSim : mrNao};
            }
            QString dito;
            const Opcoes::Conexoes salvas = o.SalvarConexoes(&dito);
            semDireito.reset();
            const bool perguntado = ok != Ok::NadaMudou && !c.soFalharia;
            ASSERT_EQ(dialogos.caixas.size(), perguntado ? 1u : 0u);
            if (perguntado) {
                EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Confirmacao);
                EXPECT_TRUE(dialogos.caixas[0].texto.startsWith(c.porque))
                    << dialogos.caixas[0].texto.toStdString();
                EXPECT_TRUE(dialogos.caixas[0].texto.contains(QString::fromUtf8("Substituí-lo")));
            }
            if (ok != Ok::Sim || c.soFalharia) {
                EXPECT_EQ(salvas, Opcoes::Conexoes::Mantidas);
                EXPECT_TRUE(dito.startsWith(c.porque)) << dito.toStdString();
                EXPECT_TRUE(dito.endsWith(mantido)) << dito.toStdString();
                EXPECT_EQ(dito.count(conexoes), 1) << dito.toStdString();
                EXPECT_EQ(descrever(), era) << "not kept";
                EXPECT_EQ(o.ConexoesAlteradas(), ok != Ok::NadaMudou) << "the change holds for the session";
            } else {
                EXPECT_EQ(salvas, Opcoes::Conexoes::Gravadas) << dito.toStdString();
                EXPECT_TRUE(dito.isEmpty()) << dito.toStdString();
                EXPECT_TRUE(LerArquivo(c.escrito).contains(
                    R"(<interface nome="BacnetUdp" configs="0102" tamanho="2")"))
                    << LerArquivo(c.escrito).toStdString();
                EXPECT_EQ(QFileInfo(conexoes).isSymLink(), c.escrito != conexoes) << "the user's link stays";
                // What it wrote is the program's: the next OK writes without asking.
                o.GetInterfaceConfig("BacnetUdp")->dados = {0x03};
                dialogos.caixas.clear();
                EXPECT_EQ(o.SalvarConexoes(&dito), Opcoes::Conexoes::Gravadas);
                EXPECT_TRUE(dialogos.caixas.empty());
                EXPECT_TRUE(LerArquivo(c.escrito).contains(R"(configs="03")"));
            }
        }
}

// What lies at the name is no file of settings that can be read: kept as it is, its read told
// once, and no later setting replaces it: each is told, as holding for the session only.
TEST_F(OpcoesUsuario, AFileThatCannotBeReadIsKeptAndEachSettingNotWrittenIsTold) {
    const QByteArray grande = "[INTERFACE]\nEscalaGrade=12\n" + QByteArray(1024 * 1024, ';');
    struct Caso {
        const char* nome;
        std::function<void()> por;
        QString texto;
    };
    const QString alvo = dotfiles + "/alvo";
    // Binary junk, as a disk error or another program leaves it: QSettings would read it escaped.
    QByteArray lixo(4096, '\0');
    for (int i = 0; i < lixo.size(); ++i)
        lixo[i] = static_cast<char>((i * 7919 + 13) % 256);
    const std::vector<Caso> casos = {
        {"a file larger than the limit", [&] { EscreverArquivo(ini, grande); },
         TextoF(textos::kArquivoExcedeTamanho, {ini, "1048576"})},
        {"a link to a FIFO",
         [&] {
             QDir().mkpath(dotfiles);
             ASSERT_EQ(::mkfifo(QFile::encodeName(alvo).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(alvo, ini));
         },
         "não é um arquivo comum"},
        {"a link to a folder",
         [&] {
             QDir().mkpath(alvo);
             ASSERT_TRUE(QFile::link(alvo, ini));
         },
         "não é um arquivo comum"},
        {"a folder", [&] { QDir().mkpath(ini); }, "não é um arquivo comum"},
        {"binary junk", [&] { EscreverArquivo(ini, lixo); }, "não é um arquivo de configurações em texto"},
        {"text in another encoding", [&] { EscreverArquivo(ini, "[INTERFACE]\nFonteSrc=Cora\xe7\xe3o\n"); },
         "não é um arquivo de configurações em texto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(casa.path()).removeRecursively();
        QDir().mkpath(usuario);
        dialogos.caixas.clear();
        c.por();
        const QFileInfo antes(ini);
        const Estampa estampa = EstampaDe(ini);
        const QByteArray bytes = antes.isFile() && !antes.isSymLink() ? LerArquivo(ini) : QByteArray();
        {
            Opcoes o(programa, usuario);
            EXPECT_EQ(o.GetEscalaGrade(), 8) << "read as no settings";
            o.SetEscalaGrade(16);
            EXPECT_EQ(o.GetEscalaGrade(), 16) << "the setting holds for the session";
            o.SetMostrarGrade(false);
        }
        // The read, then each setting.
        ASSERT_EQ(dialogos.caixas.size(), 3u);
        for (const auto& caixa : dialogos.caixas) {
            EXPECT_TRUE(caixa.texto.contains(c.texto)) << caixa.texto.toStdString();
            EXPECT_TRUE(caixa.texto.contains("Ele foi mantido como está.")) << caixa.texto.toStdString();
            EXPECT_TRUE(caixa.texto.endsWith(Texto(textos::kConfiguracaoMantida)))
                << caixa.texto.toStdString();
        }
        EXPECT_EQ(QFileInfo(ini).isSymLink(), antes.isSymLink());
        EXPECT_EQ(QFileInfo(ini).isDir(), antes.isDir());
        EXPECT_EQ(EstampaDe(ini), estampa);
        if (antes.isFile() && !antes.isSymLink()) {
            EXPECT_EQ(LerArquivo(ini), bytes);
        }
    }
}

// A text of 1 MiB holding one key escaped ("\\0" then letters): QSettings writes each letter after
// the escape as "\\xNN", four times as long. Rewritten, the file would come back empty (beyond the
// copy's read) or too large for the next start: it is not written, said once, and stays byte for
// byte; the setting holds for the session, and the next start reads the file as it was. Each
// setting is said.
TEST_F(OpcoesUsuario, ARewriteThatCannotBeReadBackWholeIsNotWritten) {
    const auto umMiB = [](QByteArray inicio) {
        inicio += "k=\\0";
        inicio += QByteArray(1024 * 1024 - inicio.size() - 1, 'a');
        return inicio + '\n';
    };
    const struct {
        const char* nome;
        QByteArray bytes;
        int escala;
    } casos[] = {
        {"the escaped key alone", umMiB(""), 8},
        {"the user's keys first", umMiB("[INTERFACE]\nEscalaGrade=12\n[X]\n"), 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(casa.path()).removeRecursively();
        dialogos.caixas.clear();
        EscreverArquivo(ini, c.bytes);
        ASSERT_EQ(c.bytes.size(), 1024 * 1024);
        const Estampa antes = EstampaDe(ini);
        {
            Opcoes o(programa, usuario);
            EXPECT_EQ(o.GetEscalaGrade(), c.escala);
            o.SetEscalaGrade(16);
            EXPECT_EQ(o.GetEscalaGrade(), 16) << "the setting holds for the session";
            o.SetMostrarGrade(false);
            EXPECT_FALSE(o.GetMostrarGrade());
        }
        ASSERT_EQ(dialogos.caixas.size(), 2u);
        for (const auto& caixa : dialogos.caixas) {
            const QString& texto = caixa.texto;
            EXPECT_TRUE(texto.contains(ini)) << texto.toStdString();
            EXPECT_TRUE(texto.contains("excederia o tamanho máximo de 1048576 bytes")) << texto.toStdString();
            EXPECT_TRUE(texto.endsWith("Ele foi mantido como está. " + Texto(textos::kConfiguracaoMantida)))
                << texto.toStdString();
        }
        EXPECT_EQ(EstampaDe(ini), antes);
        EXPECT_EQ(LerArquivo(ini), c.bytes);
        EXPECT_EQ(Opcoes(programa, usuario).GetEscalaGrade(), c.escala);
        EXPECT_EQ(dialogos.caixas.size(), 2u) << "the next start read it";
    }
}

// The settings are put through a scratch copy in a folder of the program's own in the temporary
// folder. That folder on a full disk (a tmpfs of the test's own, filled after the start: the copy
// cannot be written, or QSettings cannot rewrite it; or filled before, so that not even the folder
// can be made), or no temporary folder at all: the file's settings cannot be read (said once) and
// each setting is said, naming the folder and the system's reason, never one for another; nothing
// is claimed written, the user's file stays as it was (said kept only where there is one), and
// nothing is written anywhere else; the setting holds for the session.
TEST_F(OpcoesUsuario, ASettingThatCannotGoThroughItsCopyIsSaid) {
    const QByteArray feito = "[INTERFACE]\nEscalaGrade=12\n";
    const QString sem = casa.path() + "/sem-temporario";
    enum class Disco { Nenhum, CheioDepois, CheioAntes };
    const struct {
        const char* nome;
        Disco disco; // Nenhum: no temporary folder
        QByteArray bytes;
        const char* motivo;
        std::size_t caixas; // the read, when the file's settings could not be, and each setting
    } casos[] = {
        {"a full disk, no settings file yet", Disco::CheioDepois, {}, "Não há mais espaço no dispositivo", 2},
        {"a full disk, a settings file", Disco::CheioDepois, feito, "Não há mais espaço no dispositivo", 2},
        {"a disk full before the start, a settings file", Disco::CheioAntes, feito,
         "Não há mais espaço no dispositivo", 3},
        {"a disk full before the start, no settings file yet",
         Disco::CheioAntes,
         {},
         "Não há mais espaço no dispositivo",
         2},
        {"no temporary folder", Disco::Nenhum, feito, "Não existe o arquivo ou pasta", 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(casa.path()).removeRecursively();
        QDir().mkpath(usuario);
        dialogos.caixas.clear();
        if (!c.bytes.isEmpty())
            EscreverArquivo(ini, c.bytes);
        const Estampa antes = EstampaDe(ini);
        const QStringList raiz = QDir("/").entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const QStringList atual = QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        std::optional<teste::DiscoProprio> disco;
        QString pasta = sem;
        if (c.disco != Disco::Nenhum) {
            disco.emplace();
            if (!disco->Montada()) {
                std::cout << "[  SKIPPED ] " << c.nome << ": " << disco->Motivo() << '\n';
                continue;
            }
            pasta = QString::fromStdString(disco->Pasta().string());
            if (c.disco == Disco::CheioAntes) {
                ASSERT_TRUE(disco->Encher());
                ASSERT_TRUE(disco->SemInodes());
            }
        }
        std::optional<teste::VariavelTrocada> tmpdir(std::in_place, "TMPDIR", pasta.toStdString());
        {
            Opcoes o(programa, usuario);
            const int escala = o.GetEscalaGrade();
            if (c.disco == Disco::CheioDepois) {
                ASSERT_TRUE(disco->Encher());
            }
            o.SetEscalaGrade(16);
            EXPECT_EQ(o.GetEscalaGrade(), 16) << "the setting holds for the session";
            o.SetEscalaGrade(escala + 1);
        }
        tmpdir.reset();
        EXPECT_EQ(dialogos.caixas.size(), c.caixas);
        for (const auto& caixa : dialogos.caixas) {
            const QString& texto = caixa.texto;
            EXPECT_TRUE(texto.contains(ini)) << texto.toStdString();
            EXPECT_TRUE(texto.contains("a cópia de trabalho não pôde ser")) << texto.toStdString();
            EXPECT_TRUE(
                texto.contains("na pasta temporária '" + pasta + "' (" + QString::fromUtf8(c.motivo) + ")."))
                << texto.toStdString();
            EXPECT_EQ(texto.contains("Ele foi mantido como está."), !c.bytes.isEmpty())
                << texto.toStdString();
            EXPECT_TRUE(texto.endsWith(Texto(textos::kConfiguracaoMantida))) << texto.toStdString();
        }
        EXPECT_EQ(EstampaDe(ini), antes);
        EXPECT_EQ(LerArquivo(ini), c.bytes);
        EXPECT_EQ(QDir("/").entryList(QDir::AllEntries | QDir::Hidden | QDir::System), raiz);
        EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System), atual);
        EXPECT_EQ(Opcoes(programa, usuario).GetEscalaGrade(), c.bytes.isEmpty() ? 8 : 12);
    }
}

// The user's configuration folder on a disk of the test's own, read-only, then writable, then
// read-only again; the options dialog's OK is one act (a Lote). Each act that leaves a setting
// unwritten says so once, naming the file or the folder that could not be made and the system's
// reason, and that the settings hold for this session; an act that writes everything says nothing.
// A setting held for the session stays so when another is written and the file read again.
TEST_F(OpcoesUsuario, EachActThatCannotWriteIsSaidOnceAndItsSettingsHoldForTheSession) {
    teste::DiscoProprio disco;
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QString raiz = QString::fromStdString(disco.Pasta().string());
    const QString pasta = raiz + "/Dravik";
    const QString arquivo = pasta + "/DravikConfig.ini";
    const QString somenteLeitura = "Sistema de arquivos somente leitura";
    ASSERT_TRUE(disco.SomenteLeitura());
    Opcoes o(programa, pasta);
    const auto ato = [&](bool alinhar, int escala, const QString& conexoes = {}) {
        Opcoes::Lote lote(o);
        o.SetAlinharGrade(alinhar);
        o.SetEscalaGrade(escala);
        lote.Terminar(conexoes);
    };

    // No folder can be made: said of the folder, once for the act; no file is said kept.
    ato(false, 20, "Não foi possível gravar o arquivo de conexões.");
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    QString texto = dialogos.caixas[0].texto;
    EXPECT_EQ(texto, "Não foi possível gravar o arquivo '" + arquivo + "': a pasta '" + pasta +
                         "' não pôde ser criada (" + somenteLeitura +
                         ").\nNão foi possível gravar o arquivo "
                         "de conexões.\n" +
                         Texto(textos::kConfiguracaoMantida));
    EXPECT_FALSE(o.GetAlinharGrade());
    EXPECT_EQ(o.GetEscalaGrade(), 20);

    // Writable: written, nothing said; what the session holds and this act did not set stays.
    ASSERT_TRUE(disco.Gravavel());
    {
        Opcoes::Lote lote(o);
        o.SetEscalaGrade(24);
    }
    EXPECT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(LerArquivo(arquivo), "[INTERFACE]\nEscalaGrade=24\n");
    EXPECT_FALSE(o.GetAlinharGrade()) << "held for the session";
    ato(false, 24);
    EXPECT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_TRUE(LerArquivo(arquivo).contains("AlinharGrade=0"));

    // Read-only again: said again, the file now kept.
    ASSERT_TRUE(disco.SomenteLeitura());
    ato(true, 24);
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    texto = dialogos.caixas[1].texto;
    EXPECT_EQ(texto, "Não foi possível gravar o arquivo '" + arquivo + "': " + somenteLeitura +
                         ". Ele foi mantido como está. " + Texto(textos::kConfiguracaoMantida));
    EXPECT_TRUE(o.GetAlinharGrade()) << "held for the session";
    EXPECT_TRUE(LerArquivo(arquivo).contains("AlinharGrade=0"));
    // A setting outside an act is said by itself.
    o.SetEscalaGrade(30);
    ASSERT_EQ(dialogos.caixas.size(), 3u);
    EXPECT_EQ(dialogos.caixas[2].texto, texto);

    // The connections file written while writable, a connection changed on the read-only disk: it
    // is kept, and said so as the settings file is.
    ASSERT_TRUE(disco.Gravavel());
    ASSERT_EQ(o.SalvarConexoes(), Opcoes::Conexoes::Gravadas);
    const QString conexoes = pasta + "/conexoes.dvcon";
    const QByteArray escritas = LerArquivo(conexoes);
    ASSERT_TRUE(disco.SomenteLeitura());
    o.GetInterfaceConfig("BacnetUdp")->dados = {0x0E};
    QString erro;
    EXPECT_EQ(o.SalvarConexoes(&erro), Opcoes::Conexoes::NaoGravadas);
    EXPECT_EQ(erro, "Não foi possível gravar o arquivo '" + conexoes + "': " + somenteLeitura +
                        ". Ele foi mantido como está.");
    EXPECT_EQ(LerArquivo(conexoes), escritas);
    ASSERT_TRUE(disco.Gravavel());
}

} // namespace
