#pragma once

#include <QString>

// The results journal of a busy training centre: LargeJournalTests recorded tests of 20 answers each,
// spread over LargeJournalThemes themes of 500 questions (or half of them in TEMA0), counted in the
// question counters. Creates the database file at path; throws DatabaseError.
inline constexpr int LargeJournalTests = 100000;
inline constexpr int LargeJournalThemes = 10;
void createLargeJournal(const QString &path, bool halfInOneTheme);
