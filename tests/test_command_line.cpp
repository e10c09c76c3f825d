// The program's command line: the options, an unknown one, and --database naming a missing file.
#include "app/CommandLine.h"
#include "app/DataStartup.h"
#include "app/UTarvo_IB.h"
#include "data/ProgramState.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("problem");
        const int run = int(CommandLine::Action::Run), help = int(CommandLine::Action::Help),
                  version = int(CommandLine::Action::Version), refuse = int(CommandLine::Action::Refuse);
        QTest::newRow("nothing") << QStringList{} << run << "" << "";
        QTest::newRow("--help") << QStringList{"--help"} << help << "" << "";
        QTest::newRow("-h after others") << QStringList{"--database", "x.gdb", "-h"} << help << "x.gdb" << "";
        QTest::newRow("--version") << QStringList{"--version"} << version << "" << "";
        QTest::newRow("--database PATH") << QStringList{"--database", "/srv/Учебная.gdb"} << run << "/srv/Учебная.gdb" << "";
        QTest::newRow("--database=host:path") << QStringList{"--database=host:/srv/T.GDB"} << run << "host:/srv/T.GDB" << "";
        QTest::newRow("--database without value") << QStringList{"--database"} << refuse << ""
                                                  << "после --database нужен путь к базе данных";
        QTest::newRow("--database= empty") << QStringList{"--database="} << refuse << ""
                                           << "после --database нужен путь к базе данных";
        QTest::newRow("unknown option") << QStringList{"--databse", "x"} << refuse << "" << "неизвестный параметр «--databse»";
        QTest::newRow("stray argument") << QStringList{"x.gdb"} << refuse << "" << "лишний аргумент «x.gdb»";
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
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "версия 4.0" << "";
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
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform"));
        process.setProcessEnvironment(environment);
        process.start(binaryDirectory() + QStringLiteral("/merovalix"), arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        const QString complaint = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.contains(out), qPrintable(printed));
        QVERIFY2(err.isEmpty() ? complaint.isEmpty() : complaint.contains(err), qPrintable(complaint));
    }

    // A missing file named on the command line is reported in Russian, and the main window still opens.
    void missingDatabaseOpensTheMainWindow()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("нет такой.gdb"));
        QVERIFY(settleDataLocation(missing, nullptr));
        MessageBoxAnswerer answerer;
        {
            TFTarvoIB window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(answerer.texts().size(), 1);
            QVERIFY2(answerer.texts().first().contains(QStringLiteral("Файл базы данных не найден")), qPrintable(answerer.texts().first()));
            QCOMPARE(window.themeList->count(), 0);
        }
        QVERIFY(!QFileInfo::exists(missing));
        programState().dataLocation = {};
    }
};

QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
