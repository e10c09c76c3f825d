#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Connection;

inline constexpr int KeyCheckMinimumTests = 10;

// How one question of a theme fared in the finished tests of the journal.
struct QuestionStatistic {
    QString questionId;
    int number = 0;                        // the question's number (the lowest it was asked under)
    int asked = 0;                         // times asked
    double shareRight = 0;                 // share answered right
    std::optional<double> discrimination;  // share right in the best 27% of tests minus the worst 27%
    bool checkKey = false;                 // the best third mostly chose one other answer
};

// Tests are ranked by their share of right answers; the best and the worst 27% are ceil(27% of the
// tests) each, the best third ceil(a third of them). Tests with the share on a group's boundary share
// its remaining places equally: each counts with the part of a test the group has room for. "Mostly"
// means more than half of the best third that were asked the question chose the same wrong, non-empty
// answer; a question is marked only after KeyCheckMinimumTests finished tests asked it, since a
// few tests say nothing about its key. Everything is computed by aggregate queries of the database over the question counters.
QList<QuestionStatistic> questionStatistics(Connection &connection, const QString &table,
                                           int keyCheckMinimumTests = KeyCheckMinimumTests);

// The start of each question's text in the theme's table, by question ID: at most `length`
// characters on one line, "…" where it was cut. Empty when the table is not there (any more).
QHash<QString, QString> questionTextStarts(Connection &connection, const QString &table, int length);

// "проверьте ключ" for a marked question, empty otherwise.
QString keyMarkText(const QuestionStatistic &statistic);
