/*
 * Keeps payload texts on disk, one file per name, in a single folder given at construction. Load
 * and save both pass the text through Linhas, so every line, the last one included, ends in CRLF
 * in memory and in the file. Saving writes UTF-8, while loading first sends the raw bytes through
 * win1252::DecodificarArquivo. An empty folder path means there is no repository: listing gives an
 * empty list and loading, saving and removing fail.
 */
#include "RepositorioPayload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "Windows1252.h"

namespace payload {

namespace {

const QString kExtensao = QStringLiteral(".payload");

} // namespace

QString RepositorioPayload::PastaPadrao() {
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    base.replace(u'\\', u'/');
    // Never the file system's root: without a data folder there is no repository.
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral("Dravik")) + u'/';
}

RepositorioPayload::RepositorioPayload(QString pasta) : pasta_(std::move(pasta)) {}

// The size limit counts UTF-8 bytes with the extension's 8 included, so a name has 247 bytes at
// most and "ç" takes two of them. Refusing separators and a leading dot keeps names such as "../x"
// from leading out of the folder.
bool RepositorioPayload::NomeValido(const QString& nome) {
    if (nome.trimmed().isEmpty() || nome.startsWith(u'.') || (nome + kExtensao).toUtf8().size() > 255)
        return false;
    for (QChar c : nome)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// Does no check of its own: callers pass the name through NomeValido first.
QString RepositorioPayload::Caminho(const QString& nome) const {
    return QDir(pasta_).filePath(nome + kExtensao);
}

QStringList RepositorioPayload::Listar() const {
    QStringList nomes;
    if (pasta_.isEmpty())
        return nomes;
    const QStringList arquivos = QDir(pasta_).entryList({QStringLiteral("*") + kExtensao},
                                                        QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& a : arquivos)
        nomes << a.chopped(kExtensao.size());
    return nomes;
}

// "a\r\nb\rc\n" gives a, b and c; an empty text gives no lines at all.
QStringList RepositorioPayload::Linhas(const QString& texto) {
    QString t = texto;
    // CRLF has to go first, or its two characters would count as two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList linhas = t.split(u'\n');
    // A final line break ends the last line; it starts no new one.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

bool RepositorioPayload::Carregar(const QString& nome, QString& texto) const {
    if (pasta_.isEmpty() || !NomeValido(nome))
        return false;
    QFile f(Caminho(nome));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    const std::string utf8 = win1252::DecodificarArquivo(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    QString r;
    for (const QString& l : Linhas(QString::fromStdString(utf8)))
        r += l + QStringLiteral("\r\n");
    // Assigned only here, so a failed load leaves the caller's text as it was.
    texto = r;
    return true;
}

bool RepositorioPayload::Salvar(const QString& nome, const QString& texto, QString* erro) const {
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
    QSaveFile f(Caminho(nome));
    if (!f.open(QIODevice::WriteOnly))
        return falha(f.errorString());
    QByteArray bytes;
    for (const QString& l : Linhas(texto))
        bytes += (l + QStringLiteral("\r\n")).toUtf8();
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves the
    // earlier file in place.
    if (f.write(bytes) != bytes.size() || !f.commit())
        return falha(f.errorString());
    return true;
}

bool RepositorioPayload::Remover(const QString& nome, QString* erro) const {
    if (pasta_.isEmpty() || !NomeValido(nome)) {
        if (erro != nullptr)
            *erro = QStringLiteral("Nome inválido");
        return false;
    }
    QFile f(Caminho(nome));
    if (!f.remove()) {
        if (erro != nullptr)
            *erro = f.errorString();
        return false;
    }
    return true;
}

} // namespace payload
