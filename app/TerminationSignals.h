#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <thread>

// The embedded database engine reacts to SIGTERM and SIGINT by shutting its connections down under
// the running program, losing the open transaction. So these signals (and SIGHUP) are blocked in
// every thread and taken by one thread of our own, which asks the main window to close the orderly
// way through the event loop.

// Call first in main(), before Qt or the database start a thread.
void blockTerminationSignals();

class TerminationWatcher : public QObject {
    Q_OBJECT
public:
    // target must have the invokable method closeOrderly().
    explicit TerminationWatcher(QObject *target);
    ~TerminationWatcher() override;

private:
    void deliver();
    QPointer<QObject> m_target;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
