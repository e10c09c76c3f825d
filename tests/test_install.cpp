// The installed program: files where the desktop expects them, accepted by the desktop's own
// validators, and the installed binary starting offscreen on a database given by --database.
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

// Result of a finished command. The status is -1 unless the process ended normally, so a check for
// 0 also fails on a crash, a timeout or a program that could not be started.
struct Run {
    int status = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    // Validators may complain on either channel; merging them puts the whole complaint into the
    // failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With no environment passed, the child inherits that of the test.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The wait gives up after five minutes. It also returns false when the program did not start,
    // so a missing validator ends here too.
    if (!process.waitForFinished(300000))
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

QString fileText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, and the checks for its contents then fail.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The files the process holds open: the embedded engine keeps its database open while attached.
QStringList openFiles(qint64 pid)
{
    QStringList files;
    // Entries of this Linux folder are links named by descriptor number. Some point to pipes or
    // sockets, which the System filter lets through.
    QDirIterator descriptors(QStringLiteral("/proc/%1/fd").arg(pid), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (descriptors.hasNext())
        files << QFileInfo(descriptors.next()).symLinkTarget();
    return files;
}

// Base name shared by the desktop entry and the metainfo file, and the identifier by which the
// metainfo refers to the entry.
const QString AppId = QStringLiteral("org.merovalix.Merovalix");

} // namespace

// Installs the built program once into a temporary root and lets the tests look at or run what
// landed there.
class InstallTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before the other tests. DESTDIR is put in front of the prefix, so files meant for /usr
    // land in usr below the temporary root while the program is still installed as for /usr.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), m_root.path());
        const Run install = run(QStringLiteral("cmake"), {"--install", binaryDirectory(), "--prefix", "/usr"}, environment);
        QVERIFY2(install.status == 0, qPrintable(install.output));
        m_usr = QDir(m_root.filePath(QStringLiteral("usr")));
    }

    void filesWhereTheDesktopExpects_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << "bin/merovalix";
        QTest::newRow("creation tool") << "bin/merovalix-createdb";
        QTest::newRow("desktop entry") << "share/applications/" + AppId + ".desktop";
        QTest::newRow("metainfo") << "share/metainfo/" + AppId + ".metainfo.xml";
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/merovalix.svg";
        // The size goes into the path twice: 48 gives the folder 48x48.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(size)))
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/merovalix.png").arg(size);
    }
    void filesWhereTheDesktopExpects()
    {
        QFETCH(QString, path);
        const QFileInfo file(m_usr.filePath(path));
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
        if (path.startsWith(u"bin/"))
            QVERIFY(file.isExecutable());
        if (path.endsWith(u".png")) {
            // For share/icons/hicolor/48x48/apps/merovalix.png the fourth path section is 48x48,
            // and the part before the x gives 48. The picture must really have the size its folder
            // promises.
            const int size = path.section(u'/', 3, 3).section(u'x', 0, 0).toInt();
            QCOMPARE(QImage(file.filePath()).size(), QSize(size, size));
        }
    }

    void onlyProgramsInBin()
    {
        const QStringList installed = QDir(m_usr.filePath(QStringLiteral("bin"))).entryList(QDir::Files);
        QVERIFY(!installed.isEmpty());
        for (const QString &name : installed)
            QVERIFY2(name.startsWith(u"merovalix"), qPrintable(name));
    }

    void desktopEntry()
    {
        const QString path = m_usr.filePath(QStringLiteral("share/applications/") + AppId + QStringLiteral(".desktop"));
        const Run validate = run(QStringLiteral("desktop-file-validate"), {path});
        // The output must be empty as well, so a mere warning with exit status 0 fails the test.
        QVERIFY2(validate.status == 0 && validate.output.trimmed().isEmpty(), qPrintable(validate.output));
        // Splitting into lines makes the checks below demand whole lines; a longer value that
        // contains the expected one does not pass.
        const QStringList lines = fileText(path).split(u'\n');
        QVERIFY(lines.contains(QStringLiteral("Name=Обучающая программа по РЗА")));
        QVERIFY(lines.contains(QStringLiteral("Comment=Обучение, тестирование персонала и фазировка реле защиты")));
        QVERIFY(lines.contains(QStringLiteral("Exec=merovalix")));
        QVERIFY(lines.contains(QStringLiteral("Icon=merovalix")));
        QVERIFY(lines.contains(QStringLiteral("Categories=Education;Engineering;")));
    }

    void metainfo()
    {
        const QString path = m_usr.filePath(QStringLiteral("share/metainfo/") + AppId + QStringLiteral(".metainfo.xml"));
        // Without network access the result does not depend on whether outside addresses answer;
        // strict mode lets lesser findings fail too.
        const Run validate = run(QStringLiteral("appstreamcli"), {"validate", "--no-net", "--strict", path});
        QVERIFY2(validate.status == 0, qPrintable(validate.output));
        QVERIFY(fileText(path).contains(QStringLiteral("<launchable type=\"desktop-id\">") + AppId + QStringLiteral(".desktop")));
        // The release is the project's version, as --version and the splash show it.
        QVERIFY2(fileText(path).contains(QStringLiteral("<release version=\"%1\" date=\"")
                                             .arg(qEnvironmentVariable("MEROVALIX_PROJECT_VERSION"))),
                 qPrintable(fileText(path)));
    }

    // A prefix the user may write into (as root may write into /usr/bin): the installed tool still
    // puts a database made without a path into the user's data folder, and nothing beside itself.
    void installedToolWritesIntoTheUsersFolder()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        // Both variables would take precedence over the folders below HOME, and the tool would
        // then write outside the temporary home.
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("MEROVALIX_EDITING_PASSWORD"), QStringLiteral("рза"));
        const Run create = run(m_usr.filePath(QStringLiteral("bin/merovalix-createdb")), {}, environment);
        QVERIFY2(create.status == 0, qPrintable(create.output));
        const QString database = home.filePath(QStringLiteral(".local/share/merovalix/TARVO_IB.GDB"));
        QVERIFY2(QFileInfo(database).size() > 0, qPrintable(create.output));
        QVERIFY2(create.output.contains(database), qPrintable(create.output));
        const QStringList beside = QDir(m_usr.filePath(QStringLiteral("bin"))).entryList(QDir::Files);
        // The database or a settings file beside the tool could start with the program's name as
        // well, so the endings are checked too.
        for (const QString &name : beside)
            QVERIFY2(name.startsWith(u"merovalix") && !name.endsWith(u".GDB") && !name.endsWith(u".ini"), qPrintable(name));
    }

    // Started offscreen with a fresh home, the installed program attaches to the database it was
    // given, creates nothing in the user's folders, and ends the orderly way on SIGTERM.
    void installedProgramStarts()
    {
        TestDatabase db(3);
        // The embedded engine lets one process at a time have the file, so the test lets go of it
        // before the program starts.
        db.connection().close();
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        // The offscreen platform plugin lets the program open its windows without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        // The program's messages go straight into the test's own output.
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(m_usr.filePath(QStringLiteral("bin/merovalix")), {QStringLiteral("--database"), db.path()});
        QVERIFY(program.waitForStarted());
        // Polls for up to a minute until the database is among the open files. This has to come
        // before the signal, which would otherwise end a program that is still starting.
        QTRY_VERIFY2_WITH_TIMEOUT(openFiles(program.processId()).contains(db.path()),
                                  qPrintable(openFiles(program.processId()).join(u' ')), 60000);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);
        // Hidden entries are listed because .local and .config, where data and settings would go,
        // begin with a dot.
        QCOMPARE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }

private:
    // Lives as long as the test object; its removal takes the installed files with it.
    QTemporaryDir m_root;
    // The usr folder below the temporary root, set by initTestCase once the installation has
    // succeeded.
    QDir m_usr;
};

QTEST_MAIN(InstallTest)
#include "test_install.moc"
