#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include "ArquivoComum.h"

namespace pugi {
class xml_document;
}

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
    // The stamp of the file a stat found (`st`), under the path given as it is.
    static EstampaArquivo DaStat(const QString& caminho, const struct stat& st);
    // The stamp of the file the writer put at `caminho`, as it told it (its own file's `st`): what
    // a save records, where De would look at whatever lies at the name by then.
    static EstampaArquivo Escrito(const QString& caminho, const struct stat& st);
    // The path as stamps keep it: absolute and clean.
    static QString Absoluto(const QString& caminho);
    // The same file under the name `caminho`, where a rename moved it: a rename keeps a file's
    // device, inode, size and time, so the record goes with it, and whatever else lies there then
    // is told apart from it.
    EstampaArquivo Em(const QString& caminho) const;
    // As lists of files keep it: device, inode, size and time, tab-separated (the path apart).
    QString Campos() const;
    // Read back from those four fields; not `existe` when they are no stamp.
    static EstampaArquivo DosCampos(const QStringList& campos);
    bool operator==(const EstampaArquivo&) const = default;
    // Whether the file lstat found (`st`) is the one this stamp describes.
    bool Descreve(const struct stat& st) const;
    // The writer's rule for a write that judged its target as this stamp: only that very file
    // is replaced, and nothing where nothing lay.
    arquivo::PodeSubstituir SoEste() const;
};

// Reads a document or project file as every one is read (LerArquivoDocumento, CarregarXml) and
// stamps, in `lida`, the file its bytes came from, from the descriptor that read them: a file
// another program puts there after the read (a sync client, a version-control update) is a change
// the next save asks about. Nothing is stamped when the read fails.
bool LerDocumentoEstampado(const QString& caminho, QByteArray& bytes, EstampaArquivo& lida,
                           QString* erro = nullptr);
bool CarregarXmlEstampado(const QString& caminho, pugi::xml_document& doc, EstampaArquivo& lida,
                          QString* erro = nullptr);
// Tests: called right after such a read took its bytes, before the file is looked at again: the
// moment another program may put its own file there. Unset in the program.
void DefinirDepoisDeLer(std::function<void(const QString& caminho)> gancho);

// Before writing over `caminho`: true when it may be written. When it is the file `lida` stamped
// and another program changed it since, the user is asked first. `julgada` (when given) gets the
// file found there, the one a write may then replace.
bool PodeSobrescrever(const QString& caminho, const EstampaArquivo& lida, EstampaArquivo* julgada = nullptr);

// What a new file at `caminho` takes from `anterior`, the file it follows: beside it (a rename) its
// mode and owner; elsewhere (a copy into another folder) what every copy takes, ModoDaCopia.
std::optional<arquivo::ModoHerdado> ModoDoAnterior(const QString& anterior, const QString& caminho);

// A document's or a project's save of its bytes at `caminho`, its file `lida` as it read or last
// wrote it: asks first as PodeSobrescrever, then replaces only the file it judged there, so that
// what another program writes meanwhile is kept and `erro` says so. A new file beside `anterior`,
// its file until now (a rename), takes that file's mode and owner; one that follows no file takes
// `modoNovo` when given (a duplicate's, from its source). Once written, `lida` stamps the file the
// writer put there, as it told it.
bool SalvarSobreLido(const QString& caminho, const QByteArray& bytes, const QString& anterior,
                     EstampaArquivo& lida, QString& erro,
                     const std::optional<arquivo::ModoHerdado>& modoNovo = std::nullopt);
