// Thirty seats of a classroom recording tests of one theme at once through a loopback server, as a
// class finishing together does: every test is in the journal exactly once with all its answers,
// and the question counters equal a counting afresh from the answers. (bench_seats_attach --minute
// runs the same for a whole minute.)
#include "data/Connection.h"
#include "data/Statement.h"
#include "support/ClassroomSeats.h"
#include "support/JournalResults.h"

#include <QSet>
#include <QTest>

using namespace std::chrono_literals;

class ClassroomRecordingTest : public QObject {
    Q_OBJECT
private slots:
    void thirtySeatsRecordEachTestOnce()
    {
        Classroom classroom;
        if (!classroom.start())
            QSKIP(qPrintable(QStringLiteral("no classroom server: ") + classroom.failureReason()));
        const RecordingRun run = recordAtOnce(classroom, 30, 15s);
        QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(u'\n')));
        qInfo("%lld tests recorded; writeTestResult gave up %d times on other seats' changes", qlonglong(run.keys.size()),
              run.givenUp);
        QVERIFY(run.keys.size() >= 30);

        const std::unique_ptr<Connection> admin = Classroom::attach(classroom.location(), Classroom::administrator());
        Statement tests(*admin, QStringLiteral("SELECT KLUCH_TESTA FROM REZULTAT"));
        tests.execute();
        QStringList stored;
        for (const QVariantList &row : tests.rows())
            stored << row.value(0).toString();
        QCOMPARE(stored.size(), run.keys.size());
        QCOMPARE(QSet<QString>(stored.begin(), stored.end()), QSet<QString>(run.keys.begin(), run.keys.end()));
        QCOMPARE(qsizetype(Statement(*admin, QStringLiteral("SELECT COUNT(*) FROM REZULTAT_OTV")).scalar().toLongLong()),
                 run.answers);
        QCOMPARE(storedCounters(*admin), recomputedCounters(*admin));
    }
};

QTEST_MAIN(ClassroomRecordingTest)
#include "test_classroom_recording.moc"
