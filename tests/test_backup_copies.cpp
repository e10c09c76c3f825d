/*
 * Checks the schedule read from the settings, the making and rotation of dated copies, the copy
 * taken just before a theme is deleted, and the swap of a restored backup into the place of the
 * live database. Tests that need a database build their own TestDatabase, so they do not depend on
 * one another. What they share is the global hook set by setBeforeIrreversibleChange, which
 * cleanup() clears after each test. Row counts tell which state of the data a file holds.
 */
#include "domain/ThemeCatalogue.h"
#include "backup/AutomaticCopies.h"
#include "backup/BackupService.h"
#include "backup/RestoreSwap.h"
#include "data/BeforeIrreversibleChange.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <memory>
#include <sys/stat.h>

namespace {

const ServerAccount account{QStringLiteral("SYSDBA"), {}};

// Attaching writes into the file, so "not replaced" is the same file: its inode.
ino_t inodeOf(const QString &path)
{
    // Gives 0 when the file cannot be examined, for example because it does not exist.
    struct stat status{};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Handed to createTheme as its source of ids, so the new theme gets the same id on every run.
QString fixedId()
{
    return QStringLiteral("2612161530");
}

// Opens a connection of its own and closes it before returning, because restoreInPlace refuses to
// work while anything is attached to the file.
int questionCount(const QString &path, const QString &table)
{
    Connection connection;
    connection.setDatabase(path);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    const int count = countRows(connection, table).value;
    connection.close();
    return count;
}

} // namespace

// Automatic copies and the restore of a copy in place of the database.
class BackupCopiesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, a failed one included. The hook set below captures that test's locals
    // by reference, so it must not outlive the test.
    void cleanup() { setBeforeIrreversibleChange({}); }

    void scheduleIsReadFromTheSettings_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<int>("everyDays");
        QTest::addColumn<int>("keep");
        QTest::newRow("none") << QByteArray() << 7 << 10;
        QTest::newRow("both") << QByteArray("[backup]\nevery_days=2\nkeep=4\n") << 2 << 4;
        // Text that is no number and a negative count each fall back to the same values as an
        // absent section, 7 days and 10 copies.
        QTest::newRow("unusable values keep the defaults") << QByteArray("[backup]\nevery_days=zero\nkeep=-3\n") << 7 << 10;
    }

    void scheduleIsReadFromTheSettings()
    {
        QFETCH(QByteArray, section);
        QFETCH(int, everyDays);
        QFETCH(int, keep);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("merovalix.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(section);
        file.close();
        const CopySchedule schedule = readCopySchedule(ini);
        QCOMPARE(schedule.everyDays, everyDays);
        QCOMPARE(schedule.keep, keep);
    }

    void copiesAreRotatedAtKeepAndFallDue()
    {
        TestDatabase db(3);
        // The second folder is offered for the user's own copies, but here the copies go beside
        // the database.
        const QString folder = automaticCopyFolder(db.path(), db.directory() + QStringLiteral("/user"));
        QCOMPARE(folder, db.directory() + QStringLiteral("/backups"));
        const CopySchedule schedule{7, 3};
        const QDateTime start(QDate(2026, 12, 1), QTime(9, 0));
        // With no copy in the folder yet, one is due at once, whatever the interval.
        QVERIFY(copyIsDue(folder, schedule, start));
        QStringList made;
        for (int day = 0; day < 5; ++day)
            made.append(makeAutomaticCopy(db.location(), account, folder, schedule, start.addDays(day)));
        // The time equals that of the fifth copy, so the name is already taken; the new file gets
        // the suffix _2 instead of replacing it.
        made.append(makeAutomaticCopy(db.location(), account, folder, schedule, start.addDays(4)));  // same second
        QCOMPARE(QFileInfo(made.first()).fileName(), QStringLiteral("TARVO_IB_2026-12-01_09-00-00.fbk"));
        QCOMPARE(QFileInfo(made.last()).fileName(), QStringLiteral("TARVO_IB_2026-12-05_09-00-00_2.fbk"));
        // Newest first and cut to the three allowed: the second copy of 5 December, the first one
        // of that day, and that of 4 December. The copies of the first three days are gone.
        QCOMPARE(automaticCopies(folder), (QStringList{made[5], made[4], made[3]}));
        // A file the program did not name is never removed.
        QFile other(QDir(folder).filePath(QStringLiteral("mine.fbk")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // One more copy sets off the rotation again, now with the foreign file lying in the
        // folder.
        makeAutomaticCopy(db.location(), account, folder, schedule, start.addDays(5));
        QVERIFY(other.exists());

        // The newest copy is from start + 5. Day 11 is six days later and not yet due, while day
        // 12 completes the seven.
        QVERIFY(!copyIsDue(folder, schedule, start.addDays(11)));
        QVERIFY(copyIsDue(folder, schedule, start.addDays(12)));
    }

    void copyIsMadeBeforeAThemeIsDeleted()
    {
        TestDatabase db;
        Dataset catalogue(db.connection());
        catalogue.setTableName(QStringLiteral("TARVO_T"));
        catalogue.setOrderBy(QStringLiteral("FAIL"));
        catalogue.open();
        // createTheme and deleteCurrentTheme report a failure as text, so an empty string means
        // success.
        QCOMPARE(createTheme(db.connection(), catalogue, QStringLiteral("THEME2"), QStringLiteral("Вторая тема"), &fixedId),
                 QString());
        TestDatabase::addQuestions(db.connection(), QStringLiteral("THEME2"), 4);
        const QString folder = db.directory() + QStringLiteral("/backups");
        QStringList reasons;
        // Runs in the middle of deleteCurrentTheme. The restored copy must still hold the four
        // questions, which proves that the hook is called before the rows are deleted.
        setBeforeIrreversibleChange([&](const QString &what) {
            reasons.append(what);
            makeAutomaticCopy(db.location(), account, folder, CopySchedule{});
        });
        // deleteCurrentTheme works on the current row of the dataset, so the row has to be found
        // first.
        QVERIFY(catalogue.locate(QStringLiteral("FAIL"), QStringLiteral("THEME2")));
        QCOMPARE(deleteCurrentTheme(db.connection(), catalogue, nullptr), QString());
        QCOMPARE(reasons, QStringList{QStringLiteral("перед удалением темы THEME2")});

        const QStringList copies = automaticCopies(folder);
        QCOMPARE(copies.size(), 1);
        const QString restored = db.directory() + QStringLiteral("/RESTORED.GDB");
        QCOMPARE(restoreBackup(copies.first(), restored, account), ServiceOutcome::Done);
        QCOMPARE(questionCount(restored, QStringLiteral("THEME2")), 4);
    }

    void restoreInPlaceReplacesAndKeepsThePrevious()
    {
        TestDatabase db(5);
        const QString backup = db.directory() + QStringLiteral("/five.fbk");
        QCOMPARE(backupDatabase(db.location(), account, backup), ServiceOutcome::Done);
        // Added after the backup, so the live file has seven questions and the backup five; every
        // later count tells the two apart.
        TestDatabase::addQuestions(db.connection(), QStringLiteral("MEROVALIX1"), 2);

        // Refused while another attachment (here the fixture's own) is open: nothing replaced.
        try {
            restoreInPlace(backup, db.location(), account);
            QFAIL("restored while attached");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("подключены другие рабочие места")), qPrintable(error.message()));
        }
        db.connection().close();
        QCOMPARE(questionCount(db.path(), QStringLiteral("MEROVALIX1")), 7);
        QVERIFY(!QFileInfo::exists(previousFileOf(db.path())));
        // Read after the refused restore, and compared again after the cut backup: the same inode
        // means that the file itself was never swapped for another.
        const ino_t live = inodeOf(db.path());

        // A backup cut short is refused before the live file is touched.
        const QString cut = db.directory() + QStringLiteral("/cut.fbk");
        QFile whole(backup), part(cut);
        QVERIFY(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::WriteOnly));
        part.write(whole.read(whole.size() / 2));
        part.close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, restoreInPlace(cut, db.location(), account));
        QCOMPARE(inodeOf(db.path()), live);
        QCOMPARE(questionCount(db.path(), QStringLiteral("MEROVALIX1")), 7);
        QVERIFY(!QFileInfo::exists(previousFileOf(db.path())));
        // The unfinished restore must not leave its working file beside the database either.
        QVERIFY(!QFileInfo::exists(db.path() + QStringLiteral(".restored")));

        try {
            // Caught here so that a failure shows the error's details as well as its message.
            QCOMPARE(restoreInPlace(backup, db.location(), account), ServiceOutcome::Done);
        } catch (const DatabaseError &error) {
            QFAIL(qPrintable(error.message() + u'\n' + error.details()));
        }
        QCOMPARE(questionCount(db.path(), QStringLiteral("MEROVALIX1")), 5);
        QCOMPARE(questionCount(previousFileOf(db.path()), QStringLiteral("MEROVALIX1")), 7);  // kept, and opens
        db.connection().open();
    }
};

QTEST_GUILESS_MAIN(BackupCopiesTest)
#include "test_backup_copies.moc"
