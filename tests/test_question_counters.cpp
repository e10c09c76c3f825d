// The question statistics' counters are complete or counted again: a counting killed between the
// journal's tables being made and its tests being counted (this executable started again with
// "--killed-counting PATH", killed by a hook at that point) is redone at the next start, and
// counters of an earlier version, which carry no mark, are counted once more and marked. A seat
// meeting another on a share's counters gives way before it has changed any answer counter.
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"
#include "journal/ResultRecorder.h"
#include "journal/TestResult.h"
#include "support/JournalResults.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <atomic>
#include <csignal>
#include <thread>

namespace {

// The child: the journal's check at start-up, killed as a power cut would between its transactions.
int runKilledCounting(const char *path)
{
    afterJournalTablesMade = [] { std::raise(SIGKILL); };
    Connection connection;
    connection.setDatabase(QString::fromLocal8Bit(path));
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    ensureJournalTables(connection);
    return 0;
}

// Finished and abandoned tests of two themes, with answers of every kind.
void recordTests(Connection &connection)
{
    Statement(connection, "INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES ('TEMA2', 'Вторая тема', '')").execute();
    connection.commit();
    const QList<QStringList> answers = {{"1", "2", "1"}, {"1", "1", ""}, {"3", "23", "1"}, {"1", "1", "1"}, {"2", "", ""}};
    for (int i = 0; i < 20; ++i) {
        const QString table = i % 3 == 0 ? QStringLiteral("TEMA2") : QStringLiteral("MEROVALIX1");
        const QString status = i % 7 == 6 ? AbandonedStatus : FinishedStatus;
        record(connection, makeResult(QStringLiteral("Т%1").arg(i), answers.at(i % answers.size()),
                                      someMorning.addSecs(60 * i), table, status));
    }
}

void run(Connection &connection, const QStringList &statements)
{
    for (const QString &sql : statements)
        Statement(connection, sql).execute();
    connection.commit();
}

// The rows an attachment has inserted or updated in a table so far, from the server's monitoring.
qint64 changesOf(Connection &watcher, qint64 attachment, const QString &table)
{
    const qint64 changes =
        Statement(watcher, QStringLiteral("SELECT COALESCE(SUM(R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES), 0)"
                                          " FROM MON$ATTACHMENTS A JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID"
                                          " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID"
                                          " WHERE A.MON$ATTACHMENT_ID = ? AND T.MON$TABLE_NAME = ?"))
            .scalar({attachment, table})
            .toLongLong();
    watcher.commit();  // the monitoring tables hold still for a transaction
    return changes;
}

} // namespace

class QuestionCountersTest : public QObject {
    Q_OBJECT
private slots:
    void countingKilledBetweenItsTransactionsIsRedone()
    {
        TestDatabase db(3);
        QCOMPARE(ensureJournalTables(db.connection()), QString());
        recordTests(db.connection());
        const QStringList counted = storedCounters(db.connection());
        QVERIFY(counted.size() > 10);
        // As an earlier version left it: tests and answers, no counters.
        db.connection().close();  // its compiled statements hold the tables
        db.connection().open();
        run(db.connection(), {"DROP PROCEDURE REZULTAT_ZAPIS", "DROP TRIGGER REZULTAT_SVOD_UDALENIE", "DROP TABLE REZULTAT_SVOD",
                              "DROP TABLE REZULTAT_SVOD_TESTY", "DROP TABLE " + QuestionCountersMarkTable});
        db.connection().close();

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--killed-counting"), db.path()});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        db.connection().open();
        QVERIFY(journalTablesExist(db.connection()));
        QVERIFY(!questionCountersComplete(db.connection()));
        QCOMPARE(storedCounters(db.connection()), QStringList());
        db.connection().commit();

        QCOMPARE(ensureJournalTables(db.connection()), QString());  // the next start
        QVERIFY(questionCountersComplete(db.connection()));
        QCOMPARE(storedCounters(db.connection()), recomputedCounters(db.connection()));
        QCOMPARE(storedCounters(db.connection()), counted);
    }

    // Counters of the version before the mark are as good as their counting was: counted once more.
    void unmarkedCountersAreCountedOnce()
    {
        TestDatabase db(3);
        QCOMPARE(ensureJournalTables(db.connection()), QString());
        recordTests(db.connection());
        const QStringList counted = storedCounters(db.connection());
        db.connection().close();
        db.connection().open();
        run(db.connection(), {"DROP TABLE " + QuestionCountersMarkTable, "DELETE FROM REZULTAT_SVOD WHERE FAIL = 'TEMA2'"});

        QCOMPARE(ensureJournalTables(db.connection()), QString());
        QVERIFY(questionCountersComplete(db.connection()));
        QCOMPARE(storedCounters(db.connection()), counted);
        const QVariant markedAt = Statement(db.connection(), "SELECT PODSCHITANO FROM " + QuestionCountersMarkTable).scalar();
        db.connection().commit();
        QCOMPARE(ensureJournalTables(db.connection()), QString());  // marked: not counted again
        QCOMPARE(Statement(db.connection(), "SELECT PODSCHITANO FROM " + QuestionCountersMarkTable).scalar(), markedAt);
        QCOMPARE(Statement(db.connection(), "SELECT COUNT(*) FROM " + QuestionCountersMarkTable).scalar().toInt(), 1);
    }

    // Whoever holds a share's test row is the only one at that share's answer rows: a seat recording
    // a test of the same share meets the holder there and gives way having changed no answer counter
    // (Firebird 3 was seen to keep, now and then, one change of such a failed attempt). The holder
    // here is the journal deleting a test, which it then gives up.
    void seatGivesWayBeforeChangingAnswerCounters()
    {
        TestDatabase db(3);
        QCOMPARE(ensureJournalTables(db.connection()), QString());
        TestResult deleted = keyedResult(QStringLiteral("Т1"), {"1", "1", "2"});
        writeTestResult(db.connection(), deleted);
        const std::unique_ptr<Connection> journal = db.openConnection();
        Statement(*journal, QStringLiteral("DELETE FROM REZULTAT WHERE ID = ?")).execute({deleted.id});

        // Two right of three as well, one answer row in common.
        TestResult recorded = keyedResult(QStringLiteral("Т2"), {"2", "1", "1"});
        QCOMPARE(recorded.shareRight(), deleted.shareRight());
        const std::unique_ptr<Connection> seat = db.openConnection();
        const qint64 seatId = TestDatabase::attachmentId(*seat);
        seat->commit();
        QString failure;
        std::atomic<bool> done = false;
        std::thread recording([&] {
            try {
                writeTestResult(*seat, recorded);
            } catch (const DatabaseError &error) {
                failure = error.message() + u'\n' + error.details();
            }
            done = true;
        });
        // Its second attempt has begun: the first gave way.
        while (!done && changesOf(db.connection(), seatId, QStringLiteral("REZULTAT")) < 2)
            QThread::yieldCurrentThread();
        journal->rollback();
        recording.join();

        QCOMPARE(failure, QString());
        QCOMPARE(changesOf(db.connection(), seatId, QStringLiteral("REZULTAT_SVOD")), qint64(recorded.questions.size()));
        QCOMPARE(storedCounters(db.connection()), recomputedCounters(db.connection()));
        QCOMPARE(Statement(db.connection(), "SELECT TESTOV FROM REZULTAT_SVOD_TESTY").scalar().toInt(), 2);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--killed-counting") == 0)
        return runKilledCounting(argv[2]);
    QCoreApplication app(argc, argv);
    QuestionCountersTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_question_counters.moc"
