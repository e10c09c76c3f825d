#pragma once

#include <QStringList>

class Connection;

// Counters from which a theme's question statistics are read without touching its answers:
// REZULTAT_SVOD counts the answers of finished tests by theme, the test's share right, question, marks
// chosen and right or not; REZULTAT_SVOD_TESTY counts the finished tests by theme and share right.
// A theme's counters are a few rows per question and share, however many tests it holds.
// The recorder counts each test it writes; a trigger takes a deleted test's counts back.

// The statements that make both counter tables and the trigger.
QStringList questionCounterSchemaStatements();

// Adds one stored test to the counters, in the connection's transaction. A test that is not finished,
// or asked nothing, adds nothing.
void countTestInQuestionCounters(Connection &connection, qint64 testId);

// Counts every stored test afresh, in the connection's transaction.
void rebuildQuestionCounters(Connection &connection);
