// From the process start to the main window shown on the demo database, against a minimal Qt
// program that opens one window, attaches to the same database and runs one count.
// Usage: bench_startup [RUNS]   (the demo database is made with merovalix-createdb beside it)
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "app/TerminationSignals.h"
#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "support/DemoDatabaseFile.h"
#include "support/Measures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// The program's own start-up on the demo database, ending once the main window is on screen.
int programStartUp(int &argc, char *argv[], const QString &directory)
{
    blockTerminationSignals();
    CommandLine commandLine;
    commandLine.database = directory + QStringLiteral("/TARVO_IB.GDB");
    return runProgram(argc, argv, commandLine, AfterStartUp::Quit);
}

int minimalStartUp(int argc, char *argv[], const QString &directory)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    const Settings settings = Settings::load(directory + u'/');
    Connection connection;
    connection.setDatabase(settings.databaseLocation);
    connection.setAccount(settings.user, settings.password);
    connection.open();
    countRows(connection, QStringLiteral("MEROVALIX1"));
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    const int status = app.exec();
    connection.close();
    return status;
}

double runMs(const QString &mode, const QString &directory)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {mode, directory});
    process.waitForFinished(60000);
    return timer.nsecsElapsed() / 1e6;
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
    runMs(QStringLiteral("--minimal"), dir.path());
    runMs(QStringLiteral("--program"), dir.path());
    QList<double> minimalTimes, programTimes, ratios;
    for (int i = 0; i < runs; ++i) {
        minimalTimes << runMs(QStringLiteral("--minimal"), dir.path());
        programTimes << runMs(QStringLiteral("--program"), dir.path());
        ratios << programTimes.last() / minimalTimes.last();
    }
    const double minimal = median(minimalTimes);
    const double program = median(programTimes);
    std::printf("minimal Qt program with one count: %.1f ms (median of %d)\n", minimal, runs);
    std::printf("program to its main window:        %.1f ms (median of %d)\n", program, runs);
    std::printf("ratio of the medians: %.2f, median of the pairs' ratios: %.2f (target at most 1.2)\n",
                program / minimal, median(ratios));
    return 0;
}
