// The plain logic of a test: the draw, the row condition, the settings check, judging, grading,
// the clock and time limit, and the protocol text.
#include "data/ProgramState.h"
#include "domain/AnswerSheet.h"
#include "domain/Grade.h"
#include "domain/ProtocolText.h"
#include "exam/QuestionDraw.h"
#include "domain/TestClock.h"
#include "exam/TestRun.h"
#include "exam/TestSettings.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using Marks = AnswerMarks;
using Selection = AnswerSelection;
// Qt Test keeps row values as variants, so the type has to be known to the metatype system before
// addColumn and QFETCH can carry marks and selections through the judging test.
Q_DECLARE_METATYPE(Marks)
Q_DECLARE_METATYPE(Selection)

class TestingLogicTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls a slot whose name ends in _data first, then runs the slot of the same name
    // once for each row it filled in. The two names must stay in step.
    void drawIsDistinctAndBounded_data();
    void drawIsDistinctAndBounded();
    void drawCoversEveryNumberUniformly();
    void rowCondition_data();
    void rowCondition();
    void settingsCheck_data();
    void settingsCheck();
    void judging_data();
    void judging();
    void answerSheetKeepsSelectionsPerQuestion();
    void grades_data();
    void grades();
    void timeLimit_data();
    void timeLimit();
    void clockWithoutLimitNeverEndsRun();
    void clockText();
    void gaugeForHugeBudgetFitsInt();
    void finishTestCountsDrawnQuestionsOnly();
    void finishTestOverAllQuestionsCountsTheRightOnes();
    void runPhases();
    void learningIsGradedOnItsOwnAnswers();
    void protocolLines();
    void protocolLinesWithoutPatronymic();
};

// The expected size is the smaller of the first two columns: 25 requested from 12 gives 12, and 10
// from an empty table gives 0.
void TestingLogicTest::drawIsDistinctAndBounded_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("drawn");
    QTest::newRow("10 of 12") << 10 << 12 << 10;
    QTest::newRow("10 of 10 draws all") << 10 << 10 << 10;
    QTest::newRow("more than the table draws all") << 25 << 12 << 12;
    QTest::newRow("none") << 0 << 12 << 0;
    QTest::newRow("one question") << 10 << 1 << 1;
    QTest::newRow("empty table") << 10 << 0 << 0;
    QTest::newRow("all of 300") << 300 << 300 << 300;
    // Leaving out a single number is the hard case for distinctness, because by the last draws
    // nearly every candidate has been taken already.
    QTest::newRow("299 of 300") << 299 << 300 << 299;
    QTest::newRow("30 of 5000") << 30 << 5000 << 30;
}

// The seed is fixed, so a failing row fails again on the next run. The 20 rounds share one
// generator, so they go through different draws instead of repeating the first.
void TestingLogicTest::drawIsDistinctAndBounded()
{
    QFETCH(int, requested);
    QFETCH(int, questions);
    QFETCH(int, drawn);
    QRandomGenerator random(17);
    for (int round = 0; round < 20; ++round) {
        const QList<int> numbers = drawQuestionNumbers(requested, questions, random);
        QCOMPARE(numbers.size(), drawn);
        // A set drops duplicates, so it has as many members as the list only if no number was
        // drawn twice.
        const QSet<int> distinct(numbers.cbegin(), numbers.cend());
        QCOMPARE(distinct.size(), drawn);
        // Question numbers start at 1, so both ends of the range count as valid. For the rows that
        // draw nothing the loop has no turns, and the size checks above decide alone.
        for (const int n : numbers)
            QVERIFY2(n >= 1 && n <= questions, qPrintable(QString::number(n)));
    }
}

void TestingLogicTest::drawCoversEveryNumberUniformly()
{
    // 3 of 10, 20000 times: each number is expected 6000 times.
    QRandomGenerator random(4711);
    // Eleven counters let a question number serve directly as the index. Slot 0 belongs to no
    // question and must still be 0 at the end, which shows up a draw that counts from 0.
    QList<int> seen(11, 0);
    for (int round = 0; round < 20000; ++round)
        for (const int n : drawQuestionNumbers(3, 10, random))
            ++seen[n];
    QCOMPARE(seen[0], 0);
    // The standard deviation of each count is about 65, the root of 20000 * 0.3 * 0.7, so the band
    // of 300 either way is more than four deviations wide. A draw that favours some numbers leaves
    // it, while ordinary scatter stays inside.
    for (int n = 1; n <= 10; ++n)
        QVERIFY2(seen[n] > 5700 && seen[n] < 6300,
                 qPrintable(QStringLiteral("%1 drawn %2 times").arg(n).arg(seen[n])));
}

// The expected text is compared character by character, including its uneven blanks: the first
// number is written as NOM=7, and each further one is joined on as "or NOM =3" with no blank
// before the "or".
void TestingLogicTest::rowCondition_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("condition");
    // No numbers means no condition at all. finishTestOverAllQuestionsCountsTheRightOnes relies on
    // the same thing when it expects an empty question filter.
    QTest::newRow("none") << QList<int>{} << QString();
    QTest::newRow("one") << QList<int>{7} << QStringLiteral("NOM=7");
    // The numbers keep the order of the list. Sorting them would put 3 first and fail this row.
    QTest::newRow("three") << QList<int>{7, 3, 12} << QStringLiteral("NOM=7or NOM =3or NOM =12");
    // Both numbers are too large for one byte: cut to eight bits, 300 would turn into 44 and 256
    // into 0.
    QTest::newRow("above 255") << QList<int>{300, 256} << QStringLiteral("NOM=300or NOM =256");
}

void TestingLogicTest::rowCondition()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, condition);
    QCOMPARE(questionRowCondition(numbers), condition);
}

void TestingLogicTest::settingsCheck_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("limit");
    QTest::addColumn<QString>("fieldInMessage");  // empty: accepted
    // This column and the next are compared only on accepted rows. Refused rows fill them with 0
    // just to complete the row.
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<int>("timeLimit");

    const QString count = QStringLiteral("«Количество вопросов»");  // named without the colon
    const QString time = QStringLiteral("«Время тестирования (мин)»");
    QTest::newRow("defaults") << "10" << "10" << false << QString() << 10 << 10;
    QTest::newRow("with limit") << "20" << "75" << true << QString() << 20 << 75;
    // A question count of 0 is a valid entry, unlike a negative one. The run it leads to is
    // covered by finishTestOverAllQuestionsCountsTheRightOnes.
    QTest::newRow("count 0") << "0" << "10" << false << QString() << 0 << 10;
    QTest::newRow("blanks around") << " 12 " << "5" << true << QString() << 12 << 5;
    // Zero minutes pass here because no limit applies. The last row has the same entries with the
    // limit switched on and is refused.
    QTest::newRow("time 0 without limit") << "10" << "0" << false << QString() << 10 << 0;
    QTest::newRow("count abc") << "abc" << "10" << false << count << 0 << 0;
    QTest::newRow("count -3") << "-3" << "10" << false << count << 0 << 0;
    QTest::newRow("count empty") << "" << "10" << false << count << 0 << 0;
    // The number is beyond the largest 32-bit int, 2147483647, so it must be refused and not
    // wrapped into some other count.
    QTest::newRow("count too large") << "99999999999" << "10" << false << count << 0 << 0;
    QTest::newRow("count 1.5") << "1.5" << "10" << false << count << 0 << 0;
    // The minutes must be a readable number even when the limit is off, so a bad entry is refused
    // whether or not it would be used.
    QTest::newRow("time abc") << "10" << "abc" << false << time << 0 << 0;
    QTest::newRow("time -3") << "10" << "-3" << true << time << 0 << 0;
    QTest::newRow("time empty") << "10" << "" << false << time << 0 << 0;
    QTest::newRow("time 0 with limit") << "10" << "0" << true << time << 0 << 0;
}

void TestingLogicTest::settingsCheck()
{
    QFETCH(QString, count);
    QFETCH(QString, minutes);
    QFETCH(bool, limit);
    QFETCH(QString, fieldInMessage);
    QFETCH(int, questionCount);
    QFETCH(int, timeLimit);
    // The braces fill the entry in the order count, minutes, limit. The first two are both text,
    // so swapping them would still compile.
    const TestSettingsCheck check = checkTestSettings({count, minutes, limit});
    // A refused entry has no settings to look at, so the test checks the message and returns
    // before the dereferences below.
    if (!fieldInMessage.isEmpty()) {
        QVERIFY(!check.settings);
        QVERIFY2(check.message.contains(fieldInMessage), qPrintable(check.message));
        return;
    }
    // QVERIFY2 leaves the function when it fails, so the lines below dereference the settings only
    // when there are some.
    QVERIFY2(check.settings, qPrintable(check.message));
    QCOMPARE(check.settings->questionCount, questionCount);
    QCOMPARE(check.settings->timeLimitMinutes, timeLimit);
    QCOMPARE(check.settings->timeLimitApplies, limit);
}

// An answer is right only if the selected set equals the marked set exactly. One too few and one
// too many are both wrong, and there is no partial credit.
void TestingLogicTest::judging_data()
{
    QTest::addColumn<Marks>("marks");
    QTest::addColumn<Selection>("selected");
    QTest::addColumn<bool>("right");
    const QString R = rightAnswerMark;
    // Marks and selections share positions, so index 0 is answer 1. These marks make answers 1 and
    // 3 the right ones.
    const Marks oneAndThree{R, QString(), R, QString()};
    QTest::newRow("1 and 3 of 1 and 3") << oneAndThree << Selection{true, false, true, false} << true;
    QTest::newRow("1 only of 1 and 3") << oneAndThree << Selection{true, false, false, false} << false;
    QTest::newRow("1, 3 and 4 of 1 and 3") << oneAndThree << Selection{true, false, true, true} << false;
    QTest::newRow("nothing selected") << oneAndThree << Selection{} << false;
    // Marks made up of blanks only, whatever their length, must count as no mark. Here answer 3 is
    // the only right one.
    const Marks blankMarks{QString(37, u' '), QString(6, u' '), R, QString(14, u' ')};
    QTest::newRow("blank marks are not right") << blankMarks << Selection{false, false, true, false} << true;
    QTest::newRow("a blank mark selected") << blankMarks << Selection{true, false, true, false} << false;
    // Blanks around the mark text are ignored, so this answer 1 counts as right.
    QTest::newRow("mark with blanks around")
        << Marks{QStringLiteral(" Правильный ответ "), {}, {}, {}} << Selection{true, false, false, false} << true;
    // With nothing marked and nothing selected the two sets are equal, so the result is right.
    // Selecting anything at all, as in the next row, makes it wrong.
    QTest::newRow("no right answer, none selected") << Marks{} << Selection{} << true;
    QTest::newRow("no right answer, one selected") << Marks{} << Selection{false, true, false, false} << false;
    // The whole mark text has to match. The first word alone marks nothing, so the selected answer
    // 1 is one too many.
    QTest::newRow("other text is not right")
        << Marks{QStringLiteral("Правильный"), {}, {}, {}} << Selection{true, false, false, false} << false;
}

void TestingLogicTest::judging()
{
    QFETCH(Marks, marks);
    QFETCH(Selection, selected);
    QFETCH(bool, right);
    QCOMPARE(isAnsweredRight(selected, marks), right);
}

void TestingLogicTest::answerSheetKeepsSelectionsPerQuestion()
{
    // Only the answer at index 1 is right for the questions in this test. The marks are passed in
    // at each click.
    const Marks second{QString(), rightAnswerMark, QString(), QString()};
    AnswerSheet sheet;
    QVERIFY(!sheet.verdict(4));  // never clicked counts as wrong

    // toggle returns whether the answer is selected after the click. On question 4 the selection
    // goes from {1} to {0, 1} and back to {1}, so the verdict goes right, wrong, right.
    QVERIFY(sheet.toggle(4, 1, second));
    QVERIFY(sheet.verdict(4));
    QVERIFY(sheet.toggle(4, 0, second));
    QVERIFY(!sheet.verdict(4));  // judged again at every click
    QVERIFY(!sheet.toggle(4, 0, second));
    QVERIFY(sheet.verdict(4));

    QVERIFY(sheet.toggle(300, 1, second));  // numbers above 255 have their own record
    QVERIFY(sheet.toggle(1000, 2, second));
    QCOMPARE(sheet.selection(300), (Selection{false, true, false, false}));
    QCOMPARE(sheet.selection(1000), (Selection{false, false, true, false}));
    // Clicks on questions 300 and 1000 must leave the selection of question 4 as it was.
    QCOMPARE(sheet.selection(4), (Selection{false, true, false, false}));
    QVERIFY(sheet.verdict(300));
    QVERIFY(!sheet.verdict(1000));

    QVERIFY(sheet.toggle(2, 3, second));
    QVERIFY(!sheet.toggle(2, 3, second));  // clicked twice: unselected
    QCOMPARE(sheet.selection(2), Selection{});

    // Question 300 was judged right before, so a false verdict afterwards shows that reset drops
    // verdicts together with selections.
    sheet.reset();
    QCOMPARE(sheet.selection(4), Selection{});
    QVERIFY(!sheet.verdict(300));
}

// The rows sit on both sides of each boundary: nine tenths for the top grade, eight tenths for the
// second, six tenths for the third. Of 30 questions 27, 24 and 18 just reach them, while 26 and 17
// fall short.
void TestingLogicTest::grades_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("grade");  // empty: no grade
    const QString excellent = QStringLiteral("ОТЛИЧНО");
    const QString good = QStringLiteral("ХОРОШО");
    const QString fair = QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО");
    const QString failed = QStringLiteral("ЭКЗАМЕН НЕ СДАН !");
    QTest::newRow("10 of 10") << 10 << 10 << excellent;
    QTest::newRow("9 of 10") << 9 << 10 << excellent;
    QTest::newRow("8 of 10") << 8 << 10 << good;
    QTest::newRow("7 of 10") << 7 << 10 << fair;
    QTest::newRow("6 of 10") << 6 << 10 << fair;
    QTest::newRow("5 of 10") << 5 << 10 << failed;
    QTest::newRow("0 of 10") << 0 << 10 << failed;
    QTest::newRow("17 of 20") << 17 << 20 << good;
    QTest::newRow("18 of 20") << 18 << 20 << excellent;
    QTest::newRow("27 of 30") << 27 << 30 << excellent;
    QTest::newRow("26 of 30") << 26 << 30 << good;
    QTest::newRow("24 of 30") << 24 << 30 << good;
    QTest::newRow("18 of 30") << 18 << 30 << fair;
    QTest::newRow("17 of 30") << 17 << 30 << failed;
    QTest::newRow("2 of 3") << 2 << 3 << fair;
    QTest::newRow("1 of 1") << 1 << 1 << excellent;
    QTest::newRow("270 of 300") << 270 << 300 << excellent;
    // 269 of 299 is about 0.8997. In whole numbers 269 * 10 = 2690 against 299 * 9 = 2691, so
    // rounding the share to whole percent would wrongly lift it to the top grade.
    QTest::newRow("269 of 299, just below nine tenths") << 269 << 299 << good;
    // With nothing asked there is no share to work out, so the result is no grade and not a failed
    // one.
    QTest::newRow("0 asked") << 0 << 0 << QString();
}

void TestingLogicTest::grades()
{
    QFETCH(int, right);
    QFETCH(int, asked);
    QFETCH(QString, grade);
    // value_or turns a missing grade into an empty string, so the "0 asked" row goes through the
    // same comparison as the graded rows.
    QCOMPARE(gradeFor(right, asked).value_or(QString()), grade);
}

// The run ends on the tick that uses up the budget, minutes * 60. The gauge turns red on the first
// tick past nine tenths of it: for 10 minutes 540 is not yet red and 541 is.
void TestingLogicTest::timeLimit_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("endTick");
    QTest::addColumn<int>("firstRedTick");
    QTest::newRow("10 minutes") << 10 << 600 << 541;
    QTest::newRow("1 minute") << 1 << 60 << 55;
    QTest::newRow("60 minutes") << 60 << 3600 << 3241;
    QTest::newRow("75 minutes") << 75 << 4500 << 4051;
}

void TestingLogicTest::timeLimit()
{
    QFETCH(int, minutes);
    QFETCH(int, endTick);
    QFETCH(int, firstRedTick);
    TestRecord record;
    resetForTestSetup(record);
    QRandomGenerator random(1);
    prepareTest(record, TestSettings{5, minutes, true}, QStringLiteral("5"), 20,
                QStringLiteral("Тема"), QStringLiteral("MEROVALIX1"), random);
    // The budget is kept in seconds as a 64-bit value. The cast comes before the multiplication so
    // that the product is worked out in 64 bits too.
    QCOMPARE(record.timeBudgetSeconds, qint64(minutes) * 60);

    int endedAt = 0, redAt = 0;
    // The loop stops at the first tick that ends the run. The five spare ticks let a late end show
    // up as a wrong number, and an end that never comes leaves endedAt at 0.
    for (int tick = 1; tick <= endTick + 5 && !endedAt; ++tick) {
        const ClockTickOutcome outcome = tickClock(record, WorkMode::Testing);
        QVERIFY(outcome.gauge);
        QCOMPARE(outcome.gauge->maximum, minutes * 60);
        QCOMPARE(outcome.gauge->value, tick);
        // Only the first red tick is stored. The check after it then demands red on each later
        // tick, because redAt is no longer 0.
        if (outcome.gauge->red && !redAt)
            redAt = tick;
        QVERIFY2(outcome.gauge->red == (redAt != 0), "the gauge stays red");
        if (outcome.endsRun)
            endedAt = tick;
    }
    QCOMPARE(endedAt, endTick);
    QCOMPARE(redAt, firstRedTick);
    // Minutes and seconds are printed without padding, so a ten minute run reads 10:0.
    QCOMPARE(record.clock.text(), QStringLiteral("%1:0").arg(minutes));
}

// Each half runs 200 ticks against a limit of one minute, well past the 60 that would end a test
// if the limit applied.
void TestingLogicTest::clockWithoutLimitNeverEndsRun()
{
    TestRecord record;
    QRandomGenerator random(1);
    prepareTest(record, TestSettings{5, 1, false}, QStringLiteral("5"), 20,
                QStringLiteral("Тема"), QStringLiteral("MEROVALIX1"), random);
    for (int tick = 0; tick < 200; ++tick) {
        const ClockTickOutcome outcome = tickClock(record, WorkMode::Testing);
        QVERIFY(!outcome.endsRun);
        QVERIFY(!outcome.gauge);
    }
    // Without a limit the seconds charged against the budget stay at 0. The record's clock is
    // separate and still runs, which is how finishTestCountsDrawnQuestionsOnly gets its 1:15.
    QCOMPARE(record.elapsedSeconds, 0);

    // A limit that applies ends only a test, not learning.
    prepareTest(record, TestSettings{5, 1, true}, QStringLiteral("5"), 20,
                QStringLiteral("Тема"), QStringLiteral("MEROVALIX1"), random);
    // The clock ran through the first half, so it is set back to make the learning half start from
    // 0:0.
    record.clock.reset();
    for (int tick = 0; tick < 200; ++tick)
        QVERIFY(!tickClock(record, WorkMode::Learning).endsRun);
}

void TestingLogicTest::clockText()
{
    TestClock clock;
    // 65 ticks are one minute and five seconds, printed as 1:5 without a leading zero.
    for (int i = 0; i < 65; ++i)
        clock.tick();
    QCOMPARE(clock.text(), QStringLiteral("1:5"));
    // The count goes on from 65, so the clock has had 3661 ticks when it is read: 61 minutes and 1
    // second.
    for (int i = 65; i < 3600 + 61; ++i)
        clock.tick();
    QCOMPARE(clock.text(), QStringLiteral("61:1"));  // minutes go on past 60
    clock.reset();
    QCOMPARE(clock.text(), QStringLiteral("0:0"));
}

void TestingLogicTest::gaugeForHugeBudgetFitsInt()
{
    // The budget is 2147483647 * 60 seconds, far beyond int. Without the cast before the
    // multiplication the product would overflow.
    const qint64 budget = qint64(std::numeric_limits<int>::max()) * 60;
    const TimeGauge start = timeGauge(0, budget);
    const TimeGauge half = timeGauge(budget / 2, budget);
    // Nine tenths of the budget plus a minute is past the point where the gauge turns red.
    const TimeGauge late = timeGauge(budget / 10 * 9 + 60, budget);
    QVERIFY(start.maximum > 0);
    QCOMPARE(start.value, 0);
    // Fitting the budget into int may round, so the middle is allowed to be off by one.
    QVERIFY(qAbs(half.value - half.maximum / 2) <= 1);
    QVERIFY(!half.red);
    QVERIFY(late.red);
}

void TestingLogicTest::finishTestCountsDrawnQuestionsOnly()
{
    TestRecord record;
    resetForTestSetup(record);
    QRandomGenerator random(3);
    prepareTest(record, TestSettings{4, 10, false}, QStringLiteral("4"), 30,
                QStringLiteral("Тема"), QStringLiteral("MEROVALIX1"), random);
    const QList<int> drawn = record.drawnNumbers;
    QCOMPARE(drawn.size(), 4);
    const Marks first{rightAnswerMark, {}, {}, {}};
    record.answerSheet.toggle(drawn[0], 0, first);
    record.answerSheet.toggle(drawn[1], 0, first);
    record.answerSheet.toggle(drawn[2], 1, first);  // wrong; drawn[3] never clicked
    // The other 26 questions are all answered right. If they were counted, the result would be 28
    // instead of 2.
    for (int n = 1; n <= 30; ++n)                      // questions not drawn do not count
        if (!drawn.contains(n))
            record.answerSheet.toggle(n, 0, first);
    // No limit applies here, yet the 75 ticks still appear in the protocol as 1:15.
    for (int i = 0; i < 75; ++i)
        tickClock(record, WorkMode::Testing);

    // Two right of four drawn is one half, below the six tenths needed to pass. The unclicked
    // question counts against the candidate just like the wrong one.
    QCOMPARE(finishTest(record).value_or(QString()), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(record.correctCount, 2);
    QCOMPARE(record.protocolGrade, QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    // finishTest leaves its figures in the record as text, ready for protocolSource to pick up.
    QCOMPARE(record.protocolCount, QStringLiteral("4"));
    QCOMPARE(record.protocolCorrect, QStringLiteral("2"));
    QCOMPARE(record.protocolTime, QStringLiteral("1:15"));
}

void TestingLogicTest::finishTestOverAllQuestionsCountsTheRightOnes()
{
    TestRecord record;
    // An old grade is planted so that the empty protocol grade at the end proves it was cleared
    // and not merely never set.
    record.protocolGrade = QStringLiteral("ОТЛИЧНО");  // of an earlier test
    QRandomGenerator random(3);
    // A count of 0 draws nothing and sets no filter, so the answers to the whole table count.
    prepareTest(record, TestSettings{0, 10, false}, QStringLiteral("0"), 30, QStringLiteral("Тема"),
                QStringLiteral("MEROVALIX1"), random);
    QVERIFY(record.questionFilter.isEmpty());
    const Marks first{rightAnswerMark, {}, {}, {}};
    record.answerSheet.toggle(4, 0, first);
    record.answerSheet.toggle(27, 0, first);
    record.answerSheet.toggle(9, 2, first);  // wrong
    // The number asked is 0, so there is no grade, although the right answers, questions 4 and 27,
    // are still counted.
    QVERIFY(!finishTest(record));
    QCOMPARE(record.correctCount, 2);
    QCOMPARE(record.protocolGrade, QString());
    QCOMPARE(record.protocolCount, QStringLiteral("0"));
    QCOMPARE(record.protocolCorrect, QStringLiteral("2"));
}

// One record goes through the phases in order: registered, started, graded. Only a registered
// record can be started and only a started one takes answers, and a new prepareTest is needed to
// get out of the graded phase.
void TestingLogicTest::runPhases()
{
    TestRecord record;
    QRandomGenerator random(5);
    QVERIFY(!startTest(record));  // no registration, no run
    QVERIFY(!record.isActive());

    prepareTest(record, TestSettings{3, 10, false}, QStringLiteral("3"), 30, QStringLiteral("Тема"),
                QStringLiteral("MEROVALIX1"), random);
    QCOMPARE(record.phase, RunPhase::Registered);
    QVERIFY(record.isActive());
    QVERIFY(!acceptsAnswers(record));
    QVERIFY(startTest(record));
    QVERIFY(acceptsAnswers(record));
    QVERIFY(!startTest(record));  // once only
    finishTest(record);
    QCOMPARE(record.phase, RunPhase::Graded);
    QVERIFY(!record.isActive());
    QVERIFY(!acceptsAnswers(record));  // the graded sheet is final
    QVERIFY(!startTest(record));

    prepareTest(record, TestSettings{3, 10, false}, QStringLiteral("3"), 30, QStringLiteral("Тема"),
                QStringLiteral("MEROVALIX1"), random);
    abandonTest(record);  // before the start: nothing was run, no protocol
    QVERIFY(!record.isActive());
    QVERIFY(!startTest(record));
    // The first run was graded with nothing answered. That grade must not show up in the protocol
    // of a registration that was given up.
    QCOMPARE(record.protocolGrade, QString());

    prepareTest(record, TestSettings{3, 10, false}, QStringLiteral("3"), 30, QStringLiteral("Тема"),
                QStringLiteral("MEROVALIX1"), random);
    resetForTestSetup(record);  // a new registration window voids the earlier registration
    QVERIFY(!startTest(record));
}

void TestingLogicTest::learningIsGradedOnItsOwnAnswers()
{
    TestRecord record;
    QRandomGenerator random(3);
    prepareTest(record, TestSettings{10, 10, false}, QStringLiteral("10"), 30,
                QStringLiteral("Тема"), QStringLiteral("MEROVALIX1"), random);
    // A test figure is planted here so that the end of the test can show learning leaves it alone.
    record.correctCount = 7;
    const Marks first{rightAnswerMark, {}, {}, {}};

    // The grade is worked out anew after each check from the answers so far: 1 of 1 is the top
    // grade, 1 of 2 is failed, and 2 of 3 is fair.
    LearningCheck check = checkLearningAnswer(record, Selection{true, false, false, false}, first);
    QVERIFY(check.right);
    QCOMPARE(check.grade.value_or(QString()), QStringLiteral("ОТЛИЧНО"));
    check = checkLearningAnswer(record, Selection{false, true, false, false}, first);
    QVERIFY(!check.right);
    QCOMPARE(check.grade.value_or(QString()), QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    check = checkLearningAnswer(record, Selection{true, false, false, false}, first);
    QCOMPARE(check.grade.value_or(QString()), QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО"));  // 2 of 3
    QCOMPARE(record.learning.checked, 3);
    QCOMPARE(record.learning.right, 2);
    // The test's figures and its protocol are untouched.
    QCOMPARE(record.correctCount, 7);
    QCOMPARE(record.protocolGrade, QString());

    // After the reset nothing has been checked, so there is no grade, as in the "0 asked" row.
    record.learning.reset();
    QVERIFY(!record.learning.grade());
}

void TestingLogicTest::protocolLines()
{
    // Only the theme title and the date come from the program state. The candidate and the results
    // come from the record, and protocolSource joins the two.
    ProgramState state;
    state.currentThemeTitle = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
    state.startDate = QStringLiteral("16.12.2026");
    TestRecord r;
    r.surname = QStringLiteral("Иванов");
    r.givenName = QStringLiteral("Пётр");
    r.patronymic = QStringLiteral("Сергеевич");
    r.placeOfWork = QStringLiteral("СРЗА ПЭС");
    r.position = QStringLiteral("инженер");
    r.protocolGrade = QStringLiteral("ХОРОШО");
    r.protocolCount = QStringLiteral("10");
    r.protocolCorrect = QStringLiteral("8");
    r.protocolTime = QStringLiteral("7:5");
    r.registrationNumber = QStringLiteral("2612161459");

    // The blanks are part of the layout: they place the headings and line the values up in
    // columns, so each line is compared exactly.
    const QStringList expected{
        "", "", "", "", "",
        "                                               П Р О Т О К О Л",
        "",
        "                                 ТЕСТИРОВАНИЯ ЗНАНИЙ ПО ТЕМЕ:",
        "",
        "                Релейная защита и автоматика (Простые устройства)",
        "       _____________________________________________________________",
        "", "",
        "            Фамилие:                       Иванов",
        "            Имя:                           Пётр",
        "            Отчество:                      Сергеевич",
        "            Место работы:                  СРЗА ПЭС",
        "            Должность :                    инженер",
        "", "",
        "            Результат тестирования:            ХОРОШО",
        "            Количество вопросов:               10",
        "            Количество правильных ответов:     8",
        "            Время тестирования (Мин.):         7:5",
        "", "", "",
        "                Председатель комиссии:",
        "",
        "                Члены комиссии:",
        "", "",
        "            Регистрационный номер тестирования: 2612161459",
        "                16.12.2026",
    };
    // The leading colons are needed, because inside this class the plain name would find the test
    // slot and not the function being tested.
    const QStringList lines = ::protocolLines(protocolSource(state, r));
    QCOMPARE(lines.size(), 34);
    // The message counts lines from 1 and puts the text in brackets, so that missing or extra
    // blanks at the end can be seen.
    for (int i = 0; i < 34; ++i)
        QVERIFY2(lines[i] == expected[i], qPrintable(QStringLiteral("line %1: [%2]").arg(i + 1).arg(lines[i])));
}

void TestingLogicTest::protocolLinesWithoutPatronymic()
{
    // Nothing set: every value prints as empty.
    const QStringList lines = ::protocolLines(protocolSource(ProgramState(), TestRecord()));
    QCOMPARE(lines.size(), 34);
    // Index 15 is the sixteenth line. The label keeps its padding even with no value after it, so
    // the layout does not shift.
    QCOMPARE(lines[15], QStringLiteral("            Отчество:                      "));
    QCOMPARE(lines[20], QStringLiteral("            Результат тестирования:            "));
    QCOMPARE(lines[32], QStringLiteral("            Регистрационный номер тестирования: "));
}

// The logic under test needs neither an event loop nor a window, so this main creates no
// application object.
QTEST_APPLESS_MAIN(TestingLogicTest)
#include "test_testing_logic.moc"
