// The results journal with 100,000 recorded tests of 20 answers each (2,000,000 answer rows), spread
// over ten themes of 500 questions: opening the journal window until its first page shows, filter
// changes, the question statistics of one 500-question theme (10,000 tests, 200,000 answers) and of a
// theme holding half of all tests, and recording a 100-question test.
//
//   bench_journal [FOLDER]   creates FOLDER/TARVO_IB.GDB once (default: a temporary folder).

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "journal/JournalModel.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionStatistics.h"
#include "journal/ResultRecorder.h"
#include "journal/UZhurnal.h"
#include "support/LargeJournal.h"
#include "support/Measures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

// A database made by an earlier version of this benchmark has no question counters yet.
void bringUpToDate(const QString &path)
{
    // Databases that already hold the journal tables pass with just the check. For the others
    // ensureJournalTables() hands back its refusal as text, empty on success; a refusal is turned
    // into a DatabaseError here, which main() prints before ending with status 1.
    Connection connection;
    connection.setDatabase(path);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    if (!journalTablesExist(connection)) {
        QElapsedTimer timer;
        timer.start();
        const QString refusal = ensureJournalTables(connection);
        if (!refusal.isEmpty())
            throw DatabaseError(refusal);
        std::printf("  counters of an earlier journal made in %.1f s\n", timer.nsecsElapsed() / 1e9);
    }
    connection.close();
}

// An empty list gives 0, because max_element would then return end(), which must not be
// dereferenced.
double maximum(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Runs the step once on the calling thread and converts nanoseconds to milliseconds, so 2,500,000
// ns gives 2.5. An exception from the step passes straight through and no time is returned.
double millisecondsOf(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The figures have to agree with one another: 100 questions in the list, 100 asked, answered and
// right, and 3600 seconds between start and end. The registration number is also the key by which
// measure() deletes these tests afterwards, so change it in both places.
TestResult hundredQuestionTest()
{
    TestResult result;
    result.registrationNumber = QStringLiteral("2612171200");
    result.table = QStringLiteral("TEMA1");
    result.themeTitle = QStringLiteral("Тема TEMA1");
    result.surname = QStringLiteral("Иванов");
    result.givenName = QStringLiteral("Пётр");
    result.start = QDateTime::currentDateTime().addSecs(-3600);
    result.end = QDateTime::currentDateTime();
    result.elapsedSeconds = 3600;
    result.status = FinishedStatus;
    result.countText = QStringLiteral("100");
    result.protocolDate = QStringLiteral("16.12.2026");
    for (int i = 1; i <= 100; ++i)
        result.questions << AskedQuestion{i, QStringLiteral("V%1").arg(i), QStringLiteral("1"), true};
    result.asked = result.answered = result.right = 100;
    result.grade = QStringLiteral("ОТЛИЧНО");
    return result;
}

void measure(const QString &directory, const QString &label)
{
    std::printf("\n%s\n", qPrintable(label));
    // The journal windows below are constructed without a path, so the directory is set before the
    // first of them is made.
    programState().programDirectory = directory + u'/';

    // The first page is shown before the totals, which read every row of the filter, follow; both
    // are read on the journal's worker thread.
    const auto waitForTotals = [](TFZhurnal &journal) {
        // WaitForMoreEvents sleeps until something arrives, so the wait does not burn processor
        // time that the worker thread could use. The condition is tested again after each batch of
        // events, and there is no time limit.
        while (!journal.model()->totalsAreCurrent())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // hasOpened() is tested as well because a window that has not yet begun to read is not reading
    // either, and the wait would end too early. Once the window is open, isReading() alone
    // decides.
    const auto waitForRows = [](TFZhurnal &journal) {
        while (!journal.hasOpened() || journal.model()->isReading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    QList<double> opening, openingTotals;
    for (int i = 0; i < 7; ++i) {
        // Declared outside the timed step because the wait for the totals, timed separately, still
        // needs the same window.
        TFZhurnal *journal = nullptr;
        opening << millisecondsOf([&] {
            journal = new TFZhurnal;
            journal->show();
            waitForRows(*journal);
            // Unlike update(), repaint() paints before it returns, so the painting falls inside
            // the measured time.
            journal->JournalGrid->repaint();
            if (journal->model()->rowCount() != JournalModel::PageSize)
                throw DatabaseError(QStringLiteral("первая страница не показана"));
        });
        // The wait for the totals begins where the first measurement stopped, so the two are
        // added: a first page after 60 ms and a further wait of 340 ms give 400 ms.
        openingTotals << opening.constLast() + millisecondsOf([&] { waitForTotals(*journal); });
        delete journal;
    }
    std::printf("  open the journal, first page shown: median %.1f ms, max %.1f ms (target 100 ms);"
                " totals shown: median %.1f ms\n",
                median(opening), maximum(opening), median(openingTotals));

    // One window serves all the filters. Its first totals are awaited so that the opening read
    // does not overlap the first filter change.
    TFZhurnal journal;
    journal.show();
    waitForTotals(journal);
    // Each entry pairs a change of the filter fields with its undoing. Neither calls
    // applyFilter(); the loop below does that after both. The functions hold the window by
    // reference, so the table must not outlive it.
    const struct {
        const char *name;
        std::function<void()> set, reset;
    } filters[] = {
        {"participant word", [&] { journal.ParticipantEdit->setText(QStringLiteral("участник4999")); },
         [&] { journal.ParticipantEdit->clear(); }},
        {"participant, no match", [&] { journal.ParticipantEdit->setText(QStringLiteral("Кузнецов")); },
         [&] { journal.ParticipantEdit->clear(); }},
        {"theme", [&] { journal.ThemeBox->setCurrentIndex(journal.ThemeBox->findData(QStringLiteral("TEMA3"))); },
         [&] { journal.ThemeBox->setCurrentIndex(0); }},
        {"one month", [&] {
             // Both dates are in place before the box is checked, so the period is complete when
             // it is switched on. The reset just unchecks the box and leaves the dates as they
             // are.
             journal.FromDate->setDate(QDate(2025, 6, 1));
             journal.ToDate->setDate(QDate(2025, 6, 30));
             journal.PeriodBox->setChecked(true);
         },
         [&] { journal.PeriodBox->setChecked(false); }},
    };
    for (const auto &filter : filters) {
        QList<double> times, withTotals;
        for (int i = 0; i < 5; ++i) {
            times << millisecondsOf([&] {
                filter.set();
                journal.applyFilter();
                // This relies on the model already reporting a read when applyFilter() returns;
                // otherwise the wait would end at once and the old rows would be timed.
                waitForRows(journal);
                journal.JournalGrid->repaint();
            });
            withTotals << times.constLast() + millisecondsOf([&] { waitForTotals(journal); });
            // Undoing the filter is not timed. Waiting for its totals lets the next round start
            // from an idle, unfiltered journal.
            filter.reset();
            journal.applyFilter();
            waitForTotals(journal);
        }
        std::printf("  filter change, %-22s median %.1f ms, max %.1f ms (target 200 ms); with totals: median %.1f ms\n",
                    filter.name, median(times), maximum(times), median(withTotals));
    }

    auto connection = std::make_unique<Connection>();
    connection->setDatabase(directory + QStringLiteral("/TARVO_IB.GDB"));
    connection->setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection->open();
    QList<double> statistics;
    qsizetype questions = 0;
    for (int i = 0; i < 5; ++i)
        statistics << millisecondsOf([&] { questions = questionStatistics(*connection, QStringLiteral("TEMA0")).size(); });
    // Counted outside the timing, just for the report: about 10,000 tests in the spread database
    // and 50,000 where half the tests share TEMA0.
    const qint64 themeTests = Statement(*connection, "SELECT COUNT(*) FROM REZULTAT WHERE FAIL = 'TEMA0'").scalar().toLongLong();
    std::printf("  statistics of TEMA0 (%lld tests, %lld questions): median %.1f ms, max %.1f ms (target 500 ms)\n",
                themeTests, qlonglong(questions), median(statistics), maximum(statistics));

    ResultRecorder recorder(*connection);
    // Prepared once before the loop, so the times below cover record() alone. Building the test
    // result is likewise left outside the timed step.
    recorder.prepare();
    QList<double> recording;
    for (int i = 0; i < 20; ++i) {
        TestResult result = hundredQuestionTest();
        recording << millisecondsOf([&] { recorder.record(result); });
    }
    std::printf("  record a 100-question test: median %.1f ms, max %.1f ms (target 50 ms)\n", median(recording),
                maximum(recording));
    // Takes the twenty tests just recorded out of REZULTAT again, so a folder kept between runs
    // does not gain tests with each run and its figures stay comparable.
    Statement(*connection, "DELETE FROM REZULTAT WHERE REG_NOM = '2612171200'").execute();
    connection->commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    // Deleted with its contents when main() ends, so without a folder argument both databases are
    // made anew on each run.
    QTemporaryDir temporary;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    try {
        const struct {
            QString folder, label;
            bool halfInOneTheme;
        } cases[] = {
            {QStringLiteral("spread"), QStringLiteral("100,000 tests over ten themes"), false},
            {QStringLiteral("half"), QStringLiteral("100,000 tests, half of them in TEMA0"), true},
        };
        for (const auto &c : cases) {
            const QString directory = root + u'/' + c.folder;
            QDir().mkpath(directory);
            // The file's presence alone decides whether it is created. The notice goes to stderr,
            // which keeps stdout for the figures.
            if (!QFile::exists(directory + QStringLiteral("/TARVO_IB.GDB"))) {
                std::fprintf(stderr, "creating %s ...\n", qPrintable(directory));
                createLargeJournal(directory + QStringLiteral("/TARVO_IB.GDB"), c.halfInOneTheme);
            }
            bringUpToDate(directory + QStringLiteral("/TARVO_IB.GDB"));
            measure(directory, c.label);
        }
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "bench_journal: %s\n%s\n", qPrintable(error.message()), qPrintable(error.details()));
        return 1;
    }
    return 0;
}
