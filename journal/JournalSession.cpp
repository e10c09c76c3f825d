/*
 * Runs the journal's database work as closures in the event queue of a worker thread and sends the
 * answers back through the event queue of the session's own thread. Requests run one at a time, so
 * the worker's connection, cursor and paging state need no lock; the atomic request numbers are
 * what both threads read. select() starts a cursor and its paging state, and fetchMore() continues
 * them as long as no newer select has come. An idle timer, started again after each request, ends
 * the transaction, and the next page opens the cursor again. Database errors are caught in queue()
 * and become failed().
 */
#include "journal/JournalSession.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FirebirdQuery.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"

#include <QSet>
#include <QThread>
#include <algorithm>
#include <QTimer>

// The worker thread's side; touched only there.
struct JournalSession::Worker {
    Attach attach;
    // Empty until the first db() call and again after a lost connection. It is declared before the
    // cursor, so the cursor that uses it is destroyed first.
    std::unique_ptr<Connection> connection;
    // Empty when nothing is open: read to the end, closed by the idle timer, or dropped after an
    // error. page() then opens it again from cursorSelect.
    std::unique_ptr<FirebirdQuery> cursor;
    JournalSelect cursorSelect;
    // The number of the select that the paging state belongs to; fetchMore() checks it before
    // reading on.
    int cursorRequest = 0;
    // The tests of the cursor's select already handed over, and the last of them: opened again after
    // an idle commit, the select goes on after that test, though tests recorded meanwhile by other
    // seats moved it down (those sort before it and wait for a refresh).
    QSet<qint64> delivered;
    qint64 lastDelivered = 0;
    bool more = false;
    QTimer *idle = nullptr;

    // Attaches at first use, which puts a slow or failing attachment on the worker's thread and
    // inside queue()'s error handling.
    Connection &db()
    {
        if (!connection)
            connection = attach();
        return *connection;
    }

    // No transaction stays open while the journal idles: the cursor is closed and opened again
    // (past the tests already read) when the view scrolls on.
    void endTransaction()
    {
        cursor.reset();
        if (connection)
            connection->commit();
    }

    // Gives up to rows tests not yet handed over and sets more. With 250 tests and pages of 100
    // the calls give 100, 100 and 50.
    QList<TestResult> page(int rows)
    {
        if (!cursor) {
            openCursor();
            // A fresh select has lastDelivered 0 and starts at the top. If the search fails, it
            // has read the cursor to its end, so the select has to be opened once more.
            if (lastDelivered != 0 && !passLastDelivered())
                openCursor();  // that test is gone: every test not yet handed over follows
        }
        QList<TestResult> read;
        QVariantList row;
        while (read.size() < rows && cursor->fetch(row)) {
            TestResult test = journalRow(row);
            // After a second opening, tests already shown can come by again. They are skipped and
            // do not count towards the page, so it still fills up with new ones.
            if (!delivered.contains(test.id)) {
                delivered.insert(test.id);
                lastDelivered = test.id;
                read << std::move(test);
            }
        }
        more = cursor->isCursorOpen();
        if (!more)
            cursor.reset();
        return read;
    }

    void openCursor()
    {
        cursor = std::make_unique<FirebirdQuery>(db(), cursorSelect.sql);
        cursor->open(cursorSelect.parameters);
    }

    // Leaves the cursor just behind the last test handed over, so the next fetch gives the one
    // after it. It compares ids, not positions, because rows may have been added above.
    bool passLastDelivered()
    {
        QVariantList row;
        while (cursor->fetch(row)) {
            if (journalRow(row).id == lastDelivered)
                return true;
        }
        return false;
    }
};

// The thread and the context object have no parent: Qt does not move an object with a parent to
// another thread, and the destructor deletes both itself.
JournalSession::JournalSession(Attach attach, QObject *parent)
    : QObject(parent), m_thread(new QThread), m_worker(std::make_unique<Worker>()), m_workerContext(new QObject)
{
    m_worker->attach = std::move(attach);
    m_thread->setObjectName(QStringLiteral("journal"));
    m_workerContext->moveToThread(m_thread);
    m_thread->start();
    // The timer is made by a queued request because a QTimer belongs to the thread that creates it
    // and has to be started and deleted there.
    queue([](Worker &worker) {
        worker.idle = new QTimer;
        worker.idle->setSingleShot(true);
        worker.idle->setInterval(IdleTransactionMs);
        // Runs on the worker's thread, between requests, so it never closes a cursor in the middle
        // of a page.
        QObject::connect(worker.idle, &QTimer::timeout, [&worker] {
            try {
                worker.endTransaction();
            } catch (const DatabaseError &) {
                worker.connection.reset();  // attached anew at the next request
            }
        });
    });
}

// The clean-up is queued behind the requests already posted, so those run first. Timer, cursor and
// connection are released on the thread that used them.
JournalSession::~JournalSession()
{
    queue([](Worker &worker) {
        delete worker.idle;
        // queue() starts the timer after each piece of work, this one included; the null pointer
        // keeps it from using the deleted timer.
        worker.idle = nullptr;
        worker.cursor.reset();
        if (worker.connection) {
            try {
                worker.connection->close();
            } catch (const DatabaseError &) {
            }
        }
        worker.connection.reset();
    });
    // Quitting is posted as well, so it comes after the clean-up. Called directly from here,
    // quit() could end the event loop with the clean-up still waiting.
    QMetaObject::invokeMethod(m_workerContext, [this] { m_thread->quit(); }, Qt::QueuedConnection);
    m_thread->wait();
    delete m_workerContext;
    delete m_thread;
}

// The work is copied into the closure, since the caller has long returned when it runs.
void JournalSession::queue(const std::function<void(Worker &)> &work)
{
    QMetaObject::invokeMethod(m_workerContext, [this, work] {
        Worker &worker = *m_worker;
        try {
            work(worker);
        } catch (const DatabaseError &error) {
            // The cursor goes before the rollback that ends its transaction. A lost connection is
            // dropped altogether, and the next db() call attaches anew.
            worker.cursor.reset();
            if (worker.connection)
                worker.connection->rollbackQuietly();
            if (error.cause() == DatabaseError::Cause::ConnectionLost)
                worker.connection.reset();
            const QString message = error.message();
            answer([this, message] { emit failed(message); });
        }
        // start() on a running timer begins its interval again, so the transaction ends only after
        // a full pause without requests. A failed request starts it too.
        if (worker.idle)
            worker.idle->start();
    }, Qt::QueuedConnection);
}

// Posting to this object makes the signals come out on its own thread. Qt discards answers still
// waiting when the object is destroyed.
void JournalSession::answer(const std::function<void()> &emitter)
{
    QMetaObject::invokeMethod(this, emitter, Qt::QueuedConnection);
}

// The request runs only while it is the latest of its kind, and answers only while it still is.
int JournalSession::post(std::atomic_int &latest, const std::function<void(Worker &, int)> &work)
{
    // If requests 5 and 6 are posted while 4 runs, 5 is skipped when its turn comes, as the latest
    // is then 6. The counter is captured by reference; it is a member, and the destructor waits
    // for the thread before members go.
    const int request = ++latest;
    queue([&latest, request, work](Worker &worker) {
        if (request == latest.load())
            work(worker, request);
    });
    return request;
}

namespace {

JournalSession::Themes themesOf(Connection &connection)
{
    Statement rows(connection, QStringLiteral("SELECT FAIL, TEMA FROM TARVO_T ORDER BY TEMA"));
    rows.execute();
    JournalSession::Themes themes;
    for (const QVariantList &row : rows.rows())
        themes << qMakePair(row.value(0).toString().trimmed().toUpper(), row.value(1).toString());
    return themes;
}

} // namespace

void JournalSession::open()
{
    queue([this](Worker &worker) {
        // The counters are looked at only when the tables are there. The themes are read even
        // after a refusal, so the theme list can be filled without a journal.
        const QString refusal = ensureJournalTables(worker.db());
        // The tables' check counts incomplete counters; when it could not, this says why.
        const QString countersProblem = refusal.isEmpty() ? completeQuestionCounters(worker.db()) : QString();
        const Themes themes = themesOf(worker.db());
        answer([this, refusal, countersProblem, themes] {
            emit themesRead(themes);
            emit opened(refusal, countersProblem);
        });
    });
}

void JournalSession::readThemes()
{
    queue([this](Worker &worker) {
        const Themes themes = themesOf(worker.db());
        answer([this, themes] { emit themesRead(themes); });
    });
}

int JournalSession::select(const JournalFilter &filter, const JournalOrder &order, qint64 keepId, int keepRows)
{
    return post(m_latestSelect, [this, filter, order, keepId, keepRows](Worker &worker, int request) {
        // The whole paging state starts afresh here; an id left over from the earlier select would
        // hide that test from this one.
        worker.cursor.reset();
        worker.cursorSelect = journalSelect(filter, order);
        worker.cursorRequest = request;
        worker.delivered.clear();
        worker.lastDelivered = 0;
        QList<TestResult> rows = worker.page(PageSize);
        const auto holdsKept = [&] {
            return std::any_of(rows.cbegin(), rows.cend(), [&](const TestResult &r) { return r.id == keepId; });
        };
        // Reads whole pages, so keepRows can be passed by part of a page: with 250 and pages of
        // 100 it stops at 300 rows at the latest. It ends earlier once the kept test is found or
        // the rows run out.
        while (keepId != 0 && worker.more && rows.size() < keepRows && !holdsKept())
            rows << worker.page(PageSize);
        const bool more = worker.more;
        if (request != m_latestSelect.load())
            return;
        // The number is compared again when the answer is delivered, because a newer select may be
        // posted while this one waits in the queue.
        answer([this, request, rows, more] {
            if (request == m_latestSelect.load())
                emit pageRead(request, rows, true, more);
        });
        // The totals read every row of the filter: after the page, unless a newer select is waiting.
        if (request != m_latestSelect.load())
            return;
        const JournalTotals totals = journalTotals(worker.db(), filter);
        answer([this, request, totals] {
            if (request == m_latestSelect.load())
                emit totalsRead(request, totals);
        });
    });
}

// Goes through queue() and takes no number of its own: several calls for one select each give a
// further page and do not supersede one another.
void JournalSession::fetchMore(int select)
{
    queue([this, select](Worker &worker) {
        if (select != m_latestSelect.load() || worker.cursorRequest != select || !worker.more)
            return;
        const QList<TestResult> rows = worker.page(PageSize);
        const bool more = worker.more;
        answer([this, select, rows, more] {
            if (select == m_latestSelect.load())
                emit pageRead(select, rows, false, more);
        });
    });
}

int JournalSession::statistics(const QString &table, int textLength)
{
    return post(m_latestStatistics, [this, table, textLength](Worker &worker, int request) {
        const bool complete = questionCountersComplete(worker.db());
        QList<QuestionStatistic> statistics;
        QHash<QString, QString> texts;
        // Incomplete counters would give wrong figures, so nothing is read and the empty lists go
        // out with complete false.
        if (complete) {
            statistics = questionStatistics(worker.db(), table);
            texts = questionTextStarts(worker.db(), table, textLength);
        }
        answer([this, request, complete, statistics, texts] {
            if (request == m_latestStatistics.load())
                emit statisticsRead(request, complete, statistics, texts);
        });
    });
}

int JournalSession::exportRows(const JournalFilter &filter, const JournalOrder &order, Writer write)
{
    // write runs on the worker's thread and holds up the requests behind it until it returns. The
    // text it returns is passed on in exported().
    return post(m_latestExport, [this, filter, order, write](Worker &worker, int request) {
        const JournalTotals totals = journalTotals(worker.db(), filter);
        const QList<TestResult> rows = journalRows(worker.db(), filter, order);
        const QString failure = write(rows, totals);
        answer([this, request, failure] { emit exported(request, failure); });
    });
}

void JournalSession::readTest(qint64 id)
{
    queue([this, id](Worker &worker) {
        const TestResult result = storedResult(worker.db(), id);
        answer([this, result] { emit testRead(result); });
    });
}
