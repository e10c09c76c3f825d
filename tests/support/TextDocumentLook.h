#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// The text of every paragraph; unlike toPlainText() it keeps line separators and no-break blanks.
QString textOf(const QTextDocument &document);

// One line per run of equal format (adjacent fragments of equal look merged), so two documents
// compare by what a reader sees: text, font, size, styles, colour and the paragraph's alignment.
QStringList lookOf(const QTextDocument &document);
