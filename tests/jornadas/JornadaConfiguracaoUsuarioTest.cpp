// The user's own settings file as engineers keep it: a link into a folder of their own (dotfiles),
// a file written by hand, a file too large to be settings. The program starts with no box for the
// first two, writes nothing while nothing changed, follows the link when a setting changes, and
// keeps the large one, saying so once.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Jornada.h"

namespace {

using jornada::Jornada;

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escrever(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(bytes);
}

// The file's identity and time of change: the same while nothing was written.
std::pair<ino_t, std::int64_t> Estampa(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

class ConfiguracaoUsuario : public Jornada {
protected:
    QString Ini() const { return casa + QStringLiteral("/.config/Dravik/DravikConfig.ini"); }
    QString Dotfiles() const { return casa + QStringLiteral("/dotfiles/dravik.ini"); }
};

TEST_F(ConfiguracaoUsuario, ALinkIntoTheUsersDotfilesIsFollowed) {
    Escrever(Dotfiles(), "[INTERFACE]\nMostrarAbas=1\nEscalaGrade=12\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Ini()).absolutePath()));
    ASSERT_TRUE(QFile::link(Dotfiles(), Ini()));
    const auto antes = Estampa(Dotfiles());
    Iniciar();
    EXPECT_EQ(Estampa(Dotfiles()), antes) << "the start wrote the settings";
    ASSERT_TRUE(Clicar({"Visualizar", "Mostrar Abas"}));
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(QFileInfo(Ini()).isSymLink()) << "the user's link was replaced";
    const QByteArray fim = Ler(Dotfiles());
    EXPECT_TRUE(fim.contains("MostrarAbas=0")) << fim.toStdString();
    EXPECT_TRUE(fim.contains("EscalaGrade=12")) << fim.toStdString();
}

TEST_F(ConfiguracaoUsuario, AStartWithNothingChangedWritesNothing) {
    const QByteArray feito = "; meus ajustes\n[INTERFACE]\nMostrarAbas=1\nMostrarGrade=0\n";
    Escrever(Ini(), feito);
    const auto antes = Estampa(Ini());
    Iniciar();
    EXPECT_TRUE(Sair());
    EXPECT_EQ(Estampa(Ini()), antes);
    EXPECT_EQ(Ler(Ini()), feito);
}

TEST_F(ConfiguracaoUsuario, AFileTooLargeIsKeptAndToldOnce) {
    const QByteArray grande = "[INTERFACE]\nMostrarAbas=1\n" + QByteArray(2 * 1024 * 1024, ';');
    Escrever(Ini(), grande);
    const auto antes = Estampa(Ini());
    Notar(QStringLiteral("OK"), QStringLiteral("excede o tamanho máximo"));
    Iniciar();
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(notadas[0].contains(Ini())) << notadas[0].toStdString();
    // A setting changed afterwards holds for the session and replaces nothing.
    ASSERT_TRUE(Clicar({"Visualizar", "Mostrar Abas"}));
    EXPECT_TRUE(Sair());
    EXPECT_EQ(notadas.size(), 1);
    EXPECT_EQ(Estampa(Ini()), antes);
    EXPECT_EQ(Ler(Ini()), grande);
}

} // namespace
