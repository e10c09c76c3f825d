#pragma once

#include "data/ProgramState.h"
#include "domain/TestRecord.h"
#include "exam/TestSettings.h"

#include <QString>
#include <optional>

class QRandomGenerator;

// Before the registration window opens: no time limit, clock and elapsed time at 0, a fresh
// answer sheet and correct count, and no registration (a start click starts nothing).
void resetForTestSetup(TestRecord &record);

// "Продолжить" with checked settings: draws the questions of the test from 1 .. questionCount
// and makes the row condition; the test is registered on the theme and table given. The results
// of an earlier test are cleared.
void prepareTest(TestRecord &record, const TestSettings &settings, const QString &countText,
                 int questionCount, const QString &themeTitle, const QString &questionTable,
                 QRandomGenerator &random);

// The count typed at registration against the questions of the theme: a count above them is
// bounded to them, and the message says so (empty when the count stands). 0 asks every question.
struct QuestionCountBound {
    int count = 0;
    QString message;
};
QuestionCountBound boundQuestionCount(int requested, int questionCount);

// The start click of a registered test; false when no test is registered.
bool startTest(TestRecord &record);

// Whether an answer click changes the answer sheet: only while the run goes on.
bool acceptsAnswers(const TestRecord &record);

struct ClockTickOutcome {
    bool endsRun = false;         // the time limit of a test is reached
    std::optional<TimeGauge> gauge;  // set while the time limit applies
};
// One second of the clock.
ClockTickOutcome tickClock(TestRecord &record, WorkMode mode);

// End of a test run, by "Результат" or the time limit: the verdicts of the questions of the run
// (the drawn ones, or every question answered when all were asked) are counted and graded, and
// the protocol takes the count as typed, the correct count, the time and the grade (empty when
// nothing was drawn). The run is final afterwards. Returns the grade.
std::optional<QString> finishTest(TestRecord &record);

// A registered or running test given up: a start click starts nothing afterwards. A running test
// leaves its protocol: the answers given so far, the time, and AbandonedGrade instead of a grade.
void abandonTest(TestRecord &record);

// The order the question's answers are shown in during the test: the stored one, or, when the
// examiner asked for shuffled answers, one drawn for the question at its first showing and kept.
AnswerOrder answerOrderOf(TestRecord &record, int question, QRandomGenerator &random);
// Whether "Отметьте все правильные ответы" goes with the question during the test.
bool asksForSeveralAnswers(const TestRecord &record, const AnswerMarks &marks);

// A graded test's review ends (another theme is shown): its selections leave the screen. The
// protocol stays.
void endReview(TestRecord &record);

// Seconds left of a running test's time limit; empty when no limit applies or no run goes on.
std::optional<qint64> remainingSeconds(const TestRecord &record);
// "Осталось 9:05".
QString remainingTimeText(qint64 seconds);

struct LearningCheck {
    bool right = false;
    std::optional<QString> grade;
};
// "Результат" in the learning mode for the current question.
LearningCheck checkLearningAnswer(TestRecord &record, const AnswerSelection &selected,
                                  const AnswerMarks &marks);
