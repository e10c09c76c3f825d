// The rules a test follows as trainees and examiners meet it: a count above the theme's questions,
// the protocol of an abandoned run, the time left, shuffled answer orders and the particulars the
// journal can keep.
#include "domain/AnswerSheet.h"
#include "domain/Grade.h"
#include "domain/Particulars.h"
#include "exam/TestRun.h"
#include "exam/TestSettings.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using Marks = AnswerMarks;
// Checks the rules of a run on a bare TestRecord, with no window and no database. A run goes
// through prepareTest and startTest, collects answers in record.answerSheet and ends with
// finishTest or abandonTest, after which the returned grade or the protocol fields are compared.
// Answers are numbered from 0 in their stored order, whichever box shows them. The random
// generators have fixed seeds, so the drawn orders repeat from one execution to the next.
Q_DECLARE_METATYPE(Marks)
Q_DECLARE_METATYPE(AnswerOrder)

class TestRunRulesTest : public QObject {
    Q_OBJECT
private slots:
    void countAboveTheThemeIsBounded_data();
    void countAboveTheThemeIsBounded();
    void abandonedRunLeavesItsProtocol();
    void timeLeft();
    void shuffledOrderKeepsStoredNumbering_data();
    void shuffledOrderKeepsStoredNumbering();
    void shuffleAndSeveralAnswersAreOffByDefault();
    void particulars_data();
    void particulars();
};

void TestRunRulesTest::countAboveTheThemeIsBounded_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    // The Russian noun must agree with the number: 4 takes «вопроса», 1 and 21 take «вопрос»,
    // while 11 also ends in 1 but takes «вопросов».
    QTest::newRow("10 of 4") << 10 << 4 << 4 << "В теме 4 вопроса; будет задано 4.";
    QTest::newRow("10 of 1") << 10 << 1 << 1 << "В теме 1 вопрос; будет задано 1.";
    QTest::newRow("30 of 11") << 30 << 11 << 11 << "В теме 11 вопросов; будет задано 11.";
    QTest::newRow("30 of 21") << 30 << 21 << 21 << "В теме 21 вопрос; будет задано 21.";
    QTest::newRow("10 of 10 stands") << 10 << 10 << 10 << "";
    QTest::newRow("5 of 10 stands") << 5 << 10 << 5 << "";
    // Zero passes through as 0 with no message; it is not replaced by the theme's 10.
    QTest::newRow("0 asks all") << 0 << 10 << 0 << "";
}

void TestRunRulesTest::countAboveTheThemeIsBounded()
{
    QFETCH(int, requested);
    QFETCH(int, questions);
    QFETCH(int, count);
    QFETCH(QString, message);
    const QuestionCountBound bound = boundQuestionCount(requested, questions);
    QCOMPARE(bound.count, count);
    QCOMPARE(bound.message, message);
}

void TestRunRulesTest::abandonedRunLeavesItsProtocol()
{
    TestRecord record;
    QRandomGenerator random(5);
    prepareTest(record, TestSettings{3, 10, false}, QStringLiteral("3"), 3, QStringLiteral("Тема"),
                QStringLiteral("MEROVALIX1"), random);
    QVERIFY(startTest(record));
    const Marks firstRight{rightAnswerMark, {}, {}, {}};
    record.answerSheet.toggle(1, 0, firstRight);
    // Answer index 1 is wrong here, since only index 0 carries the right mark, so 1 of the 3
    // questions counts as correct.
    record.answerSheet.toggle(2, 1, firstRight);
    record.clock.minutes = 2;
    record.clock.seconds = 7;
    abandonTest(record);
    QVERIFY(!record.isActive());
    QCOMPARE(record.protocolGrade, AbandonedGrade);
    QCOMPARE(record.protocolCount, QStringLiteral("3"));
    QCOMPARE(record.protocolCorrect, QStringLiteral("1"));
    // The protocol writes the clock's numbers without padding, so 2 minutes 7 seconds reads 2:7.
    QCOMPARE(record.protocolTime, QStringLiteral("2:7"));
}

void TestRunRulesTest::timeLeft()
{
    TestRecord record;
    QRandomGenerator random(5);
    prepareTest(record, TestSettings{3, 10, true}, QStringLiteral("3"), 30, QStringLiteral("Тема"),
                QStringLiteral("MEROVALIX1"), random);
    QVERIFY(!remainingSeconds(record));  // not started
    startTest(record);
    // 10 minutes make 600 seconds. value_or(-1) turns an empty optional into a plain mismatch
    // instead of a dereference of nothing.
    QCOMPARE(remainingSeconds(record).value_or(-1), 600);
    for (int i = 0; i < 65; ++i)
        tickClock(record, WorkMode::Testing);
    // Each tick takes one second off: 600 - 65 = 535, which is 8 * 60 + 55.
    QCOMPARE(remainingSeconds(record).value_or(-1), 535);
    QCOMPARE(remainingTimeText(*remainingSeconds(record)), QStringLiteral("Осталось 8:55"));
    // Seconds are padded to two digits here, unlike in the protocol's time.
    QCOMPARE(remainingTimeText(5), QStringLiteral("Осталось 0:05"));
    record.timeLimitApplies = false;
    QVERIFY(!remainingSeconds(record));
}

void TestRunRulesTest::shuffledOrderKeepsStoredNumbering_data()
{
    // QFETCH reads these columns back through Qt's meta-type system, which is why AnswerOrder and
    // Marks are declared to it above.
    QTest::addColumn<AnswerOrder>("order");
    QTest::addColumn<Marks>("marks");
    const Marks first{rightAnswerMark, {}, {}, {}};
    const Marks secondAndFourth{QString(), rightAnswerMark, QString(), rightAnswerMark};
    QTest::newRow("stored, first right") << AnswerOrder{0, 1, 2, 3} << first;
    QTest::newRow("reversed, first right") << AnswerOrder{3, 2, 1, 0} << first;
    QTest::newRow("rotated, first right") << AnswerOrder{1, 2, 3, 0} << first;
    // Box 0 shows stored answer 1 and box 2 shows stored answer 3, so the boxes to choose differ
    // from the stored places 1 and 3.
    QTest::newRow("swapped, 2 and 4 right") << AnswerOrder{1, 0, 3, 2} << secondAndFourth;
    QTest::newRow("rotated, 2 and 4 right") << AnswerOrder{2, 3, 0, 1} << secondAndFourth;
}

void TestRunRulesTest::shuffledOrderKeepsStoredNumbering()
{
    QFETCH(AnswerOrder, order);
    QFETCH(Marks, marks);
    TestRecord record;
    QRandomGenerator random(9);
    prepareTest(record, TestSettings{1, 10, false}, QStringLiteral("1"), 1, QStringLiteral("Тема"),
                QStringLiteral("MEROVALIX1"), random);
    record.options.shuffleAnswers = true;
    // The order is planted before answerOrderOf is asked, so the call has to return the kept order
    // and not draw one.
    record.answerOrders.insert(1, order);
    QCOMPARE(answerOrderOf(record, 1, random), order);
    startTest(record);
    // The participant chooses the boxes in which the right answers are shown.
    for (int box = 0; box < 4; ++box) {
        // order[box] is the stored answer shown in that box. With the order 1, 2, 3, 0 and the
        // first answer right, box 3 is chosen and answer 0 is toggled.
        if (isRightAnswerMark(marks[size_t(order[size_t(box)])]))
            record.answerSheet.toggle(1, order[size_t(box)], marks);
    }
    QVERIFY(record.answerSheet.verdict(1));
    for (int answer = 0; answer < 4; ++answer)
        QCOMPARE(record.answerSheet.isSelected(1, answer), isRightAnswerMark(marks[size_t(answer)]));
    QCOMPARE(finishTest(record).value_or(QString()), QStringLiteral("ОТЛИЧНО"));
}

void TestRunRulesTest::shuffleAndSeveralAnswersAreOffByDefault()
{
    TestRecord record;
    QRandomGenerator random(11);
    QCOMPARE(record.options, ExamOptions());
    QCOMPARE(answerOrderOf(record, 7, random), StoredAnswerOrder);
    const Marks two{rightAnswerMark, rightAnswerMark, {}, {}};
    QVERIFY(!asksForSeveralAnswers(record, two));

    record.options = ExamOptions{true, true};
    QVERIFY(asksForSeveralAnswers(record, two));
    QVERIFY(!asksForSeveralAnswers(record, Marks{rightAnswerMark, {}, {}, {}}));
    // A shuffled order is a permutation, drawn once per question and kept.
    QSet<QList<int>> seen;
    for (int question = 1; question <= 40; ++question) {
        const AnswerOrder order = answerOrderOf(record, question, random);
        // A repeated index would leave fewer than four members in the set, so equality proves a
        // permutation.
        QCOMPARE(QSet<int>(order.cbegin(), order.cend()), (QSet<int>{0, 1, 2, 3}));
        QCOMPARE(answerOrderOf(record, question, random), order);
        seen.insert(QList<int>(order.cbegin(), order.cend()));
    }
    // Four answers have 24 possible orders; more than 5 different ones among 40 questions shows
    // that the draw varies.
    QVERIFY(seen.size() > 5);
    resetForTestSetup(record);
    QVERIFY(record.answerOrders.isEmpty());
}

void TestRunRulesTest::particulars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    const QString notInCodePage = QStringLiteral("Поле «Фамилия»: Текст содержит символ %1, которого нет в кодировке "
                                                 "Windows-1251 базы данных. Замените или удалите этот символ: "
                                                 "сохранить такой текст нельзя.");
    QTest::newRow("cyrillic with ё") << QStringLiteral("Пётр Семёнов") << QString();
    QTest::newRow("latin") << QStringLiteral("Petrov") << QString();
    // The limit is inclusive: 64 letters pass and 65 are refused.
    QTest::newRow("64 letters") << QString(64, u'Ж') << QString();
    QTest::newRow("65 letters") << QString(65, u'Ж') << QStringLiteral("Поле «Фамилия»: не больше 64 символов.");
    // The emoji takes two UTF-16 units in a QString, yet the refusal must name it as one code
    // point.
    QTest::newRow("emoji") << QStringLiteral("Петров😀") << notInCodePage.arg(QStringLiteral("«😀» (U+1F600)"));
    QTest::newRow("diaeresis") << QStringLiteral("Zoë") << notInCodePage.arg(QStringLiteral("«ë» (U+00EB)"));
    QTest::newRow("greek") << QStringLiteral("Ωmega") << notInCodePage.arg(QStringLiteral("«Ω» (U+03A9)"));
}

void TestRunRulesTest::particulars()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QCOMPARE(particularRefusal(SurnameLimit, text), refusal);
}

QTEST_MAIN(TestRunRulesTest)
#include "test_test_run_rules.moc"
