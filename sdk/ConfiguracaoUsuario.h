#pragma once

// A settings file (INI) of the user's own configuration folder, shared by the program and its
// packages. It is read as every file is (a regular file of bounded size, never a FIFO), parsed by
// QSettings on a private copy in a folder of the caller's alone (a read writes nothing of the
// user's), and written through the one writer, only when its bytes change. The folder is the user's: a link
// the user made there to a regular file (dotfiles kept elsewhere, never a project group's folder) is
// followed, and the file at its end is replaced, the link staying a link; a link to anything else is refused
// as the writer refuses it. A file that could not be read is never replaced by the next setting, and
// neither is one whose rewrite could not be read back whole. Needs Qt Core.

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
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QVariant>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "MotivoSistema.h"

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
    int erro = 0;      // errno of a read the system refused
    // Missing reads as empty settings; anything else but a read file of text is kept as it lies.
    bool Usavel() const {
        return leitura == arquivo::Leitura::NaoEncontrado || (leitura == arquivo::Leitura::Lido && texto);
    }
};

inline Lido Ler(const QString& arquivo, std::uintmax_t maximo = kTamanhoMaximo) {
    std::string bytes;
    Lido l;
    errno = 0;
    l.leitura = arquivo::LerArquivoComum(Caminho(arquivo), maximo, bytes);
    if (l.leitura == arquivo::Leitura::Erro)
        l.erro = errno != 0 ? errno : EIO;
    if (l.leitura == arquivo::Leitura::Lido) {
        l.bytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        l.texto = Texto(l.bytes);
    }
    return l;
}

// Why the file could not be read, in words for the user; empty when it was (or is missing). The
// caller says what became of it.
inline QString MotivoLeitura(const QString& arquivo, arquivo::Leitura leitura, bool texto, int erro = 0) {
    switch (leitura) {
    case arquivo::Leitura::NaoEncontrado:
        return {};
    case arquivo::Leitura::Lido:
        if (texto)
            return {};
        return QStringLiteral("O arquivo '%1' não é um arquivo de configurações em texto.").arg(arquivo);
    case arquivo::Leitura::NaoComum:
        return QString::fromStdString(arquivo::MotivoNaoComum(arquivo.toStdString(), Caminho(arquivo)) + '.');
    case arquivo::Leitura::ArquivoGrande:
    case arquivo::Leitura::ExpansaoGrande:
        return QStringLiteral("O arquivo '%1' excede o tamanho máximo de %2 bytes.")
            .arg(arquivo, QString::number(kTamanhoMaximo));
    case arquivo::Leitura::Erro:
        break;
    }
    return QStringLiteral("Erro ao ler o arquivo '%1': %2.")
        .arg(arquivo, QString::fromStdString(sistema::Motivo(erro != 0 ? erro : EIO)));
}

// The system's temporary folder, as the user set it.
inline QString PastaTemporaria() {
    const QString pasta = qEnvironmentVariable("TMPDIR");
    return pasta.isEmpty() ? QStringLiteral("/tmp") : pasta;
}

// A folder of the caller's alone for the copies below, in the temporary folder, or why none could
// be made there (the folder is missing, full, read-only...): the reason goes with it to whatever
// then could not be copied.
struct Copias {
    std::unique_ptr<QTemporaryDir> pasta; // null when none could be made
    int erro = 0;                         // then errno saying why

    QString Caminho() const { return pasta ? pasta->path() : QString(); }
};

inline Copias PastaDeCopias() {
    Copias c;
    const QString pasta = PastaTemporaria();
    struct stat st {};
    if (::stat(QFile::encodeName(pasta).constData(), &st) != 0) {
        c.erro = errno != 0 ? errno : EIO;
        return c;
    }
    if (!S_ISDIR(st.st_mode)) {
        c.erro = ENOTDIR;
        return c;
    }
    errno = 0;
    auto copias = std::make_unique<QTemporaryDir>(QDir(pasta).filePath(QStringLiteral("Dravik-XXXXXX")));
    if (copias->isValid()) {
        c.pasta = std::move(copias);
        return c;
    }
    c.erro = errno != 0 ? errno : EIO;
    return c;
}

// QSettings over a private copy of `bytes` in the folder of `copias`. The copy is scratch, not the
// user's file: written plainly, never made durable, and no file at all for no bytes. Each copy has
// a name of its own: QSettings keeps what it read of a name, by its time and size. Null, errno
// saying why, when the copy cannot be made (no folder: the reason it could not be made).
inline std::unique_ptr<QSettings> SobreCopia(const Copias& copias, const QByteArray& bytes) {
    if (!copias.pasta) { // no folder of the caller's: never the current one, nor the root
        errno = copias.erro != 0 ? copias.erro : EIO;
        return nullptr;
    }
    static std::atomic<unsigned> contador{0};
    const QString copia = copias.Caminho() + QStringLiteral("/%1.ini").arg(++contador);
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

// What QSettings made of a copy, read back within `maximo`.
struct Reescrita {
    enum class Estado {
        Lida,
        NaoCabe,   // larger than `maximo`: the next read would refuse it
        NaoGravada // QSettings could not rewrite the copy (its folder full or gone), or it cannot be read
    } estado = Estado::Lida;
    QByteArray bytes;
    int erro = 0; // errno, when not written
};

// The copy's bytes as QSettings left them, the copy then removed.
inline Reescrita Fechar(std::unique_ptr<QSettings> copia, std::uintmax_t maximo = kTamanhoMaximo) {
    Reescrita r;
    if (!copia)
        return r;
    errno = 0;
    copia->sync();
    const int erro = errno;
    // A format error is what QSettings made of the text it read; only a refused write is one here.
    const bool gravada = copia->status() != QSettings::AccessError;
    const QString nome = copia->fileName();
    copia.reset();
    std::string bytes;
    errno = 0;
    const arquivo::Leitura leitura = arquivo::LerArquivoComum(Caminho(nome), maximo, bytes);
    const int erroLeitura = errno;
    QFile::remove(nome);
    if (!gravada) {
        r.estado = Reescrita::Estado::NaoGravada;
        r.erro = erro != 0 ? erro : EIO;
        return r;
    }
    switch (leitura) {
    case arquivo::Leitura::Lido:
        r.bytes = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        break;
    case arquivo::Leitura::NaoEncontrado: // no settings: QSettings writes no file
        break;
    case arquivo::Leitura::ArquivoGrande:
    case arquivo::Leitura::ExpansaoGrande:
        r.estado = Reescrita::Estado::NaoCabe;
        break;
    case arquivo::Leitura::NaoComum:
    case arquivo::Leitura::Erro:
        r.estado = Reescrita::Estado::NaoGravada;
        r.erro = erroLeitura != 0 ? erroLeitura : EIO;
        break;
    }
    return r;
}

enum class Resultado {
    Gravado,
    Inalterado, // the file already says so: nothing written
    NaoLido,    // the file there could not be read (too large, no regular file, no text): kept
    NaoCabe,    // rewritten, it would be larger than the next read allows: not written, kept
    SemCopia,   // the scratch copy could not be made or rewritten: nothing written
    NaoGravado  // the writer kept what lies there, or the system refused
};

struct Escrita {
    Resultado resultado = Resultado::Inalterado;
    arquivo::Leitura leitura = arquivo::Leitura::NaoEncontrado;
    bool texto = true; // as Lido::texto
    arquivo::Gravacao gravacao = arquivo::Gravacao::Gravado;
    int erro = 0;     // errno of a refused read, copy or write
    QByteArray bytes; // what the file holds afterwards
};

// Why `arquivo` could not be read (`leitura`), or a setting not written into it: no scratch copy
// could be made, or rewritten, in the temporary folder (`erro` why).
inline QString MotivoSemCopia(const QString& arquivo, bool leitura, int erro) {
    const QString motivo = QString::fromStdString(sistema::Motivo(erro != 0 ? erro : EIO));
    return leitura
               ? QStringLiteral("O arquivo '%1' não pôde ser lido: a cópia de trabalho não pôde ser feita "
                                "na pasta temporária '%2' (%3).")
                     .arg(arquivo, PastaTemporaria(), motivo)
               : QStringLiteral("As configurações não foram gravadas no arquivo '%1': a cópia de trabalho "
                                "não pôde ser gravada na pasta temporária '%2' (%3).")
                     .arg(arquivo, PastaTemporaria(), motivo);
}

// `motivo` (why `arquivo` was not read or written), and that what lies at its name was kept as it
// lies; nothing more where nothing lies there.
inline QString Mantido(const QString& arquivo, const QString& motivo) {
    struct stat st {};
    if (motivo.isEmpty() || ::lstat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return motivo;
    return motivo + QStringLiteral(" Ele foi mantido como está.");
}

// Why `arquivo` was not written, for what the writer did not refuse itself (a file not read, a
// rewrite too large, no scratch copy); empty otherwise. The caller says what became of the
// setting.
inline QString MotivoNaoEscrito(const QString& arquivo, const Escrita& e) {
    switch (e.resultado) {
    case Resultado::NaoLido:
        return MotivoLeitura(arquivo, e.leitura, e.texto, e.erro);
    case Resultado::NaoCabe:
        return QStringLiteral(
                   "As configurações não foram gravadas no arquivo '%1': regravado, ele excederia o "
                   "tamanho máximo de %2 bytes.")
            .arg(arquivo, QString::number(kTamanhoMaximo));
    case Resultado::SemCopia:
        return MotivoSemCopia(arquivo, false, e.erro);
    case Resultado::Gravado:
    case Resultado::Inalterado:
    case Resultado::NaoGravado:
        break;
    }
    return {};
}

// Sets `chave` to `valor` in the file as it is now, copies made in the folder of `copias`.
inline Escrita Escrever(const QString& arquivo, const Copias& copias, const QString& chave,
                        const QString& valor, std::uintmax_t maximo = kTamanhoMaximo) {
    Escrita e;
    const Lido lido = Ler(arquivo, maximo);
    e.leitura = lido.leitura;
    e.texto = lido.texto;
    e.bytes = lido.bytes;
    if (!lido.Usavel()) {
        e.resultado = Resultado::NaoLido;
        e.erro = lido.erro;
        return e;
    }
    std::unique_ptr<QSettings> copia = SobreCopia(copias, lido.bytes);
    if (!copia) {
        e.resultado = Resultado::SemCopia;
        e.erro = errno;
        return e;
    }
    const QVariant atual = copia->value(chave);
    if (atual.isValid() && atual.typeId() == QMetaType::QString && atual.toString() == valor) {
        (void)Fechar(std::move(copia), maximo);
        return e;
    }
    copia->setValue(chave, valor);
    // What cannot be read back whole is not written: the file would come back empty, or too large
    // for the next start.
    const Reescrita reescrita = Fechar(std::move(copia), maximo);
    if (reescrita.estado != Reescrita::Estado::Lida) {
        e.resultado =
            reescrita.estado == Reescrita::Estado::NaoCabe ? Resultado::NaoCabe : Resultado::SemCopia;
        e.erro = reescrita.erro;
        return e;
    }
    const QByteArray& novos = reescrita.bytes;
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
