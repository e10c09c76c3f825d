#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class Connection;
class QThread;

// Mends the window thread's connections after the server or the network went away: it waits,
// with pauses growing up to a few seconds, until the server takes an attachment again (tried on
// another thread, so the windows keep working), then attaches each dead connection anew. Views
// keep their rows and current row, so a test in progress goes on where it was.
class ConnectionRepair : public QObject {
    Q_OBJECT
public:
    enum class State { Working, Lost, Mended };

    static ConnectionRepair &instance();

    // After a failure that names a lost connection: true when a connection of this thread is
    // indeed dead and mending has begun (or was under way); false when none is, and the
    // failure is the caller's to show.
    bool takeOver();
    State state() const { return m_state; }

    static constexpr int LongestPauseMs = 4000;

signals:
    void stateChanged(ConnectionRepair::State state);

private:
    ConnectionRepair() = default;
    void tryAgainLater();
    void probe();
    void probeAnswered(bool answers);
    void mend();
    void setState(State state);

    State m_state = State::Working;
    int m_pauseMs = 0;
    QTimer m_pause;
    QPointer<Connection> m_probed;  // the dead connection whose server is tried
    QThread *m_probeThread = nullptr;
};
