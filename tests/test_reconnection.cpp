// Seats that survive the server: a server killed and started again under a test in progress, a
// result ended while it is down, and idle seats that hold back no clean-up of old record versions.
#include "app/UTarvo_IB.h"
#include "app/WelcomePanel.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/MainDatabase.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "journal/BackgroundRecorder.h"
#include "journal/JournalQuery.h"
#include "journal/ResultRecorder.h"
#include "support/MainWindowControls.h"
#include "support/FirebirdServer.h"
#include "support/JournalResults.h"
#include "support/TestDatabase.h"
#include "support/TestRunDriver.h"
#include "domain/Grade.h"
#include "domain/TestRecord.h"
#include "widgets/ConnectionRepair.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Leaves the settings file in the database's own directory, so that a window built on that
// directory finds the test database. The file is closed when the function returns, hence call it
// before the window is made. A failed QVERIFY leaves this helper but not the test that called it.
void pointSettingsAt(const TestDatabase &db)
{
    QFile ini(db.directory() + QStringLiteral("/merovalix.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[database]\nlocation=" + db.location().toUtf8() + '\n');
}

// The record versions fbstat counts in the journal's tables besides the current ones.
int journalBackVersions(const QString &location)
{
    QProcess stat;
    stat.start(QStringLiteral("fbstat"), {QStringLiteral("-r"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                          QStringLiteral("-password"), QStringLiteral("masterkey"), location});
    // A program that cannot start, runs longer than a minute or ends with an error gives -1, which
    // keeps it apart from a count of zero.
    if (!stat.waitForFinished(60000) || stat.exitCode() != 0)
        return -1;
    const QString report = QString::fromLocal8Bit(stat.readAllStandardOutput());
    int versions = 0;
    QString table;
    // A table's figures stand below its heading, so the last heading seen tells whose count a line
    // holds. "REZULTAT_SVOD (130)" sets the table, and "total versions: 7" under it then adds 7;
    // the same line under MEROVALIX1 adds nothing.
    static const QRegularExpression heading(QStringLiteral("^(\\S+) \\(\\d+\\)$"));
    static const QRegularExpression count(QStringLiteral("total versions: (\\d+)"));
    for (const QString &line : report.split(u'\n')) {
        if (const QRegularExpressionMatch match = heading.match(line.trimmed()); match.hasMatch())
            table = match.captured(1);
        else if (const QRegularExpressionMatch found = count.match(line);
                 found.hasMatch() && table.startsWith(QLatin1String("REZULTAT")))
            versions += found.captured(1).toInt();
    }
    return versions;
}

} // namespace

// The test functions share one server, started before the first of them. A function that kills it
// has to bring it back before it ends, because the next one makes its database there.
class ReconnectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FirebirdServer> m_server;

    void restartServer()
    {
        m_server->kill();
        QVERIFY(m_server->restart());
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<FirebirdServer>();
        // A skip in initTestCase() skips the test functions too, so a machine without the server
        // reports no failures.
        if (!m_server->start())
            QSKIP(qPrintable(QStringLiteral("no Firebird server could be started: ") + m_server->failureReason()));
        TestDatabase::useServer(m_server->hostAndPort());
    }

    void cleanupTestCase()
    {
        TestDatabase::useServer({});
        programState() = ProgramState();
    }

    // Two answers are given before the server goes and three after it is back. The window has to
    // keep the question and the answers through the gap, and the finished test must be in the
    // journal once.
    void testInProgressSurvivesAServerRestart()
    {
        TestDatabase db(12);  // answer 1 of every question is the right one
        pointSettingsAt(db);
        TFTarvoIB window(db.directory());
        const TFTarvoIBForm ui = formOf(window);
        window.show();
        registerWhenAsked(QStringLiteral("5"), QStringLiteral("10"), false);
        ui.actionTesting->trigger();
        QTest::mouseClick(ui.welcomePicture, Qt::LeftButton);
        press(window, RecordNavigator::First);
        clickAnswer(window, 1);
        press(window, RecordNavigator::Next);
        clickAnswer(window, 1);

        m_server->kill();
        const int shownBefore = currentNumber(window);
        press(window, RecordNavigator::Next);  // the next question cannot be read now
        // Compared at once, without a retry: the failed read has to report the loss before press()
        // returns.
        QCOMPARE(ConnectionRepair::instance().state(), ConnectionRepair::State::Lost);
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("connectionStateLabel"))
                    ->text()
                    .contains(QStringLiteral("восстанавливает соединение")));
        QCOMPARE(currentNumber(window), shownBefore);  // still on the question it showed
        QVERIFY(m_server->restart());
        // The QTRY_ macros run the event loop while they wait, so timers and signals are handled
        // meanwhile; a plain sleep would hold them up.
        QTRY_COMPARE_WITH_TIMEOUT(ConnectionRepair::instance().state(), ConnectionRepair::State::Mended, 30000);

        // The run goes on where it was: three more questions, two of them right.
        for (int question = 3; question <= 5; ++question) {
            // The first press repeats the step that failed above and brings question 3. Answer 2
            // to question 4 is the one wrong answer, so 1, 2, 3 and 5 make the 4 right.
            press(window, RecordNavigator::Next);
            clickAnswer(window, question == 4 ? 2 : 1);
        }
        QTest::mouseClick(ui.resultButton, Qt::LeftButton);
        QCOMPARE(ui.correctCountBox->text(), QStringLiteral("4"));
        // A separate connection sees committed data only, so the result must really have been
        // stored.
        const std::unique_ptr<Connection> check = db.openConnection();
        const qint64 id = recordedTestId(*check);
        QVERIFY(id > 0);
        // One record under the key shows that the lost connection did not lead to a second copy.
        QCOMPARE(recordsWithKey(*check, testRecord().key), 1);
        const TestResult stored = storedResult(*check, id);
        QCOMPARE(stored.asked, 5);
        QCOMPARE(stored.answered, 5);
        QCOMPARE(stored.right, 4);
    }

    void resultEndedWhileTheServerIsDownIsRecordedOnceItIsBack()
    {
        TestDatabase db(4);
        ResultRecorder(db.connection()).prepare();
        db.connection().close();
        Settings settings;
        settings.databaseLocation = db.location();
        QTemporaryDir folder;
        const TestResult result = keyedResult(QStringLiteral("Ожидающий"), {"1", "2", "1"});
        {
            // The inner block ends this recorder while the server is still down, as closing the
            // program would. What it holds in memory goes with it, so the file is what carries the
            // result over.
            BackgroundRecorder recorder(settings, folder.path());
            QSignalSpy waiting(&recorder, &BackgroundRecorder::waiting);
            m_server->kill();
            recorder.submit(result);
            QTRY_VERIFY_WITH_TIMEOUT(!waiting.isEmpty(), 20000);
            QVERIFY(waiting.first().value(0).toString().contains(QStringLiteral("сервер")));
            QCOMPARE(recorder.pendingCount(), 1);
        }
        // The program ended meanwhile; the test waits in its file for the next start.
        QVERIFY(QFile::exists(folder.filePath(result.key + QStringLiteral(".test.json"))));
        QVERIFY(m_server->restart());
        // Nothing is submitted here: the recorder has to find the file in the folder by itself,
        // and the file must be gone once the result is stored.
        BackgroundRecorder recorder(settings, folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.pendingCount(), 0, 30000);
        QVERIFY(!QFile::exists(folder.filePath(result.key + QStringLiteral(".test.json"))));
        const std::unique_ptr<Connection> check = db.openConnection();
        QCOMPARE(recordsWithKey(*check, result.key), 1);
    }

    void statementsWorkAgainOnceMended()
    {
        TestDatabase db(4);
        const std::unique_ptr<Connection> window = db.openConnection();
        QCOMPARE(Statement(*window, QStringLiteral("SELECT COUNT(*) FROM MEROVALIX1")).scalar().toInt(), 4);
        restartServer();
        QVERIFY(!window->isAlive());
        try {
            Statement(*window, QStringLiteral("SELECT COUNT(*) FROM MEROVALIX1")).scalar();
            QFAIL("a dead connection answered");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.cause() == DatabaseError::Cause::ConnectionLost, qPrintable(error.message() + u'\n' + error.details()));
            QVERIFY2(error.message().contains(QStringLiteral("Связь с сервером базы данных потеряна")),
                     qPrintable(error.message()));
            window->rollbackQuietly();
        }
        // No window reports the loss in this test, so the repair is started by hand.
        QVERIFY(ConnectionRepair::instance().takeOver());
        QTRY_COMPARE_WITH_TIMEOUT(ConnectionRepair::instance().state(), ConnectionRepair::State::Mended, 30000);
        // The same object works again, mended in place, so references to it held elsewhere stay
        // good.
        QVERIFY(window->isAlive());
        QCOMPARE(Statement(*window, QStringLiteral("SELECT COUNT(*) FROM MEROVALIX1")).scalar().toInt(), 4);
    }

    // Three idle seats stand beside one connection that records 300 results. Firebird can drop an
    // old record version once no open transaction may still need it, so a seat that kept its
    // transaction would make versions pile up.
    void idleSeatsHoldBackNoCleanUp()
    {
        TestDatabase db(12);
        ResultRecorder(db.connection()).prepare();
        db.connection().commit();
        Settings settings;
        settings.databaseLocation = db.location();
        // Seats kept open as the program keeps them: the views on the questions and the catalogue.
        // A short idle time: what counts is that idle seats end their transactions, not how soon.
        std::vector<std::unique_ptr<MainDatabase>> seats;
        QStringList seatAttachments;
        for (int i = 0; i < 3; ++i) {
            seats.push_back(std::make_unique<MainDatabase>());
            seats.back()->connection().setCommitWhenIdle(100);
            seats.back()->open(settings, QStringLiteral("MEROVALIX1"));
            // Going to the last question makes the seat read, which gives it a transaction to end
            // when idle.
            seats.back()->questions().last();
            seatAttachments << QString::number(TestDatabase::attachmentId(seats.back()->connection()));
        }
        const std::unique_ptr<Connection> recording = db.openConnection();
        // Counts the open transactions of the three seats. Monitoring tables keep one picture for
        // a whole transaction, so without the commit a repeated check would get the first count
        // again.
        const auto seatsIdle = [&] {
            recording->commit();  // a fresh look at the monitoring tables
            return Statement(*recording, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID IN (%1)")
                                             .arg(seatAttachments.join(u',')))
                       .scalar()
                       .toInt()
                == 0;
        };
        ResultRecorder recorder(*recording);
        for (int i = 0; i < 300; ++i) {
            TestResult result = keyedResult(QStringLiteral("Участник %1").arg(i), {"1", "2", "1"});
            recorder.record(result);
            if (i % 50 == 0)
                QTRY_VERIFY(seatsIdle());  // the seats idle meanwhile
        }
        QTRY_VERIFY(seatsIdle());
        // The server collects old versions as it meets them: a reading pass lets it.
        Statement(*recording, QStringLiteral("SELECT COUNT(*) FROM REZULTAT_SVOD")).scalar();
        Statement(*recording, QStringLiteral("SELECT COUNT(*) FROM REZULTAT_SVOD_TESTY")).scalar();
        recording->commit();
        // A seat transaction open since the start would hold the oldest snapshot back while the
        // next number climbs. With 1000 and 1012 the gap is 12 and passes; 1000 and 1310 would
        // fail.
        const QVariantList transactions = Statement(*recording, QStringLiteral(
                                                                    "SELECT MON$OLDEST_SNAPSHOT, MON$NEXT_TRANSACTION"
                                                                    " FROM MON$DATABASE"))
                                              .rows()
                                              .value(0);
        recording->commit();
        QVERIFY2(transactions.value(1).toLongLong() - transactions.value(0).toLongLong() < 20,
                 qPrintable(QStringLiteral("oldest snapshot %1, next transaction %2")
                                .arg(transactions.value(0).toLongLong())
                                .arg(transactions.value(1).toLongLong())));
        const int versions = journalBackVersions(db.location());
        // Without this check the -1 of a failed run would pass as fewer than 100.
        QVERIFY2(versions >= 0, "fbstat did not run");
        QVERIFY2(versions < 100, qPrintable(QString::number(versions)));
    }
};

QTEST_MAIN(ReconnectionTest)
#include "test_reconnection.moc"
