#pragma once

#include "domain/AnswerSheet.h"
#include "domain/ExamOptions.h"
#include "domain/Grade.h"
#include "domain/Particulars.h"
#include "domain/TestClock.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

// Where a test stands. A registration ("Продолжить") binds the run to its drawn questions until
// the run is graded or abandoned; a graded run's answer sheet and grade are final.
enum class RunPhase { None, Registered, Running, Graded };

// The latest registration and run: read by the test run and the protocol.
// The participant's particulars are copied from the registration window at every change.
struct TestRecord : Participant {
    RunPhase phase = RunPhase::None;

    QString registrationNumber;

    // Set-up of the latest test.
    QString themeTitle;              // the theme the test was registered on
    QString questionTable;           // and its question table
    QString countText;               // the count as typed; the protocol shows it
    int testQuestionCount = 0;       // questions actually drawn
    int timeLimitMinutes = 0;
    bool timeLimitApplies = false;
    qint64 timeBudgetSeconds = 0;
    qint64 elapsedSeconds = 0;       // counted by the clock while the time limit applies
    QList<int> drawnNumbers;         // in the order drawn; empty means every question
    QString questionFilter;          // row condition of the question view during the test

    ExamOptions options;             // as the examiner set them when the test was registered
    QHash<int, AnswerOrder> answerOrders;  // by question number, while answers are shuffled

    // The run.
    QString key;                     // made when the run starts; the journal records a key once
    TestClock clock;
    AnswerSheet answerSheet;         // keyed by question number
    int correctCount = 0;
    LearningTally learning;          // learning answers, graded apart from any test

    // Results of the latest test, for the protocol.
    QString protocolGrade, protocolCount, protocolCorrect, protocolTime;

    // From "Продолжить" until the run is graded or abandoned.
    bool isActive() const { return phase == RunPhase::Registered || phase == RunPhase::Running; }
};

// The one test record of the program.
TestRecord &testRecord();
