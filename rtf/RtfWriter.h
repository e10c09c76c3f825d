#pragma once

#include <QByteArray>
#include <QStringList>

class QTextDocument;

// RTF that word processors read; Cyrillic travels as \'hh (Windows-1251) with \u escapes for the rest.
// Every character beyond ASCII is written as \uN followed by its Windows-1251 byte ("?" when it has
// none), so LibreOffice and Word read Unicode while `unrtf --text` prints Windows-1251 bytes.
// Blanks that are not single blanks between words go as \'20 so that no reader collapses them.
QByteArray rtfFromDocument(const QTextDocument &document);

// One paragraph per line, every line in the same font.
QByteArray rtfFromLines(const QStringList &lines, const QString &fontFamily, int pointSize);
