// The question statistics of the results journal on constructed tables of answers: the shares, the
// discrimination and the key mark, checked against values computed by hand.
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionStatistics.h"
#include "support/JournalResults.h"
#include "support/TestDatabase.h"

#include <QTest>

class QuestionStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void statisticsEqualHandComputedValues();
    void questionsWithoutAnIdAreCountedApart();
    void keyMarkNeedsTenFinishedTests();
    void questionTextsStartTheirRows();
};

void QuestionStatisticsTest::statisticsEqualHandComputedValues()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // Key: answer 1 everywhere. Shares: T1 3/4, T2 3/4, T3 2/4, T4 1/4, T5 1/4, T6 0.
    // Six tests: the best and worst 27% are two tests each, the best third two. The best are T1, T2;
    // the worst T6 and one place shared by T4 and T5 (1/4 each), which count half a test each.
    const QList<QStringList> tests = {
        {"1", "1", "2", "1"},
        {"1", "1", "2", "1"},
        {"1", "3", "1", ""},
        {"1", "4", "3", "2"},
        {"2", "1", "", ""},
        {"3", "2", "4", "3"},
    };
    for (int i = 0; i < tests.size(); ++i)
        record(db.connection(), makeResult(QStringLiteral("Т%1").arg(i + 1), tests.at(i), someMorning.addSecs(60 * i)));
    // Neither an abandoned test nor another theme counts.
    record(db.connection(), makeResult(QStringLiteral("Прерванный"), {"2", "2", "2", "2"}, someMorning,
                                       QStringLiteral("MEROVALIX1"), AbandonedStatus));
    record(db.connection(), makeResult(QStringLiteral("Чужой"), {"2", "2", "2", "2"}, someMorning, QStringLiteral("TEMA2")));

    const QList<QuestionStatistic> statistics = questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1);
    QCOMPARE(statistics.size(), 4);
    struct Expected {
        double share;
        double discrimination;
        bool checkKey;
    };
    const Expected expected[] = {
        {4.0 / 6, 1.0 - 0.25, false},  // Q1: right in T1..T4; of the worst, T4's half
        {3.0 / 6, 1.0 - 0.25, false},  // Q2: right in T1, T2, T5; of the worst, T5's half
        {1.0 / 6, 0.0 - 0.0, true},    // Q3: right in T3 only; T1 and T2 both chose "2"
        {2.0 / 6, 1.0 - 0.0, false},   // Q4: right in T1, T2
    };
    for (int i = 0; i < 4; ++i) {
        const QuestionStatistic &s = statistics.at(i);
        QCOMPARE(s.number, i + 1);
        QCOMPARE(s.questionId, QStringLiteral("261216%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        QCOMPARE(s.asked, 6);
        QVERIFY2(qAbs(s.shareRight - expected[i].share) < 1e-9, qPrintable(QString::number(s.shareRight)));
        QVERIFY(s.discrimination.has_value());
        QVERIFY2(qAbs(*s.discrimination - expected[i].discrimination) < 1e-9, qPrintable(QString::number(*s.discrimination)));
        QCOMPARE(s.checkKey, expected[i].checkKey);
        QCOMPARE(keyMarkText(s), expected[i].checkKey ? QStringLiteral("проверьте ключ") : QString());
    }

    // The key mark as the best third grows, with tied tests on its boundary.
    record(db.connection(), makeResult(QStringLiteral("Т7"), {"1", "1", "3", "1"}, someMorning.addSecs(600)));
    // Seven tests: best and worst 27% are ceil(1.89) = 2 tests, the best third ceil(7/3) = 3: T1, T2, T7.
    const QList<QuestionStatistic> more = questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1);
    QVERIFY(more.at(2).checkKey);  // two of three chose "2"
    record(db.connection(), makeResult(QStringLiteral("Т8"), {"1", "1", "4", "1"}, someMorning.addSecs(660)));
    record(db.connection(), makeResult(QStringLiteral("Т9"), {"1", "1", "4", "1"}, someMorning.addSecs(720)));
    // Nine tests: the best third's three places go to five tests of 3/4, three fifths of a test each.
    // "2" (T1, T2) holds 1.2 of them, "4" (T8, T9) 1.2, "3" (T7) 0.6: none has most of the best third.
    QVERIFY(!questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1).at(2).checkKey);
    record(db.connection(), makeResult(QStringLiteral("Т10"), {"1", "1", "2", "1"}, someMorning.addSecs(780)));
    record(db.connection(), makeResult(QStringLiteral("Т11"), {"1", "1", "2", "1"}, someMorning.addSecs(840)));
    // Eleven tests: four places for seven tests of 3/4; "2" (four of them) holds 16/7 of the 4.
    QVERIFY(questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1).at(2).checkKey);
}

void QuestionStatisticsTest::questionsWithoutAnIdAreCountedApart()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    TestResult result = makeResult(QStringLiteral("Т1"), {"1", "2", "1"});
    for (AskedQuestion &asked : result.questions)
        asked.questionId.clear();
    record(db.connection(), result);
    const QList<QuestionStatistic> statistics = questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1);
    QCOMPARE(statistics.size(), 3);
    QCOMPARE(statistics.at(1).number, 2);
    QCOMPARE(statistics.at(1).shareRight, 0.0);
}

void QuestionStatisticsTest::keyMarkNeedsTenFinishedTests()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // The better tests all chose "2" for question 2, whose key is 1.
    for (int i = 0; i < 9; ++i)
        record(db.connection(), makeResult(QStringLiteral("Т%1").arg(i + 1), i < 3 ? QStringList{"1", "2", "1"}
                                                                                     : QStringList{"2", "1", "3"},
                                           someMorning.addSecs(60 * i)));
    // Abandoned tests do not count towards the ten.
    record(db.connection(), makeResult(QStringLiteral("Прерванный"), {"1", "2", "1"}, someMorning,
                                       QStringLiteral("MEROVALIX1"), AbandonedStatus));
    QVERIFY(questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1).at(1).checkKey);
    QCOMPARE(questionStatistics(db.connection(), QStringLiteral("MEROVALIX1")).at(1).asked, 9);
    QVERIFY(!questionStatistics(db.connection(), QStringLiteral("MEROVALIX1")).at(1).checkKey);
    record(db.connection(), makeResult(QStringLiteral("Т10"), {"1", "2", "1"}, someMorning.addSecs(600)));
    QCOMPARE(KeyCheckMinimumTests, 10);
    QVERIFY(questionStatistics(db.connection(), QStringLiteral("MEROVALIX1")).at(1).checkKey);
}

void QuestionStatisticsTest::questionTextsStartTheirRows()
{
    TestDatabase db(2);
    Statement(db.connection(), "UPDATE MEROVALIX1 SET VOPROS = ? WHERE NOM = '2'")
        .execute({QStringLiteral("Какой ток\nсрабатывания у реле РТ-40/10 при последовательном соединении обмоток и уставке 5 А?")});
    db.connection().commit();
    const QHash<QString, QString> starts = questionTextStarts(db.connection(), QStringLiteral("MEROVALIX1"), 20);
    QCOMPARE(starts.size(), 2);
    QCOMPARE(starts.value(QStringLiteral("26121600001")), QStringLiteral("Вопрос 1"));
    QCOMPARE(starts.value(QStringLiteral("26121600002")), QStringLiteral("Какой ток срабатыван…"));
    QVERIFY(questionTextStarts(db.connection(), QStringLiteral("Z_GONE"), 20).isEmpty());
}

QTEST_MAIN(QuestionStatisticsTest)
#include "test_question_statistics.moc"
