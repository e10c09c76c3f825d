/*
 * Carries a TestRecord through one test by its phase: None after a reset, then Registered, Running
 * and Graded. The functions hold no state of their own. resetForTestSetup has to come before
 * prepareTest, which leaves the clock, elapsedSeconds and the answer sheet as it finds them.
 * Learning answers bypass the phases and go into a separate tally.
 */
#include "testing/TestRun.h"

#include "testing/QuestionDraw.h"

void resetForTestSetup(TestRecord &record)
{
    record.timeLimitApplies = false;
    record.elapsedSeconds = 0;
    record.clock.reset();
    record.answerSheet.reset();
    record.correctCount = 0;
    record.phase = RunPhase::None;
}

void prepareTest(TestRecord &record, const TestSettings &settings, const QString &countText,
                 int questionCount, const QString &themeTitle, const QString &questionTable,
                 QRandomGenerator &random)
{
    record.phase = RunPhase::Registered;
    record.themeTitle = themeTitle;
    record.questionTable = questionTable;
    record.countText = countText;
    record.timeLimitMinutes = settings.timeLimitMinutes;
    record.timeLimitApplies = settings.timeLimitApplies;
    // Widened before multiplying, so the product is computed in 64 bits; 10 minutes give 600.
    record.timeBudgetSeconds = qint64(settings.timeLimitMinutes) * 60;
    record.correctCount = 0;
    record.drawnNumbers = drawQuestionNumbers(settings.questionCount, questionCount, random);
    // Taken from the draw, not from the settings, because finishTest grades against this number.
    record.testQuestionCount = int(record.drawnNumbers.size());
    record.questionFilter = questionRowCondition(record.drawnNumbers);
    record.protocolGrade.clear();
    record.protocolCount.clear();
    record.protocolCorrect.clear();
    record.protocolTime.clear();
}

bool startTest(TestRecord &record)
{
    if (record.phase != RunPhase::Registered)
        return false;
    record.phase = RunPhase::Running;
    return true;
}

bool acceptsAnswers(const TestRecord &record)
{
    return record.phase == RunPhase::Running;
}

ClockTickOutcome tickClock(TestRecord &record, WorkMode mode)
{
    ClockTickOutcome outcome;
    record.clock.tick();
    // Without a limit the gauge stays unset and elapsedSeconds stands still, although the clock
    // has advanced.
    if (!record.timeLimitApplies)
        return outcome;
    // Only reports the end; finishing is left to the caller. A limit of 10 minutes gives true from
    // 600 seconds on.
    outcome.endsRun = mode == WorkMode::Testing
        && record.clock.totalSeconds() >= qint64(record.timeLimitMinutes) * 60;
    ++record.elapsedSeconds;
    outcome.gauge = timeGauge(record.elapsedSeconds, record.timeBudgetSeconds);
    return outcome;
}

std::optional<QString> finishTest(TestRecord &record)
{
    record.phase = RunPhase::Graded;
    // Without drawn numbers the sheet's own total is used; otherwise verdicts on questions outside
    // the draw do not count.
    if (record.drawnNumbers.isEmpty()) {
        record.correctCount = record.answerSheet.rightCount();
    } else {
        record.correctCount = 0;
        for (const int number : std::as_const(record.drawnNumbers))
            if (record.answerSheet.verdict(number))
                ++record.correctCount;
    }
    const std::optional<QString> grade = gradeFor(record.correctCount, record.testQuestionCount);
    record.protocolGrade = grade.value_or(QString());
    record.protocolCount = record.countText;
    record.protocolCorrect = QString::number(record.correctCount);
    record.protocolTime = record.clock.text();
    return grade;
}

void abandonTest(TestRecord &record)
{
    record.phase = RunPhase::None;
}

LearningCheck checkLearningAnswer(TestRecord &record, const AnswerSelection &selected,
                                  const AnswerMarks &marks)
{
    LearningCheck check;
    check.right = isAnsweredRight(selected, marks);
    // Added before the grade is read, so that the returned grade covers this answer.
    record.learning.add(check.right);
    check.grade = record.learning.grade();
    return check;
}
