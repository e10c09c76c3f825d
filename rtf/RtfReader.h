#pragma once

#include <QByteArray>

class QTextDocument;

// Reads RTF as word processors write it into the document (text, fonts, sizes, colours, bold,
// italic, underline, paragraphs). Returns false, leaving the document untouched, when the bytes
// are not RTF; the caller then shows them as plain text.
bool readRtf(const QByteArray &rtf, QTextDocument &document);
