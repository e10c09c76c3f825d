#pragma once

#include <QByteArray>
#include <QStringList>

class QTextDocument;

// RTF that word processors read; Cyrillic travels as \'hh (Windows-1251) with \u escapes for the rest.
QByteArray rtfFromDocument(const QTextDocument &document);

// One paragraph per line, every line in the same font.
QByteArray rtfFromLines(const QStringList &lines, const QString &fontFamily, int pointSize);
