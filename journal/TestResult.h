#pragma once

#include "domain/Particulars.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// Grades of a passed test.
const QStringList &passingGrades();

// One question of a test as the journal keeps it.
struct AskedQuestion {
    int number = 0;        // NOM
    QString questionId;    // ID of the question row
    QString marks;         // the chosen answers as digits 1 .. 4 in order ("13"); empty when none
    bool right = false;
};

// One test as the journal keeps it (a row of REZULTAT with its rows of REZULTAT_OTV).
struct TestResult : Participant {
    qint64 id = 0;                      // given by the database
    QString key;                        // made once per test, so that recording it again changes nothing
    QString registrationNumber;
    QString table, themeTitle;
    QDateTime start, end;
    int asked = 0, answered = 0, right = 0;
    QString grade;                      // empty when none was given
    qint64 elapsedSeconds = 0;          // the clock of the run
    QString status;                     // FinishedStatus or AbandonedStatus
    QString countText;                  // the question count as typed, shown by the protocol
    QString protocolDate;               // the date the protocol shows
    QList<AskedQuestion> questions;

    bool passed() const;
    double shareRight() const;          // right / asked; 0 when nothing was asked
};

// The chosen answers (0 .. 3) as the digits of their numbers.
QString marksText(const std::array<bool, 4> &selected);

// The protocol of a stored test: the same 34 lines the protocol window showed after the run.
QStringList protocolLinesOf(const TestResult &result);
