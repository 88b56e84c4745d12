#pragma once

#include <QString>

#include <pugixml.hpp>

// Reads an XML file the way every text file is read: by its byte-order mark, else as UTF-8 when
// valid, else as Windows-1252. False when the file cannot be read, is too large or does not parse.
bool CarregarXml(const QString& caminho, pugi::xml_document& doc);

// Why CarregarXml refuses that file, in words for the user (with the line of a parse error);
// empty when it reads.
QString MotivoXmlInvalido(const QString& caminho);

// Writes the document with a declaration, indented, through a temporary file renamed over the
// target: false, and the old file whole, when it cannot be written.
bool SalvarXml(const pugi::xml_document& doc, const QString& caminho);
