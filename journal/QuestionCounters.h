#pragma once

#include <QStringList>

class Connection;

// Counters from which a theme's question statistics are read without touching its answers:
// REZULTAT_SVOD counts the answers of finished tests by theme, the test's share right, question, marks
// chosen and right or not; REZULTAT_SVOD_TESTY counts the finished tests by theme and share right.
// A theme's counters are a few rows per question and share, however many tests it holds.
// The recording procedure counts each test it writes; a trigger takes a deleted test's counts back.

// The statements that make both counter tables and the trigger.
QStringList questionCounterSchemaStatements();

// The statements that add the finished tests matching condition (SQL on REZULTAT R, after WHERE's
// own conditions, starting with " AND") to the counters. The recording procedure counts each test so.
QStringList questionCounterMerges(const QString &condition);

// Counts every stored test afresh, in the connection's transaction.
void rebuildQuestionCounters(Connection &connection);
