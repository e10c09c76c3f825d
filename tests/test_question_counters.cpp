// The question statistics' counters are complete or counted again: a counting killed between the
// journal's tables being made and its tests being counted (this executable started again with
// "--killed-counting PATH", killed by a hook at that point) is redone at the next start, and
// counters of an earlier version, which carry no mark, are counted once more and marked.
#include "data/Connection.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"
#include "support/JournalResults.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <csignal>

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
