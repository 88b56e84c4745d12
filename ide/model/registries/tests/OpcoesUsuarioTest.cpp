// The user's own settings file: a link the user made to a file of theirs is followed, nothing is
// written when nothing changed, and a file that cannot be read, or whose rewrite could not be read
// back, or that cannot be put through its scratch copy, is kept and told once.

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
#include "Opcoes.h"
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
    ASSERT_TRUE(Opcoes(programa, usuario).SalvarConexoes());
    const QByteArray conexoesFeitas = LerArquivo(conexoes);
    const Estampa antes = EstampaDe(ini);
    const Estampa antesConexoes = EstampaDe(conexoes);
    ::usleep(20000);
    {
        Opcoes o(programa, usuario);
        o.SetMostrarGrade(o.GetMostrarGrade());
        o.SetEscalaGrade(12);
        o.SetLanguage(o.GetLanguage());
        EXPECT_TRUE(o.SalvarConexoes());
    }
    EXPECT_EQ(EstampaDe(ini), antes);
    EXPECT_EQ(LerArquivo(ini), feito);
    EXPECT_EQ(EstampaDe(conexoes), antesConexoes);
    EXPECT_EQ(LerArquivo(conexoes), conexoesFeitas);
    EXPECT_TRUE(dialogos.caixas.empty());
}

// What lies at the name is no file of settings that can be read: kept as it is, told once, and no
// later setting replaces it.
TEST_F(OpcoesUsuario, AFileThatCannotBeReadIsKeptAndToldOnce) {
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
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_TRUE(dialogos.caixas[0].texto.contains(c.texto)) << dialogos.caixas[0].texto.toStdString();
        EXPECT_FALSE(dialogos.caixas[0].texto.contains("gravar")) << "it was a read";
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
// byte; the setting holds for the session, and the next start reads the file as it was.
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
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        const QString& texto = dialogos.caixas[0].texto;
        EXPECT_TRUE(texto.contains(ini)) << texto.toStdString();
        EXPECT_TRUE(texto.contains("excederia o tamanho máximo de 1048576 bytes")) << texto.toStdString();
        EXPECT_TRUE(texto.contains(Texto(textos::kConfiguracaoMantida))) << texto.toStdString();
        EXPECT_EQ(EstampaDe(ini), antes);
        EXPECT_EQ(LerArquivo(ini), c.bytes);
        EXPECT_EQ(Opcoes(programa, usuario).GetEscalaGrade(), c.escala);
        EXPECT_EQ(dialogos.caixas.size(), 1u) << "the next start read it";
    }
}

// The settings are put through a scratch copy in a folder of the program's own in the temporary
// folder. That folder on a full disk (a tmpfs of the test's own, filled: the copy cannot be
// written, or QSettings cannot rewrite it), or no temporary folder at all (then the file's settings
// cannot be read either): said once, naming the folder and why; nothing is claimed written, the
// user's file stays as it was, and nothing is written anywhere else; the setting holds for the
// session.
TEST_F(OpcoesUsuario, ASettingThatCannotGoThroughItsCopyIsSaid) {
    const QByteArray feito = "[INTERFACE]\nEscalaGrade=12\n";
    const QString sem = casa.path() + "/sem-temporario";
    const struct {
        const char* nome;
        bool disco; // on a full disk; else no temporary folder
        QByteArray bytes;
        const char* motivo;
    } casos[] = {
        {"a full disk, no settings file yet", true, {}, "Não há mais espaço no dispositivo"},
        {"a full disk, a settings file", true, feito, "Não há mais espaço no dispositivo"},
        {"no temporary folder", false, feito, "Não existe o arquivo ou pasta"},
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
        if (c.disco) {
            disco.emplace();
            if (!disco->Montada()) {
                std::cout << "[  SKIPPED ] " << c.nome << ": " << disco->Motivo() << '\n';
                continue;
            }
            pasta = QString::fromStdString(disco->Pasta().string());
        }
        std::optional<teste::VariavelTrocada> tmpdir(std::in_place, "TMPDIR", pasta.toStdString());
        {
            Opcoes o(programa, usuario);
            const int escala = o.GetEscalaGrade();
            if (disco) {
                ASSERT_TRUE(disco->Encher());
            }
            o.SetEscalaGrade(16);
            EXPECT_EQ(o.GetEscalaGrade(), 16) << "the setting holds for the session";
            o.SetEscalaGrade(escala + 1);
        }
        tmpdir.reset();
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        const QString& texto = dialogos.caixas[0].texto;
        EXPECT_TRUE(texto.contains(ini)) << texto.toStdString();
        EXPECT_TRUE(texto.contains("a cópia de trabalho não pôde ser")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("na pasta temporária '" + pasta + "'")) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
        EXPECT_EQ(EstampaDe(ini), antes);
        EXPECT_EQ(LerArquivo(ini), c.bytes);
        EXPECT_EQ(QDir("/").entryList(QDir::AllEntries | QDir::Hidden | QDir::System), raiz);
        EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System), atual);
        EXPECT_EQ(Opcoes(programa, usuario).GetEscalaGrade(), c.bytes.isEmpty() ? 8 : 12);
    }
}

} // namespace
