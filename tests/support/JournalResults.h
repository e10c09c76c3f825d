#pragma once

#include "journal/JournalSchema.h"
#include "journal/TestResult.h"

#include <QDateTime>
#include <QStringList>

class Connection;

// Tests of the results journal made up for the journal's tests.

inline const QDateTime someMorning(QDate(2026, 12, 10), QTime(9, 30, 0));

// A test of `table` with questions given as marks per question ("1", "", "23"); answer 1 is the
// key of every question unless keys says otherwise.
TestResult makeResult(const QString &surname, const QStringList &marks, const QDateTime &start = someMorning,
                      const QString &table = QStringLiteral("MEROVALIX1"), const QString &status = FinishedStatus,
                      const QStringList &keys = {});

// Writes the test into the journal as a seat does.
void record(Connection &connection, TestResult result);

// The question counters (REZULTAT_SVOD, REZULTAT_SVOD_TESTY) as stored, and as counted afresh from
// the finished tests and their answers: a sorted line per counter row, for comparing whole tables.
QStringList storedCounters(Connection &connection);
QStringList recomputedCounters(Connection &connection);

// A test as the program ends one: its own key and the grade the server agrees with.
TestResult keyedResult(const QString &surname, const QStringList &marks);

// How many journal rows hold the test of that key; commits the reading.
int recordsWithKey(Connection &connection, const QString &key);
