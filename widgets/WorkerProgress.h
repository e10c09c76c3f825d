#pragma once

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <functional>

class QProgressDialog;
class QWidget;

// Long work (an import, a backup, building a database) on a worker thread while a progress bar with
// "Отмена" stands over the parent. The windows keep painting; input goes to the progress bar alone,
// also before it shows, so that no command re-enters while the work runs (a window that a
// termination signal closes meanwhile closes once the work has stopped). The caller waits in an
// event loop of its own and gets the work's exception, if any, thrown again on its own thread.
class WorkerProgress {
public:
    // The bar shows after minimumDurationMs; maximum: the value report() takes for "all done".
    WorkerProgress(QWidget *parent, const QString &label, const QString &objectName, int maximum,
                   int minimumDurationMs);
    ~WorkerProgress();
    WorkerProgress(const WorkerProgress &) = delete;
    WorkerProgress &operator=(const WorkerProgress &) = delete;

    QProgressDialog &dialog() { return *m_dialog; }
    // Asked on the caller's thread when the work reports: true cancels as "Отмена" would.
    void setCancelWhen(std::function<bool()> rule) { m_cancelWhen = std::move(rule); }
    // Runs work on a worker thread and returns when it is over.
    void run(const std::function<void()> &work);

    // On the worker's thread: how far the work is (a value from 0 to maximum, or -1 for a busy bar
    // while the share cannot be told); false once the work is to stop.
    bool report(int value);
    bool cancelled() const { return m_cancelled.load(); }

private:
    QProgressDialog *m_dialog;
    std::function<bool()> m_cancelWhen;
    std::atomic_bool m_cancelled = false;
    QElapsedTimer m_sinceReport;  // the worker's: reports are passed on a few times a second
};
