#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Connection;
struct TestResult;

// Puts a test into the journal as it stands, past the recording procedure and its judging, and
// counts it: for journals whose contents a test makes up (filters, totals, statistics, reprints).
// Sets result.id; commits.
void insertJournalTest(Connection &connection, TestResult &result);

// A finished test of `surname` (given name Иван) on `table` (MEROVALIX1 or the second theme TEMA2),
// five minutes from `start`, one question per mark with "1" right; inserted as above.
void insertMadeUpTest(Connection &connection, const QString &surname, const QString &table, const QDateTime &start,
                      const QStringList &marks);

inline const QDateTime FirstTestStart(QDate(2026, 12, 7), QTime(10, 0));

// The theme TEMA2 "Вторая тема" and three tests: Антонов (MEROVALIX1, 7 Dec), Борисов (TEMA2, 8 Dec),
// Васильев (MEROVALIX1, 9 Dec).
void insertThreeTests(Connection &connection);
