// From the process start to the main window shown on the demo database, against a minimal Qt
// program that opens one window, attaches to the same database and runs one count. "Shown" is the
// moment the event loop is idle after the window's show: a zero timer posted after the show fires.
// The time to the process's end, which adds closing the windows and the database, is given as well
// (Qt closes every window, running its close handlers, before the event loop is left).
// Usage: bench_startup [RUNS]   (the demo database is made with merovalix-createdb beside it)
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "widgets/TerminationSignals.h"
#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "support/DemoDatabaseFile.h"
#include "support/Measures.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

qint64 monotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// In the measured process: tells the parent, on the one monotonic clock of the machine, that the
// main window is shown, and ends the program.
void reportShownAndQuit()
{
    std::printf("shown %lld\n", monotonicNanoseconds());
    std::fflush(stdout);
    QCoreApplication::quit();
}

// The program's own start-up on the demo database, ending once the main window is on screen.
int programStartUp(int &argc, char *argv[], const QString &directory)
{
    blockTerminationSignals();
    CommandLine commandLine;
    commandLine.database = directory + QStringLiteral("/TARVO_IB.GDB");
    return runProgram(argc, argv, commandLine, reportShownAndQuit);
}

int minimalStartUp(int argc, char *argv[], const QString &directory)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    const Settings settings = Settings::load(directory + u'/');
    Connection connection;
    setLocationAndAccount(connection, settings);
    connection.open();
    countRows(connection, QStringLiteral("MEROVALIX1"));
    window.show();
    QTimer::singleShot(0, &app, reportShownAndQuit);
    const int status = app.exec();
    connection.close();
    return status;
}

struct Run {
    double shownMs = 0;
    double endedMs = 0;
};

Run run(const QString &mode, const QString &directory)
{
    QProcess process;
    const qint64 start = monotonicNanoseconds();
    process.start(QCoreApplication::applicationFilePath(), {mode, directory});
    process.waitForFinished(60000);
    Run times;
    times.endedMs = (monotonicNanoseconds() - start) / 1e6;
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype at = output.indexOf("shown ");
    times.shownMs = at < 0 ? times.endedMs : (output.mid(at + 6).trimmed().toLongLong() - start) / 1e6;
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--program") == 0)
        return programStartUp(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--minimal") == 0)
        return minimalStartUp(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
    if (!makeDemoDatabase(database))
        return 1;
    // One warm-up each, so that both find the libraries in the page cache; then the two alternate, so
    // that a change of the machine's load falls on both alike.
    run(QStringLiteral("--minimal"), dir.path());
    run(QStringLiteral("--program"), dir.path());
    QList<double> minimalShown, programShown, shownRatios, minimalEnded, programEnded, endedRatios;
    for (int i = 0; i < runs; ++i) {
        const Run minimal = run(QStringLiteral("--minimal"), dir.path());
        const Run program = run(QStringLiteral("--program"), dir.path());
        minimalShown << minimal.shownMs;
        programShown << program.shownMs;
        shownRatios << program.shownMs / minimal.shownMs;
        minimalEnded << minimal.endedMs;
        programEnded << program.endedMs;
        endedRatios << program.endedMs / minimal.endedMs;
    }
    std::printf("to the window shown (medians of %d):\n", runs);
    std::printf("  minimal Qt program with one count: %.1f ms\n", median(minimalShown));
    std::printf("  program to its main window:        %.1f ms\n", median(programShown));
    std::printf("  ratio of the medians: %.2f, median of the pairs' ratios: %.2f (target at most 1.2)\n",
                median(programShown) / median(minimalShown), median(shownRatios));
    std::printf("to the process's end: minimal %.1f ms, program %.1f ms, ratio %.2f, median of the pairs' ratios %.2f\n",
                median(minimalEnded), median(programEnded), median(programEnded) / median(minimalEnded),
                median(endedRatios));
    return 0;
}
