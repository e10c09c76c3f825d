#pragma once

#include "data/Settings.h"
#include "journal/PendingResults.h"
#include "journal/TestResult.h"

#include <QObject>
#include <QSet>
#include <QThread>

class RecordingWorker;

// Records ended tests into the journal on a thread and a connection of its own. Each test is kept
// in the pending folder first and leaves it only once the journal holds it; what cannot be
// recorded now is tried again, with growing pauses, for as long as the program runs, and at its
// next start. Recording is idempotent on the test's key, so a test is never recorded twice.
class BackgroundRecorder : public QObject {
    Q_OBJECT
public:
    // The tests kept for settings.databaseLocation in pendingFolder are recorded first.
    BackgroundRecorder(const Settings &settings, const QString &pendingFolder, QObject *parent = nullptr);
    ~BackgroundRecorder() override;  // tests not yet recorded stay in their files

    // Keeps the test on this computer and has it recorded. A test that cannot be kept (the local
    // disk) is still recorded from memory; the reason is given to waiting().
    void submit(const TestResult &result);
    bool isPending(const QString &key) const { return m_pending.contains(key); }
    int pendingCount() const { return int(m_pending.size()); }

signals:
    void recorded(const QString &key, qint64 id);
    // The journal refuses the test for good (the server judged it forged); its file is set aside.
    void refused(const QString &key, const QString &message);
    // Why the tests still wait (a lost connection, a full disk); they are tried again by themselves.
    void waiting(const QString &message);
    void pendingCountChanged(int count);

private:
    void forget(const QString &key);

    PendingResults m_store;
    QThread m_thread;
    RecordingWorker *m_worker = nullptr;  // lives on m_thread
    QSet<QString> m_pending;
};
