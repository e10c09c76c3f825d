#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include "data/DataLocation.h"
#include "testing/AnswerSheet.h"
#include "testing/Grade.h"
#include "testing/TestClock.h"

enum class WorkMode { Start, View, Learning, Testing };

// The latest registration and run: read by the test run and the protocol.
struct TestRecord {
    // Particulars, copied from the registration window at every change.
    QString surname, givenName, patronymic, placeOfWork, position;
    QString registrationNumber;

    // Set-up of the latest test.
    QString countText;               // the count as typed; the protocol shows it
    int testQuestionCount = 0;       // questions actually drawn
    int timeLimitMinutes = 0;
    bool timeLimitApplies = false;
    qint64 timeBudgetSeconds = 0;
    qint64 elapsedSeconds = 0;       // counted by the clock while the time limit applies
    QList<int> drawnNumbers;         // in the order drawn
    QString questionFilter;          // row condition of the question view during the test

    // The run.
    TestClock clock;
    AnswerSheet answerSheet;         // keyed by question number
    int correctCount = 0;
    LearningTally learning;          // learning answers, graded apart from any test

    // Results of the latest test, for the protocol.
    QString protocolGrade, protocolCount, protocolCorrect, protocolTime;
};

// Variables shared by the windows for the whole run.
struct ProgramState {
    QString programDirectory;  // with a trailing separator
    DataLocation dataLocation;  // set by start-up; empty: settings and database beside the program directory
    QString currentQuestionTable = QStringLiteral("MEROVALIX1");
    QString currentThemeTitle = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
    qint32 questionCount = 0;
    WorkMode workMode = WorkMode::Start;
    bool editingUnlocked = false;
    QString lastGeneratedId;
    QString startDate;
    TestRecord testRecord;
};

// The one instance of the program.
ProgramState &programState();
