// The Debian package as a packager would check it: lintian finds nothing, the documents and the
// manual pages of every program are there, and the programs carry the distribution's hardening.
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one outside program. A status of -1 stands for a run with no usable exit code, so a
// check for 0 fails in that case too.
struct Run {
    int status = -1;
    QString output;
};

// Runs a program to its end and returns its exit code with what it printed. Error output is merged
// into the normal output, so a failing check can show both and a search in the text covers both.
// An empty folder leaves the working directory as it is.
Run run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // False comes back after ten minutes (600000 ms), but also when the program could not be
    // started, so a tool that is not installed ends here as well.
    if (!process.waitForFinished(600000))
        return {-1, program + QStringLiteral(" did not finish")};
    // Qt gives exitCode() a meaning only after a normal exit; a crash is therefore turned into -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

} // namespace

class PackageTest : public QObject {
    Q_OBJECT
private slots:
    // The package of this build, made apart from the build's own folder.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const Run cpack = run(QStringLiteral("cpack"), {"-G", "DEB", "-B", m_dir.path(), "--config",
                                                        binaryDirectory() + QStringLiteral("/CPackConfig.cmake")});
        QVERIFY2(cpack.status == 0, qPrintable(cpack.output));
        // Exactly one match is required before first() is taken from the list; a failed check
        // leaves the function at once.
        const QStringList packages = QDir(m_dir.path()).entryList({QStringLiteral("merovalix_*.deb")});
        QCOMPARE(packages.size(), 1);
        m_package = m_dir.filePath(packages.first());
        m_root = m_dir.filePath(QStringLiteral("root"));
        // With -x the files are just unpacked: nothing is installed and no maintainer script runs,
        // so the tree under root can be inspected without special rights.
        const Run extract = run(QStringLiteral("dpkg-deb"), {"-x", m_package, m_root});
        QVERIFY2(extract.status == 0, qPrintable(extract.output));
        m_programs = QDir(m_root + QStringLiteral("/usr/bin")).entryList(QDir::Files);
        // The loops over m_programs would pass without checking anything if the list were empty,
        // so the main program has to be in it.
        QVERIFY(m_programs.contains(QStringLiteral("merovalix")));
    }

    void lintianFindsNothing()
    {
        const Run lintian = run(QStringLiteral("lintian"), {"--fail-on", "error,warning", m_package});
        QVERIFY2(lintian.status == 0, qPrintable(lintian.output));
        // Looks at the tags themselves, apart from the exit code. The multiline option lets ^
        // match at the start of each output line, not just at the first.
        QVERIFY2(!lintian.output.contains(QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)),
                 qPrintable(lintian.output));
    }

    void control_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pattern");
        // The anchors make the whole value count. If the variable is not set, the pattern becomes
        // ^$ and a package with a version fails.
        QTest::newRow("version, the project's") << "Version" << '^' + qEnvironmentVariable("MEROVALIX_PROJECT_VERSION") + '$';
        QTest::newRow("a maintainer at a real mail host") << "Maintainer" << "^[^<]+ <[^@]+@[a-z0-9-]+(\\.[a-z0-9-]+)+>$";
        // Further description lines begin with a space in the control data, so the pattern asks
        // for a second line with at least 20 characters after that space.
        QTest::newRow("an extended description") << "Description" << "\\n .{20,}";
        QTest::newRow("the engine, which brings ib_util") << "Depends" << "firebird3\\.0-server-core";
    }
    void control()
    {
        QFETCH(QString, field);
        QFETCH(QString, pattern);
        // Asked for a single field, dpkg-deb prints its value without the name, which is why the
        // patterns can be anchored at the value's start.
        const Run value = run(QStringLiteral("dpkg-deb"), {"-f", m_package, field});
        QCOMPARE(value.status, 0);
        QVERIFY2(value.output.trimmed().contains(QRegularExpression(pattern)), qPrintable(value.output));
        QVERIFY2(!value.output.contains(QStringLiteral("libib-util")), qPrintable(value.output));
    }

    void documents_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *document : {"copyright", "changelog.gz", "README.md", "help/100.html", "help/index.html"})
            QTest::newRow(document) << QStringLiteral("usr/share/doc/merovalix/") + QLatin1String(document);
    }
    void documents()
    {
        QFETCH(QString, path);
        // The size of a missing file is 0 in Qt, so one check catches both an absent and an empty
        // document.
        QVERIFY2(QFileInfo(QDir(m_root).filePath(path)).size() > 0, qPrintable(path));
    }

    // Every program has its manual page in Russian and in English, and man reads them without a warning.
    void manualPages()
    {
        for (const QString &program : std::as_const(m_programs)) {
            for (const QString &folder : {QStringLiteral("usr/share/man/ru/man1/"), QStringLiteral("usr/share/man/man1/")}) {
                const QString page = QDir(m_root).filePath(folder + program + QStringLiteral(".1.gz"));
                QVERIFY2(QFileInfo::exists(page), qPrintable(page));
                QProcess man;
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                // A fixed width and locale keep the formatting, and with it the warnings,
                // independent of the terminal and the user's settings.
                environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
                environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
                man.setProcessEnvironment(environment);
                man.start(QStringLiteral("man"), {"--warnings", "-E", "UTF-8", "-l", page});
                QVERIFY(man.waitForFinished(60000));
                const QString text = QString::fromUtf8(man.readAllStandardOutput());
                // The channels stay separate here, unlike in run(): warnings arrive on the error
                // channel, which must be empty, while the rendered page is on the other.
                QVERIFY2(man.readAllStandardError().isEmpty(), qPrintable(page));
                QVERIFY2(text.contains(program), qPrintable(text));
            }
        }
    }

    // Relocations read-only and bound at start, and the fortified variants of the C library's functions.
    void programsAreHardened()
    {
        for (const QString &program : std::as_const(m_programs)) {
            const QString path = m_root + QStringLiteral("/usr/bin/") + program;
            // The status needs no check of its own: if readelf fails, the expected word is absent
            // from the output and the next line fails.
            const Run dynamic = run(QStringLiteral("readelf"), {"-d", "-W", path});
            // Without binding at start, part of the offset table has to stay writable for lazy
            // binding, so this belongs together with the GNU_RELRO check below.
            QVERIFY2(dynamic.output.contains(QStringLiteral("BIND_NOW")), qPrintable(program));
            const Run headers = run(QStringLiteral("readelf"), {"-l", "-W", path});
            QVERIFY2(headers.output.contains(QStringLiteral("GNU_RELRO")), qPrintable(program));
            const Run symbols = run(QStringLiteral("readelf"), {"--dyn-syms", "-W", path});
            // Matches imported names such as __memcpy_chk@GLIBC; one of them is enough for a
            // program to pass.
            QVERIFY2(symbols.output.contains(QRegularExpression(QStringLiteral("__\\w+_chk@"))), qPrintable(program));
        }
    }

private:
    // Deletes the folder when the test object goes, so the package and the unpacked tree stay
    // available to all the tests.
    QTemporaryDir m_dir;
    QString m_package;
    QString m_root;
    QStringList m_programs;
};

QTEST_MAIN(PackageTest)
#include "test_package.moc"
