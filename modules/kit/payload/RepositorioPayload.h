#pragma once

// The user's payload repository: one "<name>.payload" text file per entry in the folder "Dravik"
// of the user's data folder. Names are single path components; files are UTF-8 with CR LF.

#include <sys/stat.h>

#include <QString>
#include <QStringList>

namespace payload {

class RepositorioPayload {
public:
    // "LOCALAPPDATA" + "/Dravik/" when that variable is set, else the system's data folder's.
    static QString PastaPadrao();

    explicit RepositorioPayload(QString pasta = PastaPadrao());

    const QString& Pasta() const { return pasta_; }

    // A name that stays one visible file of the folder: not empty, no separator, no control
    // character, not starting with ".", not too long for a file name.
    static bool NomeValido(const QString& nome);

    // The entries' names in name order: the payload files that are regular files (also at a link's
    // end) this user can read. Hidden files, folders and anything else (a device, a FIFO, a link to
    // one) are none: there is no payload to take from them.
    QStringList Listar() const;

    // Each line of the file followed by CR LF; false on any failure or an invalid name, `erro`
    // (when given) then naming the entry and saying why. `lido` gets the stamp of the file read.
    bool Carregar(const QString& nome, QString& texto, QString* erro = nullptr,
                  struct stat* lido = nullptr) const;

    // Writes (replaces) the entry, creating the folder when missing; false with the reason. With
    // `lido` (an edit of what Carregar read), only that very file is replaced, or none: a file put
    // at the name since then is not the one the user edited, and stays.
    bool Salvar(const QString& nome, const QString& texto, QString* erro = nullptr,
                const struct stat* lido = nullptr) const;

    bool Remover(const QString& nome, QString* erro = nullptr) const;

    // The text as lines, whatever its line ends; a final line break starts no new line.
    static QStringList Linhas(const QString& texto);

    // A payload file's text, decoded as every text file is. Only a regular file of bounded size
    // is read (a device or a FIFO never is); false with the reason otherwise.
    static bool LerArquivo(const QString& caminho, QString& texto, QString* erro = nullptr,
                           struct stat* lido = nullptr);

    // What an editor's text becomes in a file: each of its lines followed by CR LF, the last one
    // too when it is empty, so the file reads back (Linhas) as the same text.
    static QByteArray BytesDoEditor(const QString& texto);

private:
    QString Caminho(const QString& nome) const;
    // Whether a regular file lies at `caminho` (after links) that this user can open to read.
    static bool Legivel(const QString& caminho);

    QString pasta_;
};

} // namespace payload
