// Where the embedded engine keeps its lock files: a user who may not use the server package's
// shared folder gets one of their own, and can then create and open databases.
#include "data/EngineLockFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

class EngineLockFolderTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("FIREBIRD_LOCK"); }

    void engineChoiceStands_data()
    {
        QTest::addColumn<QString>("variable");  // FIREBIRD_LOCK before; empty: unset
        QTest::addColumn<bool>("sharedExists");
        QTest::newRow("variable set, folder missing") << "/tmp/elsewhere" << false;
        QTest::newRow("variable set, folder there") << "/tmp/elsewhere" << true;
        QTest::newRow("no shared folder yet: the engine makes it") << "" << false;
        QTest::newRow("shared folder usable") << "" << true;
    }

    void engineChoiceStands()
    {
        QFETCH(QString, variable);
        QFETCH(bool, sharedExists);
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("firebird"));
        if (sharedExists)
            QVERIFY(QDir().mkpath(shared));
        if (!variable.isEmpty())
            qputenv("FIREBIRD_LOCK", variable.toUtf8());
        QCOMPARE(chooseEngineLockFolder(shared), QString());
        QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), variable);
    }

    // The real case: an ordinary user, a shared folder of the server's group, a new database.
    void userOutsideTheServersGroupCreatesADatabase()
    {
        const QFileInfo shared(QStringLiteral("/tmp/firebird"));
        if (geteuid() != 0 || !shared.exists() || (shared.permissions() & QFile::WriteOther))
            QSKIP("needs root to act as another user, and a shared lock folder closed to others");
        const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
        if (runuser.isEmpty())
            QSKIP("runuser is missing");
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lockfolderXXXXXX"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::WriteOther | QFile::ExeOther);
        const QString database = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("FIREBIRD_LOCK"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("MEROVALIX_EDITING_PASSWORD"), QStringLiteral("rza"));
        environment.insert(QStringLiteral("TMPDIR"), dir.path());
        tool.setProcessEnvironment(environment);
        tool.start(runuser, {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                             binaryDirectory() + QStringLiteral("/merovalix-createdb"), database});
        QVERIFY(tool.waitForFinished(180000));
        const QString output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        QVERIFY2(tool.exitCode() == 0, qPrintable(output));
        QVERIFY(QFile::exists(database));
    }
};

QTEST_MAIN(EngineLockFolderTest)
#include "test_engine_lock_folder.moc"
