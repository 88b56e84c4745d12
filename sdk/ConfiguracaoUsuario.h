#pragma once

// A settings file (INI) of the user's own configuration folder, shared by the program and its
// packages. It is read as every file is (a regular file of bounded size, never a FIFO), parsed by
// QSettings on a private copy in a folder of the caller's alone (a read writes nothing of the
// user's), and written through the one writer, only when its bytes change. The folder is the user's: a link
// the user made there to a regular file (dotfiles kept elsewhere, never a project group's folder) is
// followed, and the file at its end is replaced, the link staying a link; a link to anything else is refused
// as the writer refuses it. A file that could not be read is never replaced by the next setting. Needs Qt
// Core.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include "ArquivoComum.h"

namespace configuracao {

// The settings files are small: a larger one is somebody else's, and is kept.
inline constexpr std::uintmax_t kTamanhoMaximo = 1024 * 1024;

inline std::filesystem::path Caminho(const QString& arquivo) {
    return std::filesystem::path(QFile::encodeName(arquivo).toStdString());
}

// Whether `pasta` is a project group's folder (it holds a group's file, lock or list): its files are
// the program's own, never reached through a link.
inline bool PastaDeGrupo(const std::filesystem::path& pasta) {
    std::error_code erro;
    std::filesystem::directory_iterator it(pasta, erro);
    for (std::size_t vistos = 0; !erro && it != std::filesystem::directory_iterator() && vistos < 100000;
         it.increment(erro), ++vistos) {
        std::string nome = it->path().filename().string();
        for (char& c : nome)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (nome.find(".dvgrupo") != std::string::npos)
            return true;
    }
    return false;
}

// Where a write of `arquivo` lands: the regular file at the end of the user's link, else the name
// itself (where the writer keeps whatever is no regular file). A link into a group's folder is not
// the user's dotfile: it is not followed.
inline std::filesystem::path Destino(const QString& arquivo) {
    const std::filesystem::path caminho = Caminho(arquivo);
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return caminho;
    char* fim = ::realpath(caminho.c_str(), nullptr);
    if (fim == nullptr) // leads nowhere, or loops
        return caminho;
    const std::filesystem::path alvo(fim);
    std::free(fim);
    struct stat sa {};
    return ::lstat(alvo.c_str(), &sa) == 0 && S_ISREG(sa.st_mode) && !PastaDeGrupo(alvo.parent_path())
               ? alvo
               : caminho;
}

// Whether `bytes` can be settings: UTF-8 text with no control character but tabs and line ends.
// Anything else (a binary file, another encoding) QSettings would read as escaped junk, and writing
// that back would lose what the file held.
inline bool Texto(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F)
            return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decodificado = utf8.decode(bytes); // decoding is lazy: only a QString runs it
    return !utf8.hasError();
}

struct Lido {
    arquivo::Leitura leitura = arquivo::Leitura::NaoEncontrado;
    QByteArray bytes;
    bool texto = true; // false: a file was read, but it is no settings' text
    // Missing reads as empty settings; anything else but a read file of text is kept as it lies.
    bool Usavel() const {
        return leitura == arquivo::Leitura::NaoEncontrado || (leitura == arquivo::Leitura::Lido && texto);
    }
};

inline Lido Ler(const QString& arquivo, std::uintmax_t maximo = kTamanhoMaximo) {
    std::string bytes;
    Lido l;
    l.leitura = arquivo::LerArquivoComum(Caminho(arquivo), maximo, bytes);
    if (l.leitura == arquivo::Leitura::Lido) {
        l.bytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        l.texto = Texto(l.bytes);
    }
    return l;
}

// QSettings over a private copy of `bytes` in `pasta`, a folder of the caller's alone. The copy is
// scratch, not the user's file: written plainly, never made durable, and no file at all for no
// bytes. Each copy has a name of its own: QSettings keeps what it read of a name, by its time and
// size. Null when the copy cannot be made.
inline std::unique_ptr<QSettings> SobreCopia(const QString& pasta, const QByteArray& bytes) {
    static std::atomic<unsigned> copias{0};
    const QString copia = pasta + QStringLiteral("/%1.ini").arg(++copias);
    if (!bytes.isEmpty()) {
        const int fd = ::open(QFile::encodeName(copia).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return nullptr;
        bool ok = true;
        for (qsizetype escritos = 0; ok && escritos < bytes.size();) {
            const ssize_t n =
                ::write(fd, bytes.constData() + escritos, static_cast<std::size_t>(bytes.size() - escritos));
            if (n > 0)
                escritos += n;
            else if (n == 0 || errno != EINTR)
                ok = false;
        }
        if (::close(fd) != 0 || !ok) {
            const int erro = errno;
            QFile::remove(copia);
            errno = erro;
            return nullptr;
        }
    }
    return std::make_unique<QSettings>(copia, QSettings::IniFormat);
}

// The copy's bytes as QSettings left them, the copy then removed.
inline QByteArray Fechar(std::unique_ptr<QSettings> copia) {
    if (!copia)
        return {};
    copia->sync();
    const QString nome = copia->fileName();
    copia.reset();
    std::string bytes;
    arquivo::LerArquivoComum(Caminho(nome), kTamanhoMaximo * 4, bytes);
    QFile::remove(nome);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

enum class Resultado {
    Gravado,
    Inalterado, // the file already says so: nothing written
    NaoLido,    // the file there could not be read (too large, no regular file): kept
    NaoGravado  // the writer kept what lies there, or the system refused
};

struct Escrita {
    Resultado resultado = Resultado::Inalterado;
    arquivo::Leitura leitura = arquivo::Leitura::NaoEncontrado;
    bool texto = true; // as Lido::texto
    arquivo::Gravacao gravacao = arquivo::Gravacao::Gravado;
    int erro = 0;     // errno of a refused write
    QByteArray bytes; // what the file holds afterwards
};

// Sets `chave` to `valor` in the file as it is now, copies made in `pasta`.
inline Escrita Escrever(const QString& arquivo, const QString& pasta, const QString& chave,
                        const QString& valor, std::uintmax_t maximo = kTamanhoMaximo) {
    Escrita e;
    const Lido lido = Ler(arquivo, maximo);
    e.leitura = lido.leitura;
    e.texto = lido.texto;
    e.bytes = lido.bytes;
    if (!lido.Usavel()) {
        e.resultado = Resultado::NaoLido;
        return e;
    }
    std::unique_ptr<QSettings> copia = SobreCopia(pasta, lido.bytes);
    if (!copia) {
        e.resultado = Resultado::NaoGravado;
        e.gravacao = arquivo::Gravacao::Erro;
        e.erro = errno;
        return e;
    }
    const QVariant atual = copia->value(chave);
    if (atual.isValid() && atual.typeId() == QMetaType::QString && atual.toString() == valor) {
        (void)Fechar(std::move(copia));
        return e;
    }
    copia->setValue(chave, valor);
    const QByteArray novos = Fechar(std::move(copia));
    if (novos == lido.bytes)
        return e;
    errno = 0;
    e.gravacao = arquivo::GravarArquivoComum(
        Destino(arquivo), std::string_view(novos.constData(), static_cast<std::size_t>(novos.size())));
    e.erro = errno;
    if (e.gravacao != arquivo::Gravacao::Gravado) {
        e.resultado = Resultado::NaoGravado;
        return e;
    }
    e.resultado = Resultado::Gravado;
    e.bytes = novos;
    return e;
}

} // namespace configuracao
