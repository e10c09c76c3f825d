/*
 * One thread collects the blocked signals with sigwait and queues deliver() to the watcher's own
 * thread, where widgets may be touched. Blocking must come before other threads start, because
 * they inherit the mask.
 */
#include "widgets/TerminationSignals.h"

#include "widgets/OrderlyShutdown.h"

#include <QMetaObject>
#include <pthread.h>
#include <csignal>

namespace {
sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}
}

void blockTerminationSignals()
{
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationWatcher::TerminationWatcher(QObject *target)
    : m_target(target)
{
    m_thread = std::thread([this] {
        const sigset_t set = terminationSignals();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0)
                continue;
            // The destructor sets this before its SIGHUP, so that wake-up ends the loop instead of
            // queuing a close.
            if (m_stopping)
                return;
            QMetaObject::invokeMethod(this, &TerminationWatcher::deliver, Qt::QueuedConnection);
        }
    });
}

TerminationWatcher::~TerminationWatcher()
{
    m_stopping = true;
    pthread_kill(m_thread.native_handle(), SIGHUP);  // wakes the waiting thread, which then ends
    m_thread.join();
}

void TerminationWatcher::deliver()
{
    // Null when no target was set or it has since been destroyed.
    if (m_target) {
        QMetaObject::invokeMethod(m_target, "closeOrderly", Qt::DirectConnection);
        return;
    }
    requestShutdown();
    closeModalWindows();
}
