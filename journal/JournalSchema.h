#pragma once

#include <QString>
#include <QStringList>

class Connection;

// The results journal: REZULTAT holds one row per test, REZULTAT_OTV one row per question asked,
// REZULTAT_SVOD and REZULTAT_SVOD_TESTY the counters of the question statistics.
// Statuses of a test as the journal stores them.
inline const QString FinishedStatus = QStringLiteral("Завершён");
inline const QString AbandonedStatus = QStringLiteral("Прерван");

bool journalTablesExist(Connection &connection);

// Makes the journal's tables in one transaction of the connection when the database has none yet;
// a journal of an earlier version, without counters, gets them with its tests counted, and counters
// left incomplete are counted again (see completeQuestionCounters). Returns an empty text when the
// tables are there; otherwise the reason in Russian why they could not be made, and nothing of them
// is left behind.
QString ensureJournalTables(Connection &connection);

// For tests only: called between making the tables and counting their tests.
inline void (*afterJournalTablesMade)() = nullptr;
