/*
 * Keeps payload texts as files in one folder and lists, reads, writes and removes them by name.
 * The operations on a named entry check the folder and the name before Caminho builds a path. Text
 * passes through Linhas both on loading and on saving, so mixed line ends come out as CR LF. A
 * caller that edits an entry hands the stamp it got from Carregar to Salvar, which ties the write
 * to the file that was read.
 */
#include "RepositorioPayload.h"
#include "PastaDadosUsuario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "GravacaoKit.h"
#include "MotivoSistema.h"
#include "Windows1252.h"

namespace payload {

namespace {

const QString kExtensao = QStringLiteral(".payload");
// Payloads are messages of a few kilobytes; nothing this big is one.
constexpr std::uintmax_t kTamanhoMaximo = std::uintmax_t{16} << 20;

} // namespace

QString RepositorioPayload::PastaPadrao() {
    // Never the file system's root: without a data folder there is no repository.
    const QString pasta = PastaDadosUsuario();
    return pasta.isEmpty() ? QString() : pasta + u'/';
}

// An empty folder is accepted: Listar then gives no names, and Carregar, Salvar and Remover fail.
RepositorioPayload::RepositorioPayload(QString pasta) : pasta_(std::move(pasta)) {}

bool RepositorioPayload::NomeValido(const QString& nome) {
    // The 255-byte limit counts the extension, in UTF-8: ".payload" takes 8 and leaves 247, so 123
    // letters of two bytes each fit and 124 do not.
    if (nome.trimmed().isEmpty() || nome.startsWith(u'.') || (nome + kExtensao).toUtf8().size() > 255)
        return false;
    for (QChar c : nome)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// Expects a name that NomeValido accepted: with no separator in it, the path stays directly in the
// folder.
QString RepositorioPayload::Caminho(const QString& nome) const {
    return QDir(pasta_).filePath(nome + kExtensao);
}

QStringList RepositorioPayload::Listar() const {
    QStringList nomes;
    // QDir takes an empty path as the current directory, whose files would be listed instead.
    if (pasta_.isEmpty())
        return nomes;
    const QDir pasta(pasta_);
    const QStringList arquivos =
        pasta.entryList({QStringLiteral("*") + kExtensao}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& a : arquivos)
        if (Legivel(pasta.filePath(a)))
            nomes << a.chopped(kExtensao.size());
    return nomes;
}

bool RepositorioPayload::Legivel(const QString& caminho) {
    // Looked at before it is opened: a device's open may do something of its own.
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // O_NONBLOCK keeps the open from waiting on a FIFO put at the name since the stat; the fstat
    // then judges the file really opened.
    const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool comum = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return comum;
}

QStringList RepositorioPayload::Linhas(const QString& texto) {
    QString t = texto;
    // CR LF goes first, or each one would count as two breaks. "a\r\nb\n" splits into "a", "b" and
    // "", and the last is dropped; an empty text ends as no lines at all.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList linhas = t.split(u'\n');
    // A final line break ends the last line; it starts no new one.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

bool RepositorioPayload::LerArquivo(const QString& caminho, QString& texto, QString* erro,
                                    struct stat* lido) {
    std::string bytes;
    errno = 0;
    const auto r = arquivo::LerArquivoComum(std::filesystem::path(QFile::encodeName(caminho).toStdString()),
                                            kTamanhoMaximo, bytes, lido);
    // Saved before the string calls below can change errno; when it is 0, no cause was recorded
    // and EIO stands in.
    const int recusa = errno;
    if (r != arquivo::Leitura::Lido) {
        if (erro != nullptr)
            *erro =
                r == arquivo::Leitura::NaoEncontrado
                    ? QStringLiteral("Arquivo '%1' não encontrado.").arg(caminho)
                : r == arquivo::Leitura::NaoComum
                    ? QString::fromStdString(
                          arquivo::MotivoNaoComum(std::filesystem::path(caminho.toStdString())) + '.')
                : r == arquivo::Leitura::Erro
                    ? QStringLiteral("Erro ao ler o arquivo '%1': %2.")
                          .arg(caminho, QString::fromStdString(sistema::Motivo(recusa != 0 ? recusa : EIO)))
                    : QStringLiteral("O arquivo '%1' excede o tamanho máximo de %2 bytes.")
                          .arg(caminho)
                          .arg(kTamanhoMaximo);
        return false;
    }
    texto = QString::fromStdString(win1252::DecodificarArquivo(bytes));
    return true;
}

QByteArray RepositorioPayload::BytesDoEditor(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QByteArray bytes;
    // Splitting an empty text gives one empty line, which would write a lone CR LF instead of an
    // empty file.
    if (t.isEmpty())
        return bytes;
    // "a\n" splits into "a" and "", giving two CR LF; Linhas drops only the last empty piece, so
    // both lines come back.
    for (const QString& l : t.split(u'\n'))
        bytes += (l + QStringLiteral("\r\n")).toUtf8();
    return bytes;
}

bool RepositorioPayload::Carregar(const QString& nome, QString& texto, QString* erro,
                                  struct stat* lido) const {
    QString conteudo;
    QString motivo;
    if (pasta_.isEmpty())
        motivo = QStringLiteral("Pasta do repositório de payloads indisponível.");
    else if (!NomeValido(nome))
        motivo = QStringLiteral("Nome inválido.");
    // A reason already set skips the read; otherwise LerArquivo puts its own into `motivo`.
    if (!motivo.isEmpty() || !LerArquivo(Caminho(nome), conteudo, &motivo, lido)) {
        if (erro != nullptr)
            *erro = QStringLiteral("O payload '%1' não pôde ser lido: %2").arg(nome, motivo);
        return false;
    }
    QString r;
    // The text ends in CR LF even when the file does not: "a\nb" becomes "a\r\nb\r\n".
    for (const QString& l : Linhas(conteudo))
        r += l + QStringLiteral("\r\n");
    texto = r;
    return true;
}

bool RepositorioPayload::Salvar(const QString& nome, const QString& texto, QString* erro,
                                const struct stat* lido) const {
    auto falha = [&](const QString& motivo) {
        if (erro != nullptr)
            *erro = motivo;
        return false;
    };
    if (pasta_.isEmpty())
        return falha(QStringLiteral("Pasta do repositório de payloads indisponível."));
    if (!NomeValido(nome))
        return falha(QStringLiteral("Nome inválido"));
    if (!QDir().mkpath(pasta_))
        return falha(QStringLiteral("Não foi possível criar a pasta '%1'.").arg(pasta_));
    QByteArray bytes;
    // Unlike in BytesDoEditor, a final break adds no empty line: "a" and "a\n" are both stored as
    // "a\r\n".
    for (const QString& l : Linhas(texto))
        bytes += (l + QStringLiteral("\r\n")).toUtf8();
    arquivo::PodeSubstituir pode;
    // The stamp is copied into the check, which compares it with the stat it is handed; without
    // `lido` the check stays empty.
    if (lido != nullptr)
        pode = [estampa = *lido](const struct stat& st) {
            return arquivo::detalhe::MesmaEstampa(st, estampa);
        };
    QString motivo;
    if (kit::GravarArquivo(Caminho(nome), bytes, &motivo, pode))
        return true;
    return falha(motivo);
}

bool RepositorioPayload::Remover(const QString& nome, QString* erro) const {
    // An empty folder must stop here, or the path would be relative to the current directory and a
    // file there could be removed.
    if (pasta_.isEmpty() || !NomeValido(nome)) {
        if (erro != nullptr)
            *erro = QStringLiteral("Nome inválido");
        return false;
    }
    QFile f(Caminho(nome));
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    if (!f.remove()) {
        if (erro != nullptr)
            *erro = QString::fromStdString(sistema::Motivo(errno != 0 ? errno : EIO));
        return false;
    }
    return true;
}

} // namespace payload
