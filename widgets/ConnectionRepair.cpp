/*
 * Brings dead connections back through a loop driven by a timer. takeOver announces Lost and
 * starts a pause, probe then tries the server on a worker thread, and probeAnswered leads either
 * to mend or to a longer pause. The loop ends when mend announces Mended; only the trial itself
 * runs outside this object's thread.
 */
#include "widgets/ConnectionRepair.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"

#include <QThread>
#include <QtDebug>
#include <atomic>
#include <memory>

ConnectionRepair &ConnectionRepair::instance()
{
    // Made on the first call and never deleted. Its timer belongs to the thread of that call, so
    // the window thread has to be first.
    static ConnectionRepair *const repair = [] {
        auto *made = new ConnectionRepair;
        made->m_pause.setSingleShot(true);
        connect(&made->m_pause, &QTimer::timeout, made, &ConnectionRepair::probe);
        return made;
    }();
    return *repair;
}

bool ConnectionRepair::takeOver()
{
    // A further failure during mending neither shortens the pause nor starts a second round.
    if (m_state == State::Lost)
        return true;
    for (Connection *connection : Connection::openConnectionsOfThisThread()) {
        if (!connection->isAlive()) {
            setState(State::Lost);
            m_pauseMs = 0;
            tryAgainLater();
            return true;
        }
    }
    return false;
}

void ConnectionRepair::setState(State state)
{
    m_state = state;
    emit stateChanged(state);
}

void ConnectionRepair::tryAgainLater()
{
    // The pauses run 250, 500, 1000, 2000 and 4000 ms, then stay at 4000.
    m_pauseMs = qMin(LongestPauseMs, m_pauseMs == 0 ? 250 : m_pauseMs * 2);
    m_pause.start(m_pauseMs);
}

void ConnectionRepair::probe()
{
    if (m_probeThread)
        return;
    m_probed.clear();
    for (Connection *connection : Connection::openConnectionsOfThisThread()) {
        if (!connection->isAlive()) {
            m_probed = connection;
            break;
        }
    }
    if (!m_probed) {
        mend();
        return;
    }
    // The trial attaching may wait on the network; the windows go on meanwhile.
    auto answers = std::make_shared<std::atomic_bool>(false);
    // The trial is fetched here, before the thread starts; the worker calls it and never reads
    // m_probed.
    m_probeThread = QThread::create([trial = m_probed->attachingTrial(), answers] { *answers = trial(); });
    connect(m_probeThread, &QThread::finished, this, [this, answers] {
        // Cleared before the answer is handled, or the next probe would turn back at its first
        // check.
        m_probeThread->deleteLater();
        m_probeThread = nullptr;
        probeAnswered(*answers);
    });
    m_probeThread->start();
}

void ConnectionRepair::probeAnswered(bool answers)
{
    if (answers)
        mend();
    else
        tryAgainLater();
}

void ConnectionRepair::mend()
{
    for (Connection *connection : Connection::openConnectionsOfThisThread()) {
        // Connections attached in an earlier, interrupted round are alive and skipped, so a retry
        // handles only the rest.
        if (connection->isAlive())
            continue;
        try {
            connection->reattach();
        } catch (const DatabaseError &error) {
            qWarning().noquote() << "Attaching again failed:" << error.details();
            tryAgainLater();
            return;
        }
    }
    setState(State::Mended);
}
