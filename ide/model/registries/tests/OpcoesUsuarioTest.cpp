// The user's own settings file: a link the user made to a file of theirs is followed, nothing is
// written when nothing changed, and a file that cannot be read is kept and told once.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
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

} // namespace
