#pragma once

#include "journal/JournalQuery.h"
#include "journal/QuestionStatistics.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <atomic>
#include <functional>
#include <memory>

class Connection;
class QThread;

// The journal's database work on a worker thread with an attachment of its own, so that the window
// answers input while a filter over a long journal, its totals, the statistics or an export are read.
// Requests are queued to the worker in order; the answers come as signals on the window's thread.
// A select, a statistics request and an export each carry a number: a newer one of the same kind
// supersedes the older ones, which are skipped when the worker has not begun them and whose answers
// are not given.
class JournalSession : public QObject {
    Q_OBJECT
public:
    // Attaches; called on the worker's thread. Throws DatabaseError.
    using Attach = std::function<std::unique_ptr<Connection>()>;
    // The themes of the catalogue: table name (upper case) and title, by title.
    using Themes = QList<QPair<QString, QString>>;

    static constexpr int PageSize = 100;

    explicit JournalSession(Attach attach, QObject *parent = nullptr);
    ~JournalSession() override;  // waits for the request under way

    // Makes the journal's tables when they are missing and counts incomplete question counters:
    // themesRead, then opened(refusal, countersProblem).
    void open();
    void readThemes();
    // The first page of the filter in the order (pageRead with first set), then its totals. With
    // keepId, pages are read on up to keepRows rows until that test is among them.
    int select(const JournalFilter &filter, const JournalOrder &order, qint64 keepId = 0, int keepRows = 0);
    void fetchMore(int select);  // the next page of that select, unless a newer one came
    int statistics(const QString &table, int textLength);
    // Every row of the filter in the order written by write (on the worker's thread): exported.
    using Writer = std::function<QString(const QList<TestResult> &rows, const JournalTotals &totals)>;
    int exportRows(const JournalFilter &filter, const JournalOrder &order, Writer write);
    void readTest(qint64 id);

signals:
    void opened(const QString &refusal, const QString &countersProblem);
    void themesRead(const JournalSession::Themes &themes);
    void pageRead(int select, const QList<TestResult> &rows, bool first, bool more);
    void totalsRead(int select, const JournalTotals &totals);
    // complete: whether the counters were complete; otherwise nothing was read.
    void statisticsRead(int request, bool complete, const QList<QuestionStatistic> &statistics,
                        const QHash<QString, QString> &texts);
    void exported(int request, const QString &failure);
    void testRead(const TestResult &result);
    // A request failed, in Russian; what was shown stays.
    void failed(const QString &message);

private:
    struct Worker;
    int post(std::atomic_int &latest, const std::function<void(Worker &, int request)> &work);
    void queue(const std::function<void(Worker &)> &work);
    void answer(const std::function<void()> &emitter);

    QThread *m_thread;
    std::unique_ptr<Worker> m_worker;
    QObject *m_workerContext;  // lives on the worker's thread: requests run in its event queue
    std::atomic_int m_latestSelect = 0;
    std::atomic_int m_latestStatistics = 0;
    std::atomic_int m_latestExport = 0;
};
