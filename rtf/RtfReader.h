#pragma once

#include <QByteArray>

class QTextDocument;

// Reads RTF as word processors write it into the document (text, fonts, sizes, colours, bold,
// italic, underline, paragraphs, PNG and JPEG pictures). Returns false, leaving the document
// untouched, when the bytes are not RTF; the caller then shows them as plain text. Loading leaves
// the document unmodified and adds no undo step.
bool readRtf(const QByteArray &rtf, QTextDocument &document);

// What a rich-text column holds: RTF when it is RTF, otherwise its bytes as plain text
// (UTF-8 when they are valid UTF-8, else Windows-1251), so nothing stored is ever hidden.
void readRtfOrPlainText(const QByteArray &bytes, QTextDocument &document);
