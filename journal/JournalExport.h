#pragma once

#include "journal/JournalQuery.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The journal as CSV for Russian spreadsheet programs: UTF-8 with a byte-order mark, fields
// separated by ";", quoted where they hold ";", quotes or line breaks, lines ended by CR LF; the
// first line holds the column titles.
QByteArray journalCsv(const QList<TestResult> &rows);

// Writes the file; returns an empty text, or the reason in Russian why it could not be written.
QString writeJournalCsv(const QString &fileName, const QList<TestResult> &rows);

// The journal as a PDF document on A4 (landscape): the filter in the heading, the table, the totals.
QString writeJournalPdf(const QString &fileName, const QList<TestResult> &rows, const JournalFilter &filter,
                        const JournalTotals &totals);
