/*
 * Writes a readable copy of a table's lines into the project's OBJ folder and turns a failure into
 * one line of the error list. Gravar does the work and returns the reason as text, empty meaning
 * nothing to report; SalvarCopiaTabela catches whatever it throws, so the caller's build is never
 * interrupted.
 */
#include "CopiaTabela.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <QDir>
#include <QFile>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "LeituraEscritaModuloGlobaisGenerica.h"
#include "MotivoSistema.h"

namespace kit {

namespace {

// Why the copy was not written, or empty when it was or when the user was told already.
QString Gravar(LeituraEscritaModuloGlobaisGenerica& globais, const QString& nomeArquivo,
               const QStringList& linhas, QString& caminho) {
    QString projeto = globais.GetDiretorioProjeto();
    projeto.replace(u'\\', u'/');
    // Filled before the first return, and again with the full path below, so the caller's message
    // can name the file however this ends.
    caminho = nomeArquivo;
    if (projeto.isEmpty())
        return QStringLiteral("o projeto não tem pasta");
    const QString pasta = QDir(projeto).filePath(QStringLiteral("OBJ"));
    caminho = pasta + u'/' + nomeArquivo;
    // The name must be a single path component; a separator or ".." would lead out of OBJ.
    if (nomeArquivo.isEmpty() || nomeArquivo.contains(u'/') || nomeArquivo.contains(u'\\') ||
        nomeArquivo == QLatin1String("..") || nomeArquivo == QLatin1String("."))
        return QStringLiteral("o nome não é o de um arquivo na pasta OBJ");
    std::error_code erro;
    // An existing folder is no error here, and the error_code overload reports failure without
    // throwing.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(pasta).toStdString()), erro);
    if (erro)
        return QStringLiteral("a pasta '%1' não pôde ser criada (%2)")
            .arg(QDir::toNativeSeparators(pasta), QString::fromStdString(sistema::Motivo(erro.value())));
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += l.toUtf8() + '\n';
    // The clean removed the copy a build left: whatever lies there now is no copy of ours.
    errno = 0;
    const arquivo::Gravacao g = arquivo::GravarArquivoComum(
        std::filesystem::path(QFile::encodeName(caminho).toStdString()),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), arquivo::NadaSubstitui);
    // Saved at once, because later calls may overwrite errno. It was zeroed before the write, so 0
    // here means no cause was given and EIO stands in for it below.
    const int sistema = errno;
    switch (g) {
    case arquivo::Gravacao::Gravado:
        return {};
    case arquivo::Gravacao::NaoComum:
        return QString::fromStdString(
            arquivo::MotivoNaoComumMantido(QFile::encodeName(caminho).toStdString()));
    case arquivo::Gravacao::Alheio:
        // A regular file there is one the build's clean kept, and said so: once per build.
        return {};
    case arquivo::Gravacao::Erro:
        break;
    }
    return QString::fromStdString(sistema::Motivo(sistema != 0 ? sistema : EIO));
}

} // namespace

void SalvarCopiaTabela(LeituraEscritaModuloGlobaisGenerica* globais, const QString& nomeArquivo,
                       const QStringList& linhas, ListaErrosModulo& erros) noexcept {
    if (globais == nullptr)
        return;
    QString caminho;
    QString motivo;
    try {
        motivo = Gravar(*globais, nomeArquivo, linhas, caminho);
    } catch (const std::exception& e) {
        motivo = QString::fromLocal8Bit(e.what());
    } catch (...) {
        motivo = QStringLiteral("erro inesperado");
    }
    if (motivo.isEmpty())
        return;
    // Building the line can itself throw, and an exception leaving a noexcept function would
    // terminate the program; the note is dropped instead.
    try {
        erros.push_back(LinhaErroModulo{QStringLiteral("A cópia da tabela '%1' não foi gravada: %2.")
                                            .arg(QDir::toNativeSeparators(caminho), motivo),
                                        nullptr});
    } catch (...) {
    }
}

} // namespace kit
