/*
 * Checks identifiers built from a moment, as a table of fixed moments and once for the current
 * time, which must also leave the identifier in the shared program state.
 */
#include "data/IdRoutine.h"
#include "data/ProgramState.h"

#include <QRegularExpression>
#include <QTest>

// Identifiers of questions, registrations and themes: date with leading zeros, time without.
class IdRoutineTest : public QObject {
    Q_OBJECT

private slots:
    void identifierAt_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        // The date part is padded to 090305, the time part is 9, 7 and 3 run together, so the
        // expected text is 090305973.
        QTest::newRow("5 March 2009, 9:07:03") << QDateTime(QDate(2009, 3, 5), QTime(9, 7, 3)) << QStringLiteral("090305973");
        QTest::newRow("14 December 2026, 14:05:09") << QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9)) << QStringLiteral("2612141459");
        QTest::newRow("10:00:00") << QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)) << QStringLiteral("2612161000");
        QTest::newRow("1:00:00") << QDateTime(QDate(2026, 12, 16), QTime(1, 0, 0)) << QStringLiteral("261216100");
        QTest::newRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)) << QStringLiteral("000101000");
        QTest::newRow("longest") << QDateTime(QDate(2099, 11, 30), QTime(23, 59, 59)) << QStringLiteral("991130235959");
    }

    void identifierAt()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        // The test slot has the same name as the function it tests, so the leading colons are
        // needed to reach the global one.
        QCOMPARE(::identifierAt(moment), expected);
    }

    void makeIdentifierKeepsTheLastOne()
    {
        const QString id = makeIdentifier();
        // Six date digits and between three and six time digits allow 9 to 12 digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{9,12}$")).match(id).hasMatch(), qPrintable(id));
        QCOMPARE(programState().lastGeneratedId, id);
    }
};

QTEST_GUILESS_MAIN(IdRoutineTest)
#include "test_id_routine.moc"
