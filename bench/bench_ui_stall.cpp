// How long the window's thread stops answering while the windows' long database work runs: a 5 ms
// timer on that thread records the longest gap between two of its ticks during each piece of work.
// Each is measured twice: "inline", the work called on the window's thread as the windows did it
// before it moved to worker threads (the import and export with the progress bar's event processing
// every 50 ms), and "window", through the window or dialog as the program does it now.
// Target: the window answers within 50 ms.
//
//   bench_ui_stall [FOLDER]   works in FOLDER (default: a temporary folder); the large journal,
//                             FOLDER/journal/TARVO_IB.GDB, is made once and kept there

#include "app/FirstStart.h"
#include "app/FirstStartDialog.h"
#include "data/Connection.h"
#include "data/DataLocation.h"
#include "data/DatabaseError.h"
#include "data/FirebirdQuery.h"
#include "data/ProgramState.h"
#include "interchange/BankExport.h"
#include "interchange/BankImport.h"
#include "interchange/BankProgressDialog.h"
#include "journal/JournalExport.h"
#include "journal/JournalModel.h"
#include "journal/UZhurnal.h"
#include "support/BankFile.h"
#include "support/BenchDatabase.h"
#include "support/LargeJournal.h"
#include "support/Measures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr double TargetMs = 50;
constexpr qint64 AftermathMs = 150;
constexpr int BankQuestions = 3000;

// The longest gap between the ticks of a 5 ms timer on the window's thread, up to stop().
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longestMs = 0;
        m_gaps.clear();
        m_since.start();
        m_clock.start();
        m_timer.start();
    }
    // Of the last measurement: the gap that 99% of the gaps do not exceed.
    double percentile99() const { return percentile(m_gaps, 0.99); }
    // When the longest gap ended, from the start of the measurement.
    double longestEndedAtMs() const { return m_longestEndedAtMs; }
    double stop()
    {
        tick();  // work done inline, after the last tick, is a stall as well
        // What the work set off counts too: the layout and paint of what it shows, and the events
        // it held back; the next measurement starts without them.
        QElapsedTimer aftermath;
        aftermath.start();
        while (aftermath.elapsed() < AftermathMs)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_timer.stop();
        return m_longestMs;
    }

private:
    void tick()
    {
        const double gap = double(m_since.nsecsElapsed()) / 1e6;
        m_gaps << gap;
        if (gap > m_longestMs) {
            m_longestMs = gap;
            m_longestEndedAtMs = double(m_clock.nsecsElapsed()) / 1e6;
        }
        m_since.start();
    }
    QTimer m_timer;
    QElapsedTimer m_since, m_clock;
    double m_longestMs = 0;
    double m_longestEndedAtMs = 0;
    QList<double> m_gaps;
};

bool allOk = true;

StallMeter *meterShown = nullptr;

void report(const char *what, double inlineMs, double windowMs, double tookMs)
{
    const bool ok = windowMs <= TargetMs;
    allOk = allOk && ok;
    std::printf("  %-44s inline %8.1f ms   window %6.1f ms (ended at %.0f ms), 99%% of gaps within %5.1f ms"
                " (work %7.1f ms)  %s\n",
                what, inlineMs, windowMs, meterShown->longestEndedAtMs(), meterShown->percentile99(), tookMs,
                ok ? "ok" : "OVER 50 ms");
}

void waitUntil(const std::function<bool()> &done)
{
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// As the journal window read a filter before: the first page, then the totals, on its own thread.
void journalInline(Connection &connection, const JournalFilter &filter)
{
    const JournalSelect select = journalSelect(filter, {});
    FirebirdQuery cursor(connection, select.sql);
    cursor.open(select.parameters);
    QVariantList row;
    for (int i = 0; i < JournalModel::PageSize && cursor.fetch(row); ++i)
        journalRow(row);
    cursor.closeCursor();
    journalTotals(connection, filter);
    connection.commit();
}

void measureJournal(const QString &folder, StallMeter &meter)
{
    const QString directory = folder + QStringLiteral("/journal");
    const QString path = directory + QStringLiteral("/TARVO_IB.GDB");
    QDir().mkpath(directory);
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "creating the large journal in %s ...\n", qPrintable(directory));
        createLargeJournal(path, false);
    }
    programState().programDirectory = directory + u'/';
    programState().dataLocation = DataLocation();
    std::printf("journal of %d tests\n", LargeJournalTests);

    std::unique_ptr<Connection> connection = attachBenchDatabase(path);
    meter.start();
    journalInline(*connection, {});
    const double openInline = meter.stop();
    QElapsedTimer took;
    meter.start();
    took.start();
    auto *journal = new TFZhurnal;
    journal->show();
    waitUntil([&] { return journal->hasOpened() && journal->model()->totalsAreCurrent(); });
    const double openMs = double(took.nsecsElapsed()) / 1e6;
    report("open, first page and totals", openInline, meter.stop(), openMs);

    const struct {
        const char *name;
        QString participant;
    } filters[] = {{"participant filter \"участник4999\" + totals", QStringLiteral("участник4999")},
                   {"participant filter, no match + totals", QStringLiteral("Кузнецов")}};
    for (const auto &filter : filters) {
        JournalFilter query;
        query.participant = filter.participant;
        meter.start();
        journalInline(*connection, query);
        const double inlineMs = meter.stop();
        meter.start();
        took.start();
        journal->ParticipantEdit->setText(filter.participant);
        journal->applyFilter();
        waitUntil([&] { return journal->model()->totalsAreCurrent(); });
        const double tookMs = double(took.nsecsElapsed()) / 1e6;
        report(filter.name, inlineMs, meter.stop(), tookMs);
        journal->ParticipantEdit->clear();
        journal->applyFilter();
        waitUntil([&] { return journal->model()->totalsAreCurrent(); });
    }

    const QString csv = folder + QStringLiteral("/journal.csv");
    meter.start();
    writeJournalCsv(csv, journalRows(*connection, {}, {}));
    connection->commit();
    const double inlineMs = meter.stop();
    bool exported = false;
    QObject::connect(journal, &TFZhurnal::exported, [&exported] { exported = true; });
    meter.start();
    took.start();
    journal->exportCsv(csv);
    waitUntil([&] { return exported; });
    report("CSV export of the whole journal", inlineMs, meter.stop(), double(took.nsecsElapsed()) / 1e6);
    connection->close();
    delete journal;
}

QString newBankDatabase(const QString &path)
{
    QFile::remove(path);
    Connection connection;
    createBenchDatabase(connection, path);
    connection.close();
    return path;
}

// As the progress bar did it before: events processed every 50 ms from inside the work.
const BankProgress eventsEvery50Ms = [] {
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    return [since](qint64, qint64) {
        if (since->elapsed() >= 50) {
            since->restart();
            QApplication::processEvents();
        }
        return true;
    };
}();

void measureInterchange(const QString &folder, StallMeter &meter)
{
    const QString bank = folder + QStringLiteral("/bank.xml");
    qint64 pictureBytes = 0;
    writeBankFile(bank, BankQuestions, 10, pictureBytes);
    std::printf("question bank of %d questions\n", BankQuestions);
    QWidget window;
    window.resize(400, 300);
    window.show();
    const ImportTarget target{true, QStringLiteral("BANK"), QStringLiteral("Релейная защита")};
    const QString exported = folder + QStringLiteral("/exported.xml");

    const QString inlinePath = newBankDatabase(folder + QStringLiteral("/BANK1.GDB"));
    std::unique_ptr<Connection> connection = attachBenchDatabase(inlinePath);
    meter.start();
    importBank(*connection, bank, target, eventsEvery50Ms);
    const double importInline = meter.stop();
    meter.start();
    exportTheme(*connection, target.tableName, target.title, exported, eventsEvery50Ms);
    const double exportInline = meter.stop();
    connection->close();

    const QString path = newBankDatabase(folder + QStringLiteral("/BANK2.GDB"));
    QElapsedTimer took;
    meter.start();
    took.start();
    const BankReport imported = runWithProgress(&window, QStringLiteral("Импорт"), [&](const BankProgress &progress) {
        return importBank(*attachBenchDatabase(path), bank, target, progress);
    });
    report("import (Moodle XML)", importInline, meter.stop(), double(took.nsecsElapsed()) / 1e6);
    if (imported.stored != BankQuestions)
        throw DatabaseError(QStringLiteral("импорт сохранил %1 вопросов").arg(imported.stored));
    meter.start();
    took.start();
    runWithProgress(&window, QStringLiteral("Экспорт"), [&](const BankProgress &progress) {
        return exportTheme(*attachBenchDatabase(path), target.tableName, target.title, exported, progress);
    });
    report("export (Moodle XML)", exportInline, meter.stop(), double(took.nsecsElapsed()) / 1e6);
}

void measureFirstStart(const QString &folder, StallMeter &meter)
{
    std::printf("first start\n");
    DataLocation location = DataLocation::beside(folder + u'/');
    programState().programDirectory = folder + u'/';
    programState().dataLocation = location;
    FirstStartChoice choice;
    choice.path = folder + QStringLiteral("/first/INLINE.GDB");
    choice.password = choice.passwordAgain = QStringLiteral("пароль");
    QFile::remove(choice.path);
    meter.start();
    carryOutFirstStart(choice, location);
    const double inlineMs = meter.stop();

    const QString path = folder + QStringLiteral("/first/DEMO.GDB");
    QFile::remove(path);
    FirstStartDialog dialog(location, path);
    dialog.show();
    dialog.passwordEdit->setText(choice.password);
    dialog.passwordAgainEdit->setText(choice.password);
    QElapsedTimer took;
    meter.start();
    took.start();
    dialog.continueButton->click();
    report("demo database build", inlineMs, meter.stop(), double(took.nsecsElapsed()) / 1e6);
    if (!QFile::exists(path))
        throw DatabaseError(QStringLiteral("демонстрационная база данных не создана"));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    std::printf("longest stall of the window's thread (target %.0f ms)\n", TargetMs);
    StallMeter meter;
    meterShown = &meter;
    try {
        measureFirstStart(folder, meter);
        measureInterchange(folder, meter);
        measureJournal(folder, meter);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "bench_ui_stall: %s\n%s\n", qPrintable(error.message()), qPrintable(error.details()));
        return 2;
    }
    QFile load(QStringLiteral("/proc/loadavg"));
    std::printf("machine load average: %s", load.open(QIODevice::ReadOnly) ? load.readAll().constData() : "?\n");
    std::printf("the window answers within %.0f ms throughout: %s\n", TargetMs, allOk ? "yes" : "NO");
    return allOk ? 0 : 1;
}
