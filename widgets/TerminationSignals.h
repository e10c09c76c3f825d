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
    // target must have the invokable method closeOrderly(). Without one yet (the main window is
    // still being made), a signal ends every modal box and marks the program to end once the
    // window exists (shutdownRequested()).
    explicit TerminationWatcher(QObject *target = nullptr);
    ~TerminationWatcher() override;
    void setTarget(QObject *target) { m_target = target; }

private:
    void deliver();
    QPointer<QObject> m_target;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
