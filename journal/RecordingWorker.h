#pragma once

#include "data/Settings.h"
#include "journal/PendingResults.h"
#include "journal/TestResult.h"

#include <QObject>
#include <QTimer>
#include <memory>

class Connection;

// The recorder's thread side: a queue of tests, one connection, and a pause that grows while
// recording fails.
class RecordingWorker : public QObject {
    Q_OBJECT
public:
    // kept: the tests found in the store at start, recorded first.
    RecordingWorker(const Settings &settings, PendingResults store, QList<TestResult> kept);
    ~RecordingWorker() override;

    void start();  // on the worker's thread
    void enqueue(const TestResult &result);
    void stop();   // on the worker's thread: the connection is closed

    // The longest pause between two tries.
    static constexpr int LongestPauseMs = 4000;

signals:
    void recorded(const QString &key, qint64 id);
    void refused(const QString &key, const QString &message);
    void waiting(const QString &message);

private:
    void work();
    void recordFirst();
    void dropConnection();

    Settings m_settings;
    PendingResults m_store;
    std::unique_ptr<Connection> m_connection;
    bool m_prepared = false;
    QList<TestResult> m_queue;
    QTimer m_retry{this};  // a child, so that it moves to the worker's thread with it
    int m_pauseMs = 0;
    bool m_stopped = false;
};
