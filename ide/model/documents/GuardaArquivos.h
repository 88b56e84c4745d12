#pragma once

#include <QString>
#include <QStringList>

#include "ArquivoXml.h"
#include "EstampaArquivo.h"

// The one way the program removes or replaces a file of a group's folders. A file goes only when
// it is still the very file the program wrote or holds (its stamp: a regular file, same device,
// inode, size and time), or when the user named it and said yes; anything else stays, and the user
// is told once what was kept.
class GuardaArquivos {
public:
    GuardaArquivos() = default;
    GuardaArquivos(const GuardaArquivos&) = delete;
    GuardaArquivos& operator=(const GuardaArquivos&) = delete;

    // Removes `caminho` when it is still the file `estampa` stamps; true when nothing of it is
    // left to keep (removed, or already gone). Otherwise it stays, noted to be told.
    bool Remover(const QString& caminho, const EstampaArquivo& estampa);
    // Writes `bytes` at `caminho` (GravarArquivo); true when written, `escrito` (when given) then
    // stamping the file the writer put there, as it told it. What lies there and stays (no regular
    // file, or one `pode` refuses) is noted to be told; `erro` (when given) says why the file was
    // not written.
    bool Gravar(const QString& caminho, const QByteArray& bytes, const arquivo::PodeSubstituir& pode = {},
                QString* erro = nullptr, EstampaArquivo* escrito = nullptr);
    // Whether `caminho` is still the file `estampa` stamps, a regular file and no link.
    static bool Mesmo(const QString& caminho, const EstampaArquivo& estampa);
    // Before files are written over: asks once, naming those of `caminhos` that lie there and are
    // not `proprio` to the program (nothing it holds). True when none lies there, or the user said
    // yes; a folder, a FIFO or a device is never replaced, and said so (after `recusa`, when given:
    // what does not happen then).
    template <class F>
    static bool ConfirmarSubstituir(const QStringList& caminhos, F proprio, const QString& recusa = {}) {
        QStringList alheios;
        for (const QString& c : caminhos)
            if (Existe(c) && !proprio(c))
                alheios << c;
        return Confirmar(alheios, recusa);
    }

    // Whether anything lies at `caminho`, a dangling link too.
    static bool Existe(const QString& caminho);
    // Whether `caminho` is a regular file, and no link.
    static bool Comum(const QString& caminho);
    // The paths one per line, as the boxes name them.
    static QString UmPorLinha(const QStringList& caminhos);

    // The files kept so far; Informar tells them in one box and forgets them.
    const QStringList& Mantidos() const { return mantidos_; }
    void Informar();

private:
    static bool Confirmar(const QStringList& alheios, const QString& recusa);
    QStringList mantidos_;
};
