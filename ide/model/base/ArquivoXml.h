#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

// Project files travel between people and machines: every document is read through here. Only a
// regular file of at most `maximo` bytes is read (a device or a FIFO never is, and never blocks);
// false otherwise, with `erro` (when given) naming the file and the cause.
inline constexpr qint64 kTamanhoMaximoDocumento = 64LL * 1024 * 1024;
bool LerArquivoDocumento(const QString& caminho, QByteArray& bytes, QString* erro = nullptr,
                         qint64 maximo = kTamanhoMaximoDocumento);

// Reads an XML file the way every text file is read: by its byte-order mark, else as UTF-8 when
// valid, else as Windows-1252. False when the file cannot be read (`erro` says why), is too large
// or does not parse.
bool CarregarXml(const QString& caminho, pugi::xml_document& doc, QString* erro = nullptr);

// Why CarregarXml refuses that file, in words for the user (with the line of a parse error);
// empty when it reads.
QString MotivoXmlInvalido(const QString& caminho);

// Why `caminho` cannot be read as a document: missing, or no regular file (a folder, a FIFO, a
// device, a link that loops); empty for a regular file.
QString MotivoArquivoNaoComum(const QString& caminho);

// The document's text as SalvarXml writes it.
QByteArray TextoXml(const pugi::xml_document& doc);

// Writes the bytes through a temporary file renamed over the target: false, and the old file
// whole, when they cannot be written; `erro` (when given) then names the file and the system's
// reason (permission, read-only, disk full).
bool GravarArquivoDocumento(const QString& caminho, const QByteArray& bytes, QString* erro = nullptr);

// Writes the document with a declaration, indented, as GravarArquivoDocumento writes.
bool SalvarXml(const pugi::xml_document& doc, const QString& caminho, QString* erro = nullptr);
