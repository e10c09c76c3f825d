/*
 * Runs backup, check and restore in place through a real Firebird server and skips everything when
 * none can be started. initTestCase starts the server and points TestDatabase at it, so databases
 * built afterwards are reached over the network address; cleanupTestCase undoes both. The tests
 * check that open attachments block a restore and are listed, and that a wrong password is
 * reported clearly and leaves no file.
 */
#include "backup/BackupService.h"
#include "backup/RestoreSwap.h"
#include "backup/Validation.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QTest>
#include <memory>

// Backups through a Firebird server this test starts on 127.0.0.1: the server's service manager does
// the work, and a restore in place waits for the attachments the server lists.
class BackupServerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FirebirdServer> m_server;
    const ServerAccount m_account{QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<FirebirdServer>();
        // A skip inside initTestCase makes Qt Test pass over all the tests of the class, so a
        // machine without a server does not count as a failure.
        if (!m_server->start())
            QSKIP(qPrintable(QStringLiteral("no Firebird server could be started: ") + m_server->failureReason()));
        TestDatabase::useServer(m_server->hostAndPort());
    }

    void cleanupTestCase()
    {
        // The address is held statically by TestDatabase, so it is cleared before the server goes
        // away.
        TestDatabase::useServer({});
        m_server.reset();
    }

    void backupRestoreAndCheckThroughTheServer()
    {
        TestDatabase db(5);
        const QString backup = db.directory() + QStringLiteral("/five.fbk");
        QCOMPARE(backupDatabase(db.location(), m_account, backup), ServiceOutcome::Done);
        QVERIFY(QFileInfo(backup).size() > 0);
        QVERIFY(checkDatabase(db.location(), m_account).healthy());
        TestDatabase::addQuestions(db.connection(), QStringLiteral("MEROVALIX1"), 2);

        // A second attachment beside the fixture's own: the "(2)" expected in the message is these
        // two, and the details list their user.
        const std::unique_ptr<Connection> seat = db.openConnection();
        try {
            restoreInPlace(backup, db.location(), m_account);
            QFAIL("restored while seats are attached");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("(2)")), qPrintable(error.message()));
            QVERIFY2(error.details().contains(QStringLiteral("SYSDBA (")), qPrintable(error.details()));
        }
        // Both attachments must be gone before the second attempt, which is otherwise the same
        // call.
        seat->close();
        db.connection().close();
        QVERIFY(!QFileInfo::exists(previousFileOf(db.path())));

        QCOMPARE(restoreInPlace(backup, db.location(), m_account), ServiceOutcome::Done);
        db.connection().open();
        // Five and not seven: the two questions added after the backup went with the replaced
        // file.
        QCOMPARE(countRows(db.connection(), QStringLiteral("MEROVALIX1")).value, 5);
        QVERIFY(QFileInfo::exists(previousFileOf(db.path())));
    }

    void wrongAccountIsToldInRussian()
    {
        TestDatabase db;
        try {
            backupDatabase(db.location(), {QStringLiteral("SYSDBA"), QStringLiteral("wrong")}, db.directory() + "/x.fbk");
            QFAIL("backed up with a wrong password");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("отклонил имя пользователя или пароль")), qPrintable(error.message()));
        }
        // The login is refused before a backup exists, so no empty file may be left behind.
        QVERIFY(!QFileInfo::exists(db.directory() + "/x.fbk"));
    }
};

QTEST_GUILESS_MAIN(BackupServerTest)
#include "test_backup_server.moc"
