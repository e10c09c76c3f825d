#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

enum class WorkMode { Start, View, Learning, Testing };

// The latest registration and run: read by the test run and the protocol.
struct TestRecord {
    QString surname, givenName, patronymic, placeOfWork, position;
    QString registrationNumber;
    int testQuestionCount = 0;
    int timeLimitMinutes = 0;
    bool timeLimitApplies = false;
    qint64 timeBudgetSeconds = 0;
    qint64 elapsedSeconds = 0;
    int answeredCount = 0;   // learning questions checked; never reset while the program runs
    int correctCount = 0;
    qint64 clockMinutes = 0, clockSeconds = 0;
    QSet<int> drawSet;       // question numbers drawn
    QString questionFilter;  // row condition of the question view during the test
    QString grade;
    QString protocolCount, protocolCorrect, protocolTime;
};

// Variables shared by the windows for the whole run.
struct ProgramState {
    QString programDirectory;  // with a trailing separator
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
