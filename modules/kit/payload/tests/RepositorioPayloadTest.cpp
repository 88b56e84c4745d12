// The payload repository on disk: where it lives, what it lists, its UTF-8 files, older 8-bit
// files, and names that would leave the folder.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "RepositorioPayload.h"
#include "SemDireitoDeLer.h"

using payload::RepositorioPayload;

namespace {

// Writes the bytes as given, past Salvar's line-break and encoding rules, to plant files that
// Salvar would not produce. A failed ASSERT here ends only this helper, not the test that called
// it.
void Escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(RepositorioPayload, FolderIsTheUsersDataFolder) {
    qputenv("LOCALAPPDATA", "/home/u/dados");
    EXPECT_EQ(RepositorioPayload::PastaPadrao(), "/home/u/dados/Dravik/");
    qunsetenv("LOCALAPPDATA");
    const QString pasta = RepositorioPayload::PastaPadrao();
    EXPECT_EQ(pasta,
              QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("Dravik") +
                  "/");
    // With the variable gone, the folder must not end up at the root of the file system.
    EXPECT_NE(pasta, "/Dravik/");
}

TEST(RepositorioPayload, SavesListsLoadsAndRemoves) {
    QTemporaryDir dir;
    // The folder does not exist yet: listing it gives an empty list, and the first Salvar creates
    // it.
    const RepositorioPayload r(dir.path() + "/Dravik");
    EXPECT_TRUE(r.Listar().isEmpty()); // no folder yet
    EXPECT_TRUE(r.Salvar("status", "a\r\nb"));
    // The suffix is added even to a name that already ends in it, giving x.payload.payload on
    // disk. The listing removes one suffix, so the name comes back as "x.payload".
    EXPECT_TRUE(r.Salvar("x.payload", QString::fromUtf8("温度 ç\n")));
    EXPECT_TRUE(r.Salvar("status", "a\nb\n")); // replaces
    // None of these three is an entry: a hidden file, a folder that bears the suffix, and a file
    // with another extension.
    Escrever(dir.path() + "/Dravik/.oculto.payload", "h");
    QDir(dir.path() + "/Dravik").mkdir("pasta.payload");
    Escrever(dir.path() + "/Dravik/outro.txt", "t");
    EXPECT_EQ(r.Listar(), QStringList({"status", "x.payload"}));

    QString texto;
    ASSERT_TRUE(r.Carregar("status", texto));
    // The text saved last had bare \n breaks. It comes back with CRLF and no extra blank line, as
    // it already ended in a break.
    EXPECT_EQ(texto, "a\r\nb\r\n");
    ASSERT_TRUE(r.Carregar("x.payload", texto));
    EXPECT_EQ(texto, QString::fromUtf8("温度 ç\r\n"));
    QFile f(dir.path() + "/Dravik/x.payload.payload");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QString::fromUtf8("温度 ç\r\n").toUtf8()); // UTF-8, no BOM

    EXPECT_TRUE(r.Remover("status"));
    EXPECT_FALSE(r.Carregar("status", texto));
    QString erro;
    // Removing an entry that is already gone is a failure with a reason, not a silent success.
    EXPECT_FALSE(r.Remover("status", &erro));
    EXPECT_FALSE(erro.isEmpty());
}

// Only a payload file that can be read is an entry: a link to a device, a FIFO, a link to a folder,
// a link that leads nowhere and a file the system refuses to read (no right to it, the superuser's
// set aside) are none; a link to the user's regular payload file elsewhere is one.
TEST(RepositorioPayload, ListsOnlyRegularFilesThatCanBeRead) {
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/Dravik";
    const RepositorioPayload r(pasta);
    // Saving first also creates the folder that the links below are placed in.
    ASSERT_TRUE(r.Salvar("status", "a"));
    Escrever(dir.path() + "/meu.txt", "b");
    ASSERT_TRUE(QFile::link(dir.path() + "/meu.txt", pasta + "/ligado.payload"));
    ASSERT_TRUE(QFile::link("/dev/null", pasta + "/nulo.payload"));
    ASSERT_TRUE(QFile::link("/dev/zero", pasta + "/zero.payload"));
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so a listing
    // that did so would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta + "/fila.payload").constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/alvo"));
    ASSERT_TRUE(QFile::link(dir.path() + "/alvo", pasta + "/pasta.payload"));
    ASSERT_TRUE(QFile::link(dir.path() + "/nada", pasta + "/perdido.payload"));
    Escrever(pasta + "/fechado.payload", "c");
    ASSERT_TRUE(QFile::setPermissions(pasta + "/fechado.payload", {}));
    // Mode 0 does not stop root from reading, so under root the refusals below would prove nothing
    // unless this took effect, which Feito() confirms. The object has to live until the last
    // check.
    const teste::SemDireitoDeLer semDireito;
    ASSERT_TRUE(semDireito.Feito());
    EXPECT_EQ(r.Listar(), QStringList({"ligado", "status"}));
    QString texto, erro;
    EXPECT_FALSE(r.Carregar("fechado", texto, &erro));
    EXPECT_EQ(erro,
              QString::fromUtf8(
                  "O payload 'fechado' não pôde ser lido: Erro ao ler o arquivo '%1': Permissão negada.")
                  .arg(pasta + "/fechado.payload"));
    // Carregar checks the kind of file itself: a name that the listing leaves out is refused even
    // when asked for directly.
    EXPECT_FALSE(r.Carregar("nulo", texto, &erro));
    EXPECT_TRUE(erro.contains(QString::fromUtf8("não é um arquivo comum"))) << erro.toStdString();
}

TEST(RepositorioPayload, ReadsOlder8BitFiles) {
    QTemporaryDir dir;
    // E7 opens a three-byte UTF-8 sequence that E3 cannot continue, so the file is not valid UTF-8
    // and is read as 8-bit text: ç, ã. The lone \r counts as a line break, and the last line gains
    // its CRLF.
    Escrever(dir.path() + "/velho.payload", QByteArray("a\xe7\xe3o\rb"));
    QString texto;
    ASSERT_TRUE(RepositorioPayload(dir.path()).Carregar("velho", texto));
    EXPECT_EQ(texto, QString::fromUtf8("ação\r\nb\r\n"));
}

TEST(RepositorioPayload, RefusesNamesThatLeaveTheFolder) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("repo");
    const RepositorioPayload r(dir.path() + "/repo");
    // Lies where "../alvo" would lead from the repository, so loading or removing it fails because
    // of the name and not because the file is missing.
    Escrever(dir.path() + "/alvo.payload", "segredo");
    // Empty and blank names, both separators (the backslash too, though Linux allows it in a file
    // name), the parent folder, a hidden name, a line break, 300 characters, which is above the
    // usual limit of 255 bytes, and an absolute path.
    for (const QString& nome :
         {QString(""), QString("   "), QString("../alvo"), QString("a/b"), QString("a\\b"), QString(".."),
          QString(".oculto"), QString("a\nb"), QString(300, u'x'), QString("/tmp/alvo")}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_FALSE(RepositorioPayload::NomeValido(nome));
        QString erro;
        EXPECT_FALSE(r.Salvar(nome, "x", &erro));
        EXPECT_EQ(erro, "Nome inválido");
        QString texto;
        EXPECT_FALSE(r.Carregar(nome, texto));
        EXPECT_FALSE(r.Remover(nome));
    }
    // No refused call may leave a trace: the file outside survives Remover, and Salvar created
    // nothing inside.
    EXPECT_TRUE(QFile::exists(dir.path() + "/alvo.payload"));
    EXPECT_TRUE(QDir(dir.path() + "/repo").isEmpty());
    // Spaces and accents are allowed, so the check is not limited to ASCII names.
    EXPECT_TRUE(RepositorioPayload::NomeValido(QString::fromUtf8("Relatório diário")));
}
