/*
 * Takes a test through its phases by changing a TestRecord: Registered by prepareTest, Running by
 * startTest, Graded by finishTest, and back to None. The functions keep no state of their own, so
 * what is allowed next depends on the phase stored in the record. resetForTestSetup belongs before
 * prepareTest, which leaves the clock, the answer sheet and the kept answer orders untouched.
 */
#include "exam/TestRun.h"

#include <QUuid>

#include "exam/QuestionDraw.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

// The verdicts of the questions of the run: the drawn ones, or every question answered when all
// were asked.
int rightAnswersOfRun(const TestRecord &record)
{
    if (record.drawnNumbers.isEmpty())
        return record.answerSheet.rightCount();
    int right = 0;
    for (const int number : record.drawnNumbers)
        if (record.answerSheet.verdict(number))
            ++right;
    return right;
}

// The results are copied into the record's protocol fields, so resetting the answer sheet or the
// clock later does not change them.
void fillProtocol(TestRecord &record, const QString &grade)
{
    record.correctCount = rightAnswersOfRun(record);
    record.protocolGrade = grade;
    record.protocolCount = record.countText;
    record.protocolCorrect = QString::number(record.correctCount);
    record.protocolTime = record.clock.text();
}

QString questionsWord(int count)
{
    // The teens are tested first: 12 and 112 take "вопросов" although they end in 2, while 21
    // takes "вопрос" and 22 "вопроса".
    const int lastTwo = count % 100, last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("вопросов");
    if (last == 1)
        return QStringLiteral("вопрос");
    if (last >= 2 && last <= 4)
        return QStringLiteral("вопроса");
    return QStringLiteral("вопросов");
}

} // namespace

void resetForTestSetup(TestRecord &record)
{
    record.timeLimitApplies = false;
    record.elapsedSeconds = 0;
    record.clock.reset();
    record.answerSheet.reset();
    record.answerOrders.clear();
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
    // Widened before the multiplication, since the largest minute count that an int holds would
    // overflow when multiplied by 60.
    record.timeBudgetSeconds = qint64(settings.timeLimitMinutes) * 60;
    record.correctCount = 0;
    // A request of 0 leaves the list and the row condition empty and the test's question count at
    // 0; rightAnswersOfRun then counts the whole sheet.
    record.drawnNumbers = drawQuestionNumbers(settings.questionCount, questionCount, random);
    record.testQuestionCount = int(record.drawnNumbers.size());
    record.questionFilter = questionRowCondition(record.drawnNumbers);
    record.protocolGrade.clear();
    record.protocolCount.clear();
    record.protocolCorrect.clear();
    record.protocolTime.clear();
}

QuestionCountBound boundQuestionCount(int requested, int questionCount)
{
    if (requested <= questionCount)
        return {requested, {}};
    return {questionCount, QStringLiteral("В теме %1 %2; будет задано %1.").arg(questionCount).arg(questionsWord(questionCount))};
}

bool startTest(TestRecord &record)
{
    // A second click finds Running and changes nothing, so the key of a run is set once.
    if (record.phase != RunPhase::Registered)
        return false;
    record.phase = RunPhase::Running;
    record.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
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
    // Without a limit only the clock moves. With a limit of 10 minutes endsRun becomes true in
    // Testing mode at 600 seconds on the clock; it is only reported, and ending the run is left to
    // the caller.
    if (!record.timeLimitApplies)
        return outcome;
    outcome.endsRun = mode == WorkMode::Testing
        && record.clock.totalSeconds() >= qint64(record.timeLimitMinutes) * 60;
    ++record.elapsedSeconds;
    outcome.gauge = timeGauge(record.elapsedSeconds, record.timeBudgetSeconds);
    return outcome;
}

std::optional<QString> finishTest(TestRecord &record)
{
    record.phase = RunPhase::Graded;
    const std::optional<QString> grade = gradeFor(rightAnswersOfRun(record), record.testQuestionCount);
    fillProtocol(record, grade.value_or(QString()));
    return grade;
}

void abandonTest(TestRecord &record)
{
    // A test that was only registered writes no protocol, and one already graded keeps the
    // protocol that finishTest wrote.
    if (record.phase == RunPhase::Running)
        fillProtocol(record, AbandonedGrade);
    record.phase = RunPhase::None;
}

AnswerOrder answerOrderOf(TestRecord &record, int question, QRandomGenerator &random)
{
    if (!record.options.shuffleAnswers)
        return StoredAnswerOrder;
    const auto found = record.answerOrders.constFind(question);
    if (found != record.answerOrders.cend())
        return *found;
    AnswerOrder order = StoredAnswerOrder;
    std::shuffle(order.begin(), order.end(), random);
    record.answerOrders.insert(question, order);
    return order;
}

bool asksForSeveralAnswers(const TestRecord &record, const AnswerMarks &marks)
{
    return record.options.markSeveralRight && rightAnswerCount(marks) > 1;
}

void endReview(TestRecord &record)
{
    if (record.phase != RunPhase::Graded)
        return;
    record.answerSheet.reset();
    record.phase = RunPhase::None;
}

std::optional<qint64> remainingSeconds(const TestRecord &record)
{
    if (record.phase != RunPhase::Running || !record.timeLimitApplies)
        return std::nullopt;
    // A clock past the limit gives 0 and not a negative number, as with 605 seconds against a
    // limit of 10 minutes.
    return std::max<qint64>(0, qint64(record.timeLimitMinutes) * 60 - record.clock.totalSeconds());
}

QString remainingTimeText(qint64 seconds)
{
    // Minutes are not split into hours, and seconds take two digits: 3725 gives 62:05.
    return QStringLiteral("Осталось %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

LearningCheck checkLearningAnswer(TestRecord &record, const AnswerSelection &selected,
                                  const AnswerMarks &marks)
{
    LearningCheck check;
    check.right = isAnsweredRight(selected, marks);
    // Added before the grade is asked for, so that the grade can take in this answer.
    record.learning.add(check.right);
    check.grade = record.learning.grade();
    return check;
}
