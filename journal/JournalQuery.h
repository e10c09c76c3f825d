#pragma once

#include "journal/TestResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class Connection;

// What the journal shows: participant words (each must occur in the surname, name, patronymic, place
// of work, position or registration number, letter case ignored and "ё" read as "е"), one theme's
// table, a date range.
struct JournalFilter {
    QString participant;
    QString table;        // empty: every theme
    QString themeTitle;   // the theme's title, for description()
    QDate from, to;       // inclusive; an invalid date leaves that side open

    // The filter in words, for the heading of an export.
    QString description() const;
};

// Columns of the journal table, in display order.
enum class JournalColumn {
    Start, Participant, PlaceOfWork, Position, Theme, Asked, Answered, Right, ShareRight, Grade,
    Time, Status, RegistrationNumber, Count
};
QString journalColumnTitle(JournalColumn column);
// The text of a cell, as the window, the CSV and the PDF show it.
QString journalCellText(const TestResult &result, JournalColumn column);

struct JournalOrder {
    JournalColumn column = JournalColumn::Start;
    bool descending = true;  // newest first
};

struct JournalTotals {
    qint64 tests = 0;          // finished tests
    qint64 abandoned = 0;      // abandoned tests, in none of the other figures
    qint64 passed = 0;
    double sharePassed = 0;    // passed / tests
    double meanShareRight = 0; // mean of right / asked over the finished tests that asked something

    QString text() const;      // one line for the window and the exports
};

// A select of the journal's rows for the filter in the order; values go as parameters.
struct JournalSelect {
    QString sql;
    QVariantList parameters;
};
JournalSelect journalSelect(const JournalFilter &filter, const JournalOrder &order);
JournalTotals journalTotals(Connection &connection, const JournalFilter &filter);

// The participant's texts (names, place of work, position, registration number) in capitals: what
// the participant filter searches, stored with each test.
QString participantSearchText(const TestResult &result);

// One row of journalSelect() as a result (without its questions).
TestResult journalRow(const QVariantList &row);

// Every row of the filter in the order (for the exports).
QList<TestResult> journalRows(Connection &connection, const JournalFilter &filter, const JournalOrder &order);

// A stored test with its questions, or a result with id 0 when there is none.
TestResult storedResult(Connection &connection, qint64 id);

// Share as the journal writes it: percent with one decimal ("83,3 %").
QString percentText(double share);
