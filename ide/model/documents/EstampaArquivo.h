#pragma once

#include <cstdint>

#include <QString>

// A file as a document read or last wrote it: a write by another program since (even one that
// renames a new file over it) gives another stamp.
struct EstampaArquivo {
    QString caminho; // absolute; empty: nothing read yet
    bool existe = false;
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::int64_t tamanho = -1;
    std::int64_t alteradoNs = -1;

    static EstampaArquivo De(const QString& caminho);
    // As lists of files keep it: device, inode, size and time, tab-separated (the path apart).
    QString Campos() const;
    // Read back from those four fields; not `existe` when they are no stamp.
    static EstampaArquivo DosCampos(const QStringList& campos);
    bool operator==(const EstampaArquivo&) const = default;
};

// Before writing over `caminho`: true when it may be written. When it is the file `lida` stamped
// and another program changed it since, the user is asked first.
bool PodeSobrescrever(const QString& caminho, const EstampaArquivo& lida);
