/*
 * Hands ended tests to a worker on its own thread and keeps the set of keys still waiting. submit
 * writes the test to the store and queues it for the worker; the worker's signals come back to
 * this object's thread, where forget removes the key. m_pending is therefore touched by one thread
 * and needs no lock.
 */
#include "journal/BackgroundRecorder.h"

#include "data/DatabaseError.h"
#include "journal/RecordingWorker.h"

BackgroundRecorder::BackgroundRecorder(const Settings &settings, const QString &pendingFolder, QObject *parent)
    : QObject(parent), m_store(pendingFolder, settings.databaseLocation)
{
    // Known at once, so that the window can say from the start that tests wait.
    const QList<TestResult> kept = m_store.kept();
    for (const TestResult &test : kept)
        m_pending.insert(test.key);
    m_thread.setObjectName(QStringLiteral("journal recorder"));
    // Created without a parent, because Qt does not move an object that has one to another thread.
    m_worker = new RecordingWorker(settings, m_store, kept);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // The key is forgotten before the signal is passed on, so a listener already finds
    // isPending(key) false.
    connect(m_worker, &RecordingWorker::recorded, this, [this](const QString &key, qint64 id) {
        forget(key);
        emit recorded(key, id);
    });
    connect(m_worker, &RecordingWorker::refused, this, [this](const QString &key, const QString &message) {
        forget(key);
        emit refused(key, message);
    });
    connect(m_worker, &RecordingWorker::waiting, this, &BackgroundRecorder::waiting);
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, &RecordingWorker::start, Qt::QueuedConnection);
}

BackgroundRecorder::~BackgroundRecorder()
{
    // Blocks until the worker has run stop, so destroying the recorder from the worker's thread
    // would deadlock. The thread must have ended before m_thread is destroyed.
    QMetaObject::invokeMethod(m_worker, &RecordingWorker::stop, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void BackgroundRecorder::submit(const TestResult &result)
{
    try {
        m_store.keep(result);
    } catch (const DatabaseError &error) {
        emit waiting(error.message());
    }
    m_pending.insert(result.key);
    emit pendingCountChanged(pendingCount());
    // The test is copied into the call, which runs later on the other thread.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, result] { worker->enqueue(result); }, Qt::QueuedConnection);
}

void BackgroundRecorder::forget(const QString &key)
{
    m_pending.remove(key);
    emit pendingCountChanged(pendingCount());
}
