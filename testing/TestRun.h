#pragma once

#include "data/ProgramState.h"
#include "testing/TestSettings.h"

#include <QString>
#include <optional>

class QRandomGenerator;

// Before the registration window opens: no time limit, clock and elapsed time at 0, a fresh
// answer sheet and correct count.
void resetForTestSetup(TestRecord &record);

// "Продолжить" with checked settings: draws the questions of the test from 1 .. questionCount
// and makes the row condition. The results of an earlier test are cleared.
void prepareTest(TestRecord &record, const TestSettings &settings, const QString &countText,
                 int questionCount, QRandomGenerator &random);

struct ClockTickOutcome {
    bool endsRun = false;         // the time limit of a test is reached
    std::optional<TimeGauge> gauge;  // set while the time limit applies
};
// One second of the clock.
ClockTickOutcome tickClock(TestRecord &record, WorkMode mode);

// End of a test run: the verdicts of the drawn questions are counted and graded, and the
// protocol takes the count as typed, the correct count, the time and the grade (empty when
// nothing was drawn). Returns the grade.
std::optional<QString> finishTest(TestRecord &record);

struct LearningCheck {
    bool right = false;
    std::optional<QString> grade;
};
// "Результат" in the learning mode for the current question.
LearningCheck checkLearningAnswer(TestRecord &record, const AnswerSelection &selected,
                                  const AnswerMarks &marks);
