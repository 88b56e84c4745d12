#pragma once

#include <cerrno>
#include <optional>

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include "ArquivoComum.h"

// Project files travel between people and machines: every document is read through here. Only a
// regular file of at most `maximo` bytes is read (a device or a FIFO never is, and never blocks);
// false otherwise, with `erro` (when given) naming the file and the cause. `lido` (when given) gets
// the stamp of the file read, from the descriptor that read it.
inline constexpr qint64 kTamanhoMaximoDocumento = 64LL * 1024 * 1024;
bool LerArquivoDocumento(const QString& caminho, QByteArray& bytes, QString* erro = nullptr,
                         qint64 maximo = kTamanhoMaximoDocumento, struct stat* lido = nullptr);

// Reads an XML file the way every text file is read: by its byte-order mark, else as UTF-8 when
// valid, else as Windows-1252. False when the file cannot be read (`erro` says why), is too large
// or does not parse. `lido` as above.
bool CarregarXml(const QString& caminho, pugi::xml_document& doc, QString* erro = nullptr,
                 struct stat* lido = nullptr);

// Why CarregarXml refuses that file, in words for the user (with the line of a parse error);
// empty when it reads.
QString MotivoXmlInvalido(const QString& caminho);

// Why `caminho` cannot be read as a document: missing, or no regular file (a folder, a FIFO, a
// device, a link that loops); empty for a regular file.
QString MotivoArquivoNaoComum(const QString& caminho);

// What lies at `caminho`, which is no regular file, in the one sentence the packages and tools say
// too (arquivo::MotivoNaoComum): "'<caminho>' não é um arquivo comum: é uma pasta." Where a write
// found it at its target and left it there (`mantido`): "…: é uma pasta; fica como está."
QString TextoNaoComum(const QString& caminho, bool mantido = false);

// The document's text as SalvarXml writes it.
QByteArray TextoXml(const pugi::xml_document& doc);

// Every file the program writes goes through here: the bytes go to an exclusive temporary beside
// the target, renamed over it only when nothing lies there or a regular file `pode` allows (unset:
// any). A link, a folder, a FIFO or a device there is kept, and so is a file `pode` refuses. A new
// file takes the mode and owner `herdado` gives, when given. Written, `colocado` (when given) is
// the stamp of the file put in place, from the writer's own (arquivo::GravarArquivoComum).
arquivo::Gravacao GravarArquivo(const QString& caminho, const QByteArray& bytes,
                                const arquivo::PodeSubstituir& pode = {},
                                const std::optional<arquivo::ModoHerdado>& herdado = std::nullopt,
                                struct stat* colocado = nullptr);

// In words for the user, in the program's language whatever the locale: the system's reason
// `sistema` (an errno), from the table the packages and tools share (MotivoSistema.h).
QString MotivoDoSistema(int sistema);

// In words for the user: why `caminho` was not written (what the writer kept there, or the
// system's reason, `sistema` the errno the write left); empty when it was.
QString MotivoNaoGravado(const QString& caminho, arquivo::Gravacao gravacao, int sistema = errno);

// Writes as GravarArquivo: false, and whatever lay there as it was, when the file was not
// written; `erro` (when given) then names the file and why.
bool GravarArquivoDocumento(const QString& caminho, const QByteArray& bytes, QString* erro = nullptr,
                            const arquivo::PodeSubstituir& pode = {},
                            const std::optional<arquivo::ModoHerdado>& herdado = std::nullopt,
                            struct stat* colocado = nullptr);

// A copy's mode: the permission bits of the file at `origem` (after links) within what the umask
// leaves, so that a private file's copy stays private, over an older copy it replaces too; the
// copy is the writer's. Nothing when no regular file lies there.
std::optional<arquivo::ModoHerdado> ModoDaCopia(const QString& origem);

// Copies `origem` (read as every document is) to `destino` as GravarArquivoDocumento writes; a
// new file takes `herdado`, when given, else ModoDaCopia of `origem`.
bool CopiarArquivoDocumento(const QString& origem, const QString& destino, QString* erro = nullptr,
                            const arquivo::PodeSubstituir& pode = {},
                            const std::optional<arquivo::ModoHerdado>& herdado = std::nullopt,
                            struct stat* colocado = nullptr);

// Writes the document with a declaration, indented, as GravarArquivoDocumento writes.
bool SalvarXml(const pugi::xml_document& doc, const QString& caminho, QString* erro = nullptr);
