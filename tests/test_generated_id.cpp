/*
 * Checks the text made from a moment, first for fixed moments and then for the current time, where
 * the result must also be kept in the shared program state.
 */
#include "data/GeneratedId.h"
#include "data/ProgramState.h"

#include <QtTest>

class GeneratedIdTest : public QObject {
    Q_OBJECT
private slots:
    void fromMoment_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("id");
        // The date gives two digits each for year, month and day, 090305; hour, minute and second
        // follow without padding as 9, 7, 3, which makes 090305973.
        QTest::newRow("morning, leading zeros dropped") << QDateTime(QDate(2009, 3, 5), QTime(9, 7, 3)) << "090305973";
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9)) << "2612141459";
        QTest::newRow("ten o'clock") << QDateTime(QDate(2026, 1, 2), QTime(10, 0, 0)) << "2601021000";
        QTest::newRow("one o'clock") << QDateTime(QDate(2026, 1, 2), QTime(1, 0, 0)) << "260102100";
        QTest::newRow("midnight, shortest") << QDateTime(QDate(2000, 10, 31), QTime(0, 0, 0)) << "001031000";
        QTest::newRow("longest") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << "991231235959";
    }
    void fromMoment()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, id);
        QCOMPARE(generatedIdAt(moment), id);
    }

    void makeKeepsTheLastId()
    {
        const QString id = makeGeneratedId();
        QCOMPARE(programState().lastGeneratedId, id);
        // Six date digits plus three to six time digits give the limits 9 and 12.
        QVERIFY(id.size() >= 9 && id.size() <= 12);
        QVERIFY(id.startsWith(QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
    }
};

QTEST_GUILESS_MAIN(GeneratedIdTest)
#include "test_generated_id.moc"
