// The program's command line: the options, an unknown one, --database naming a missing file, the
// version, and starting without a display.
#include "app/CommandLine.h"
#include "app/DataStartup.h"
#include "app/UTarvo_IB.h"
#include "app/Zastav.h"
#include "data/ProgramState.h"
#include "support/MainWindowControls.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Checks command-line handling at three levels: the parser called directly, the built programs run
// as child processes, and the main window constructed in this process. Qt Test calls each _data
// slot first and then runs the slot of the same name once per row, so column names and types must
// match the QFETCH lines. The child-process tests find the executables through binaryDirectory()
// and compare exit status and printed text. The expected version comes from the environment
// variable MEROVALIX_PROJECT_VERSION, and the window test puts its database path into the shared
// program state, which it clears at the end.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("problem");
        // The action column is declared as int, so the enum values are cast here and parse() casts
        // the parsed action the same way before comparing.
        const int run = int(CommandLine::Action::Run), help = int(CommandLine::Action::Help),
                  version = int(CommandLine::Action::Version), refuse = int(CommandLine::Action::Refuse);
        QTest::newRow("nothing") << QStringList{} << run << "" << "";
        QTest::newRow("--help") << QStringList{"--help"} << help << "" << "";
        // Help wins even when it comes last, yet the database read before it is still kept: the
        // action is Help and the database is x.gdb.
        QTest::newRow("-h after others") << QStringList{"--database", "x.gdb", "-h"} << help << "x.gdb" << "";
        QTest::newRow("--version") << QStringList{"--version"} << version << "" << "";
        QTest::newRow("--database PATH") << QStringList{"--database", "/srv/Учебная.gdb"} << run << "/srv/Учебная.gdb" << "";
        QTest::newRow("--database=host:path") << QStringList{"--database=host:/srv/T.GDB"} << run << "host:/srv/T.GDB" << "";
        QTest::newRow("--database without value") << QStringList{"--database"} << refuse << ""
                                                  << "после --database нужен путь к базе данных";
        // An equals sign with nothing after it is refused with the same message as a missing
        // value, not taken as an empty path.
        QTest::newRow("--database= empty") << QStringList{"--database="} << refuse << ""
                                           << "после --database нужен путь к базе данных";
        // Only the first problem is reported: the misspelt option is named, and the x after it is
        // not called a stray argument.
        QTest::newRow("unknown option") << QStringList{"--databse", "x"} << refuse << "" << "неизвестный параметр «--databse»";
        QTest::newRow("stray argument") << QStringList{"x.gdb"} << refuse << "" << "лишний аргумент «x.gdb»";
        // The value after -platform is skipped along with it, so offscreen is not a stray
        // argument. The joined form --style=x is refused and quoted whole, while the next row
        // accepts --style and Fusion as two arguments.
        QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "--style=x", "-reverse"}
                                               << refuse << "" << "неизвестный параметр «--style=x»";
        QTest::newRow("Qt's own options with values") << QStringList{"-platform", "offscreen", "--style", "Fusion", "-reverse"}
                                                      << run << "" << "";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, database);
        QFETCH(QString, problem);
        // The rows hold only what the user types. The parser expects the program name in first
        // place, as in argv, and would otherwise lose the first real argument.
        arguments.prepend(QStringLiteral("merovalix"));
        const CommandLine line = CommandLine::parse(arguments);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.database, database);
        QCOMPARE(line.problem, problem);
    }

    // The program itself: what it prints and its exit status. No display is needed for these.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Использование: merovalix [ПАРАМЕТРЫ]" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << "версия " + qEnvironmentVariable("MEROVALIX_PROJECT_VERSION") << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "merovalix: неизвестный параметр «--bogus»\nСправка: merovalix --help";
        QTest::newRow("--database without value") << QStringList{"--database"} << 2 << ""
                                                  << "после --database нужен путь к базе данных";
    }
    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Qt cannot load a platform plugin of this name, so a row passes only if the program
        // answers and exits before it needs a graphical application.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform"));
        process.setProcessEnvironment(environment);
        process.start(binaryDirectory() + QStringLiteral("/merovalix"), arguments);
        // False here means the program did not start or was still running after 20 seconds. The
        // exit code is meaningful only after a normal exit, so the exit status is compared first.
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        const QString complaint = QString::fromUtf8(process.readAllStandardError());
        // An empty expectation demands a silent stream, and any other text need only occur
        // somewhere in it. For --bogus, standard output must be empty and standard error must
        // contain both expected lines.
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.contains(out), qPrintable(printed));
        QVERIFY2(err.isEmpty() ? complaint.isEmpty() : complaint.contains(err), qPrintable(complaint));
    }

    // A missing file named on the command line is reported in Russian, naming the file and the
    // command line; the window tells start-up that it has no database, and nothing is created.
    void missingDatabaseIsNamed_data()
    {
        QTest::addColumn<QString>("path");  // "@" stands for a temporary folder
        QTest::addColumn<QString>("message");
        // The two rows differ in what is absent. Here the temporary folder exists and only the
        // file is missing; in the next row the folder is missing too, and the message must name
        // that folder as well.
        QTest::newRow("missing file") << "@/нет такой.gdb"
                                      << "Файл базы данных «@/нет такой.gdb» не найден. Он указан в командной строке (--database).";
        QTest::newRow("missing folder") << "@/нет/x.gdb"
                                        << "Папки «@/нет» нет, поэтому файл базы данных «@/нет/x.gdb» открыть нельзя. "
                                           "Он указан в командной строке (--database).";
    }
    void missingDatabaseIsNamed()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // QFETCH made local copies, so both can be edited. With a temporary folder /tmp/abc, the
        // first path becomes /tmp/abc/нет такой.gdb, and the message changes to match.
        path.replace(u'@', dir.path());
        message.replace(u'@', dir.path());
        QVERIFY(settleDataLocation(path, nullptr));
        // Must exist before the window, because the message box appears while the window is being
        // set up and would otherwise wait for a user.
        MessageBoxAnswerer answerer;
        {
            TFTarvoIB window;
            const TFTarvoIBForm ui = formOf(window);
            // Comparing the whole list also proves that exactly one box was shown, with no second
            // complaint after it.
            QCOMPARE(answerer.texts(), QStringList{message});
            QVERIFY(!window.databaseOpened());
            QCOMPARE(ui.themeList->count(), 0);
        }
        // Checked after the window is destroyed, so a file created while it was closing would be
        // noticed too.
        QVERIFY(!QFileInfo::exists(path));
        // The program state outlives this test, so the location is cleared to keep the temporary
        // path from reaching later rows and tests.
        programState().dataLocation = {};
    }

    // Every program prints the version CMake was given; the splash and the About box show the same.
    void versionsAgree_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("merovalix") << "merovalix";
        QTest::newRow("merovalix-createdb") << "merovalix-createdb";
        QTest::newRow("merovalix-bank") << "merovalix-bank";
    }
    void versionsAgree()
    {
        QFETCH(QString, program);
        const QString version = qEnvironmentVariable("MEROVALIX_PROJECT_VERSION");
        // With an empty version the checks below would compare against the bare word "версия " and
        // prove little, so the test stops here.
        QVERIFY(!version.isEmpty());
        QProcess process;
        process.start(binaryDirectory() + u'/' + program, {QStringLiteral("--version")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        // The space after the name matters: without it, output from merovalix-bank would also pass
        // as merovalix. Trimming drops the final newline so that the version must be the last
        // thing printed.
        QVERIFY2(printed.startsWith(program + u' ') && printed.trimmed().endsWith(QStringLiteral("версия ") + version),
                 qPrintable(printed));
        TFZastav splash;
        QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("Версия ") + version);
    }

    // Without a display Qt would abort; the program says why in Russian and ends with status 1.
    void noDisplay()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Forcing xcb overrides an inherited setting such as offscreen, which would let the
        // program start without a display. Both display variables are removed for the same reason.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.start(binaryDirectory() + QStringLiteral("/merovalix"), {});
        QVERIFY(process.waitForFinished(20000));
        // An abort inside Qt would be reported as a crash, so this separates the program's own
        // orderly exit from one. Status 1 also differs from the 2 used for bad arguments.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString complaint = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(complaint.contains(QStringLiteral("merovalix: нет графического дисплея")), qPrintable(complaint));
    }
};

// Supplies main() with an application object, which must exist before the window and the splash
// can be constructed in this process.
QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
