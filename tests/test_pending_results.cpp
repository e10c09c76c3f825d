// Tests that ended are never lost: kept in a file on this computer until the journal holds them,
// recorded in the background once, whatever happens in between.
#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "journal/BackgroundRecorder.h"
#include "journal/JournalSchema.h"
#include "journal/PendingResults.h"
#include "journal/ResultRecorder.h"
#include "support/JournalResults.h"
#include "support/TestDatabase.h"
#include "domain/Grade.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The background recorder is given settings and not an open connection; just the database location
// is set, the rest keeps its defaults.
Settings settingsOf(const TestDatabase &db)
{
    Settings settings;
    settings.databaseLocation = db.location();
    return settings;
}

// The commit makes the prepared journal visible to connections other than the test's own.
void prepareJournal(TestDatabase &db)
{
    ResultRecorder(db.connection()).prepare();
    db.connection().commit();
}

} // namespace

// The first two tests use the file store alone; the others add a journal database, mostly together
// with the background recorder. Each test makes its own folder, so no kept file passes from one to
// the next.
class PendingResultsTest : public QObject {
    Q_OBJECT

private slots:
    void fileHoldsTheWholeTest()
    {
        QTemporaryDir folder;
        // No database is opened here: the location serves to mark whose tests the files are.
        const PendingResults store(folder.path(), QStringLiteral("/дом/TARVO_IB.GDB"));
        // Covers an unanswered question and one with two marks. The third question, "23", is
        // compared in detail below.
        TestResult result = keyedResult(QStringLiteral("Ёлкина"), {"1", "", "23", "4"});
        result.placeOfWork = QStringLiteral("ПС «Северная» 110 кВ; служба РЗА");
        store.keep(result);
        QVERIFY(store.isKept(result.key));
        const QList<TestResult> kept = store.kept();
        QCOMPARE(kept.size(), 1);
        const TestResult &back = kept.first();
        QCOMPARE(back.key, result.key);
        QCOMPARE(back.surname, result.surname);
        QCOMPARE(back.placeOfWork, result.placeOfWork);
        QCOMPARE(back.start, result.start);
        QCOMPARE(back.end, result.end);
        QCOMPARE(back.grade, result.grade);
        QCOMPARE(back.elapsedSeconds, result.elapsedSeconds);
        QCOMPARE(back.questions.size(), 4);
        QCOMPARE(back.questions.at(2).marks, QStringLiteral("23"));
        QCOMPARE(back.questions.at(2).questionId, result.questions.at(2).questionId);
        QCOMPARE(back.right, result.right);
        store.drop(result.key);
        QVERIFY(store.kept().isEmpty());
        // No temporary file is left beside.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    // Two stores share one folder. Reading it must return the store's own tests, leave those of
    // another database in place and move an unreadable file to the refused subfolder.
    void otherFilesAreLeftOrSetAside()
    {
        QTemporaryDir folder;
        const PendingResults mine(folder.path(), QStringLiteral("/a/TARVO_IB.GDB"));
        const PendingResults other(folder.path(), QStringLiteral("server/3050:/b/TARVO_IB.GDB"));
        other.keep(keyedResult(QStringLiteral("Другая"), {"1"}));
        // The name has the form of a genuine kept test, so the file is picked up and has to be
        // turned down for its contents, which break off in the middle.
        QFile damaged(folder.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".test.json")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{\"key\": \"обрыв");
        damaged.close();
        // This reading meets both foreign files: the damaged one may be moved away, while the
        // other database's test must still be there for the next line.
        QVERIFY(mine.kept().isEmpty());
        QCOMPARE(other.kept().size(), 1);  // another database's test waits for it
        QVERIFY(!damaged.exists());
        QCOMPARE(QDir(folder.filePath(QStringLiteral("refused"))).entryList({QStringLiteral("*.test.json")}, QDir::Files).size(), 1);
    }

    void recordedOnceWhenTheFileOutlivesTheCommit()
    {
        // The program killed after the commit and before the file went: the next start records
        // the kept test again, and the journal keeps it once.
        TestDatabase db(4);
        prepareJournal(db);
        QTemporaryDir folder;
        const PendingResults store(folder.path(), db.location());
        TestResult result = keyedResult(QStringLiteral("Повторов"), {"1", "1", "2", ""});
        store.keep(result);
        // Records directly, past the store, so the kept file stays behind. The call also fills in
        // result.id, which is needed for the comparison below.
        ResultRecorder(db.connection()).record(result);
        QCOMPARE(recordsWithKey(db.connection(), result.key), 1);

        // Nothing is submitted: the recorder has to find the kept file in the folder by itself.
        BackgroundRecorder recorder(settingsOf(db), folder.path());
        QSignalSpy recorded(&recorder, &BackgroundRecorder::recorded);
        QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 1, 20000);
        // The second signal argument is the record's id. The same id as from the first recording
        // shows that the existing record was found and no new one made.
        QCOMPARE(recorded.first().value(1).toLongLong(), result.id);
        QCOMPARE(recordsWithKey(db.connection(), result.key), 1);
        QVERIFY(!store.isKept(result.key));
    }

    void submittedTestsAreRecordedAndTheirFilesGo()
    {
        TestDatabase db(4);
        prepareJournal(db);
        QTemporaryDir folder;
        BackgroundRecorder recorder(settingsOf(db), folder.path());
        QSignalSpy recorded(&recorder, &BackgroundRecorder::recorded);
        QList<TestResult> results;
        for (int i = 0; i < 5; ++i) {
            results << keyedResult(QStringLiteral("Участник %1").arg(i), {"1", "2", "1", "1"});
            recorder.submit(results.last());
            // Checked right after submit(), before the event loop runs again, so a test must count
            // as pending from the moment it is handed over.
            QVERIFY(recorder.isPending(results.last().key));
        }
        // The same test submitted twice is still one test.
        recorder.submit(results.first());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.pendingCount(), 0, 20000);
        // The count of one also covers the first test, which was submitted twice.
        for (const TestResult &result : std::as_const(results))
            QCOMPARE(recordsWithKey(db.connection(), result.key), 1);
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.test.json")}, QDir::Files), QStringList());
    }

    void forgedTestIsSetAsideNotRetried()
    {
        TestDatabase db(4);
        prepareJournal(db);
        QTemporaryDir folder;
        BackgroundRecorder recorder(settingsOf(db), folder.path());
        QSignalSpy refused(&recorder, &BackgroundRecorder::refused);
        TestResult forged = keyedResult(QStringLiteral("Подделкин"), {"2", "2", "2", "2"});
        // The number of right answers and the grade are raised together, so they agree with each
        // other and just the marks speak against them.
        forged.right = 4;
        forged.grade = *gradeFor(4, 4);
        recorder.submit(forged);
        QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 20000);
        QVERIFY(refused.first().value(1).toString().contains(QStringLiteral("Сервер отклонил запись теста")));
        // A refusal is final: the test no longer waits, is not in the journal, and its file lies
        // in the refused folder under its key.
        QCOMPARE(recorder.pendingCount(), 0);
        QCOMPARE(recordsWithKey(db.connection(), forged.key), 0);
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("refused/") + forged.key + QStringLiteral(".test.json"))));
    }

    void fullDiskKeepsTheTestUntilThereIsRoom()
    {
        // Mounting needs root, so for other users the test is skipped and does not fail.
        if (::geteuid() != 0)
            QSKIP("a small file system of its own needs root");
        QTemporaryDir small;
        if (::mount("tmpfs", QFile::encodeName(small.path()).constData(), "tmpfs", 0, "size=6m") != 0)
            QSKIP("tmpfs cannot be mounted here");
        // Declared after the folder, so it runs first and the folder is deleted once nothing is
        // mounted on it. MNT_DETACH lets the unmount succeed even if a file there is still open.
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(small.path()).constData(), MNT_DETACH); });
        const QString path = small.filePath(QStringLiteral("TARVO_IB.GDB"));
        {
            // The database is built elsewhere and its connection closed before copying, so the
            // copy does not depend on work still open there. The block then discards the original.
            TestDatabase db(40);
            prepareJournal(db);
            db.connection().close();
            QVERIFY(QFile::copy(db.path(), path));
        }
        // What room is left goes to a filler.
        QFile filler(small.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        // Writes 64 KiB blocks until one no longer fits, at most 96 for 6 MiB. flush() is part of
        // the condition because write() may just fill Qt's buffer and succeed on a full disk.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        Settings settings;
        settings.databaseLocation = path;
        // The kept files go to a folder outside the small file system, so they can be written
        // while the database has no room.
        QTemporaryDir folder;
        BackgroundRecorder recorder(settings, folder.path());
        QSignalSpy waiting(&recorder, &BackgroundRecorder::waiting);
        QList<TestResult> results;
        // Enough answers that the journal needs pages the disk has no room for.
        for (int i = 0; i < 200; ++i) {
            // Every test answers 40 questions, which makes 8000 answers over the 200 tests.
            QStringList marks;
            for (int q = 0; q < 40; ++q)
                marks << QStringLiteral("1");
            results << keyedResult(QStringLiteral("Место %1 ").arg(i) + QString(50, u'ж'), marks);
            recorder.submit(results.last());
        }
        // Waits for either outcome: the recorder reports that it cannot go on, or all tests went
        // in. The second means the disk never ran short for the journal, and the test is skipped.
        QTRY_VERIFY_WITH_TIMEOUT(!waiting.isEmpty() || recorder.pendingCount() == 0, 60000);
        if (recorder.pendingCount() == 0)
            QSKIP("the journal found room in pages it already had");
        QVERIFY2(waiting.last().value(0).toString().contains(QStringLiteral("не осталось места")),
                 qPrintable(waiting.last().value(0).toString()));
        QVERIFY(recorder.pendingCount() > 0);

        // Freeing the space is all that is done; the recorder gets no new call and must try again
        // by itself.
        QVERIFY(filler.remove());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.pendingCount(), 0, 60000);
        // A connection of its own to the copy, since the one from TestDatabase belonged to the
        // original.
        Connection check;
        check.setDatabase(path);
        check.setAccount(QStringLiteral("SYSDBA"), {});
        check.open();
        // Attempts that failed on the full disk must leave neither a gap nor a second record.
        for (const TestResult &result : std::as_const(results))
            QCOMPARE(recordsWithKey(check, result.key), 1);
    }
};

QTEST_MAIN(PendingResultsTest)
#include "test_pending_results.moc"
