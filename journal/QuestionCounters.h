#pragma once

#include <QStringList>

class Connection;

// The counters are complete when this one-row table holds its row. It is written in the transaction
// that fills the counters, so that counting cut short (the program killed, the server gone) leaves
// counters known to be incomplete, which are counted afresh later.
inline const QString QuestionCountersMarkTable = QStringLiteral("REZULTAT_SVOD_GOTOV");

// Counters from which a theme's question statistics are read without touching its answers:
// REZULTAT_SVOD counts the answers of finished tests by theme, the test's share right, question, marks
// chosen and right or not; REZULTAT_SVOD_TESTY counts the finished tests by theme and share right.
// A theme's counters are a few rows per question and share, however many tests it holds.
// The recording procedure counts each test it writes; a trigger takes a deleted test's counts back.

// The statements that make both counter tables and the trigger.
QStringList questionCounterSchemaStatements();
QString questionCountersMarkTableStatement();

// The statements that add the finished tests matching condition (SQL on REZULTAT R, after WHERE's
// own conditions, starting with " AND") to the counters. The recording procedure counts each test so.
QStringList questionCounterMerges(const QString &condition);

// Counts every stored test afresh and marks the counters complete, in the connection's transaction.
void rebuildQuestionCounters(Connection &connection);

// Whether the counters are marked complete, in the connection's transaction. Throws DatabaseError.
bool questionCountersComplete(Connection &connection);

// Counts the stored tests afresh unless the counters are marked complete; commits. Returns an empty
// text when they are complete, otherwise why they could not be counted, in Russian (an account
// that may only record tests cannot count them). Throws DatabaseError only for a lost connection.
QString completeQuestionCounters(Connection &connection);
