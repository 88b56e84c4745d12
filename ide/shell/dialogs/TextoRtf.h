#pragma once

#include <QByteArray>

class QTextDocument;

// The rich text of the block help texts: paragraphs with alignment and indents, bold, italic,
// underline, fonts, sizes and colours, line breaks, tabs, Windows-1252 and Unicode escapes, and
// PNG, JPEG or device-independent bitmap pictures. Everything else (style sheets, document
// information, fields' instructions, "{\*...}" groups) is skipped.

// Replaces the document's content. Bytes that do not open with "{\rtf" are taken as plain text
// (UTF-8 when valid, else Windows-1252), as the rich-text editor loads them. The document is left
// unmodified with nothing to undo or redo.
void LerRtf(const QByteArray& rtf, QTextDocument& documento);

// The document as rich text that LerRtf reads back with the same text and formats.
QByteArray EscreverRtf(const QTextDocument& documento);
