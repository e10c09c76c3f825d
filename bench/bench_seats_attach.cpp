// Thirty classroom seats at once on a loopback Firebird server set up as merovalix-classroom does
// (the demo bank, the seat account from the seat settings file):
// - attaching: each seat a process of its own, started and loaded first, then all released at one
//   moment; the time of a bare Connection::open(), and of what a seat does at start-up (the main
//   database attached with its two views, the idle connection attached and the journal checked);
// - recording: 30 attachments recording tests of one theme at once (writeTestResult through the
//   recording procedure), the time from a test's first try until it is recorded.
// Target: every seat attached within 2 s.
//
//   bench_seats_attach [ROUNDS] [--minute]
//     ROUNDS: how many times the 30 seats attach (default 3);
//     --minute: the seats record for a minute instead of 10 s, and every test is then checked to be in
//     the journal exactly once and the question counters to equal a counting afresh.

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/MainDatabase.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "journal/ResultRecorder.h"
#include "support/ClassroomSeats.h"
#include "support/JournalResults.h"
#include "support/Measures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int Seats = 30;

// In a seat's process: loaded and ready, it waits for the word to go, then attaches as `mode` says
// and prints the milliseconds it took.
int seatProcess(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const Settings settings = Settings::load(QString::fromLocal8Bit(argv[3]) + u'/');
    std::puts("ready");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    try {
        QElapsedTimer clock;
        clock.start();
        if (mode == QLatin1String("bare")) {
            Connection connection;
            setLocationAndAccount(connection, settings);
            connection.open();
            std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
        } else {
            // The total first, then its steps.
            QList<double> steps;
            qint64 last = 0;
            auto step = [&] {
                const qint64 now = clock.nsecsElapsed();
                steps << (now - last) / 1e6;
                last = now;
            };
            MainDatabase database;
            database.attach(settings);
            step();
            database.openViews(QStringLiteral("MEROVALIX1"));
            step();
            Connection keeper;
            setLocationAndAccount(keeper, settings);
            keeper.open();
            step();
            ResultRecorder(keeper).prepare();
            step();
            std::printf("%.3f", clock.nsecsElapsed() / 1e6);
            for (const double milliseconds : std::as_const(steps))
                std::printf(" %.3f", milliseconds);
            std::printf("\n");
        }
    } catch (const DatabaseError &error) {
        std::printf("failed %s %s\n", qPrintable(error.message()), qPrintable(error.details()));
        return 1;
    }
    std::fflush(stdout);
    return 0;
}

const QStringList startUpSteps = {QStringLiteral("database attached"), QStringLiteral("its two views opened"),
                                  QStringLiteral("idle connection attached"), QStringLiteral("journal checked")};

// The times of each step of the seats' start-ups, by step.
QList<QList<double>> stepTimes;

// One round: every seat's process started and ready before any is told to go.
QList<double> attachAtOnce(const Classroom &classroom, const QString &mode, int count)
{
    std::vector<std::unique_ptr<QProcess>> seats;
    for (int i = 0; i < count; ++i) {
        auto seat = std::make_unique<QProcess>();
        seat->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--seat"), mode, classroom.seatFolder()});
        seats.push_back(std::move(seat));
    }
    for (auto &seat : seats) {
        while (!seat->canReadLine() && seat->waitForReadyRead(30000)) {
        }
        if (seat->readLine().trimmed() != "ready")
            throw DatabaseError(QStringLiteral("a seat's process did not start"));
    }
    for (auto &seat : seats)
        seat->write("go\n");
    for (auto &seat : seats)
        seat->waitForBytesWritten();
    QList<double> times;
    for (auto &seat : seats) {
        seat->waitForFinished(120000);
        const QList<QByteArray> fields = seat->readAll().trimmed().split(' ');
        const QByteArray line = fields.join(' ');
        bool number = false;
        const double milliseconds = fields.constFirst().toDouble(&number);
        stepTimes.resize(std::max(stepTimes.size(), fields.size() - 1));
        for (qsizetype i = 1; i < fields.size(); ++i)
            stepTimes[i - 1] << fields.at(i).toDouble();
        if (!number)
            throw DatabaseError(QStringLiteral("a seat could not attach: ") + QString::fromLocal8Bit(line),
                                QString::fromLocal8Bit(seat->readAllStandardError()));
        times << milliseconds;
    }
    return times;
}

void report(const char *what, const QList<double> &times, const char *unit = "seats")
{
    std::printf("  %-50s median %7.1f ms, p99 %7.1f ms, max %7.1f ms (%lld %s)\n", what, median(times),
                percentile(times, 0.99), percentile(times, 1.0), qlonglong(times.size()), unit);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--seat") == 0)
        return seatProcess(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int rounds = 3;
    bool minute = false;
    for (const QString &argument : app.arguments().mid(1)) {
        if (argument == QLatin1String("--minute"))
            minute = true;
        else
            rounds = std::max(1, argument.toInt());
    }
    Classroom classroom;
    std::fprintf(stderr, "setting up a classroom on a loopback server ...\n");
    if (!classroom.start()) {
        std::fprintf(stderr, "bench_seats_attach: %s\n", qPrintable(classroom.failureReason()));
        return 1;
    }
    try {
        // One seat at a time first, for comparison: what contention adds.
        QList<double> bareAlone, startUpAlone;
        for (int round = 0; round < 5; ++round) {
            bareAlone << attachAtOnce(classroom, QStringLiteral("bare"), 1);
            startUpAlone << attachAtOnce(classroom, QStringLiteral("startup"), 1);
        }
        std::printf("\none seat alone, loopback server, 5 times (from the release of a loaded process)\n");
        report("Connection::open()", bareAlone);
        report("seat start-up (views, idle, journal)", startUpAlone);

        stepTimes.clear();
        std::printf("\n%d seats at once, %d rounds (target: each seat within 2000 ms)\n", Seats, rounds);
        QList<double> bare, startUp, firstBare, firstStartUp;
        for (int round = 0; round < rounds; ++round) {
            const QList<double> bareRound = attachAtOnce(classroom, QStringLiteral("bare"), Seats);
            const QList<double> startUpRound = attachAtOnce(classroom, QStringLiteral("startup"), Seats);
            if (round == 0) {
                firstBare = bareRound;
                firstStartUp = startUpRound;
            }
            bare << bareRound;
            startUp << startUpRound;
        }
        report("Connection::open(), first round", firstBare);
        report("Connection::open(), all rounds", bare);
        report("seat start-up (views, idle, journal), first round", firstStartUp);
        report("seat start-up (views, idle, journal), all rounds", startUp);
        for (qsizetype i = 0; i < std::min(stepTimes.size(), startUpSteps.size()); ++i)
            report(qPrintable(QStringLiteral("  of which: ") + startUpSteps.at(i)), stepTimes.at(i));

        const auto duration = minute ? std::chrono::milliseconds(60s) : std::chrono::milliseconds(10s);
        const RecordingRun run = recordAtOnce(classroom, Seats, duration);
        std::printf("\n%d seats recording tests of one theme at once for %lld s: %lld tests\n", Seats,
                    qlonglong(duration.count() / 1000), qlonglong(run.keys.size()));
        report("record a test (writeTestResult)", run.latencies, "tests");
        std::printf("  writeTestResult gave up on other seats' changes %d times (each test tried again until in)\n",
                    run.givenUp);
        for (const QString &failure : run.failures)
            std::printf("  failure: %s\n", qPrintable(failure));
        if (minute) {
            const std::unique_ptr<Connection> admin = Classroom::attach(classroom.location(), Classroom::administrator());
            Statement keys(*admin, QStringLiteral("SELECT KLUCH_TESTA FROM REZULTAT"));
            keys.execute();
            QStringList stored;
            for (const QVariantList &row : keys.rows())
                stored << row.value(0).toString();
            const bool once = stored.size() == run.keys.size()
                && QSet<QString>(stored.begin(), stored.end()) == QSet<QString>(run.keys.begin(), run.keys.end());
            const bool counted = storedCounters(*admin) == recomputedCounters(*admin);
            std::printf("  every test in the journal exactly once: %s; counters equal a counting afresh: %s\n",
                        once ? "yes" : "NO", counted ? "yes" : "NO");
            if (!once || !counted)
                return 1;
        }
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "bench_seats_attach: %s\n%s\n", qPrintable(error.message()), qPrintable(error.details()));
        return 1;
    }
    return 0;
}
