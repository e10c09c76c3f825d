/*
 * Writes queued tests to the journal one at a time, on a single connection that is opened when
 * first needed. The start, a new test and the retry timer all lead into work, which empties the
 * queue from its front. A recorded test leaves both the queue and the store, and a refused one is
 * set aside. Any other database error leaves the test at the front and starts the timer. After
 * stop, work does nothing more.
 */
#include "journal/RecordingWorker.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "journal/RecordingProcedure.h"
#include "journal/ResultRecorder.h"

#include <QRandomGenerator>

RecordingWorker::RecordingWorker(const Settings &settings, PendingResults store, QList<TestResult> kept)
    : m_settings(settings), m_store(std::move(store)), m_queue(std::move(kept))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &RecordingWorker::work);
}

RecordingWorker::~RecordingWorker() = default;

void RecordingWorker::start()
{
    work();
}

void RecordingWorker::enqueue(const TestResult &result)
{
    for (const TestResult &queued : std::as_const(m_queue)) {
        if (queued.key == result.key)
            return;
    }
    m_queue << result;
    // A new test is tried at once, whatever pause the earlier ones are in.
    m_pauseMs = 0;
    m_retry.stop();
    work();
}

void RecordingWorker::stop()
{
    m_stopped = true;
    m_retry.stop();
    dropConnection();
}

void RecordingWorker::dropConnection()
{
    if (!m_connection)
        return;
    try {
        m_connection->close();
    } catch (const DatabaseError &) {
    }
    m_connection.reset();
    m_prepared = false;
}

void RecordingWorker::work()
{
    while (!m_stopped && !m_queue.isEmpty()) {
        try {
            recordFirst();
            m_pauseMs = 0;
        } catch (const DatabaseError &error) {
            const QString refusal = recordingRefusalMessage(error.details());
            if (!refusal.isEmpty()) {
                // The refused test leaves the queue, so it does not hold up those behind it. No
                // rollback is needed here, as writeTestResult has rolled back before throwing a
                // refusal.
                const TestResult refusedTest = m_queue.takeFirst();
                m_store.setAside(refusedTest.key, error.details());
                emit refused(refusedTest.key, error.message());
                continue;
            }
            // A connection that broke is attached anew at the next try; any other failure may
            // pass as well (a full disk freed, a lock released), so nothing is given up.
            if (error.cause() == DatabaseError::Cause::ConnectionLost || !m_connection || !m_connection->isOpen())
                dropConnection();
            else
                m_connection->rollbackQuietly();
            emit waiting(error.message());
            // Failures in a row give pauses of 250, 500, 1000, 2000 and then 4000 ms. The random
            // part adds up to a quarter (0 to 1000 ms at 4000), so that seats that failed together
            // do not all return together.
            m_pauseMs = qMin(LongestPauseMs, m_pauseMs == 0 ? 250 : m_pauseMs * 2);
            m_retry.start(m_pauseMs + int(QRandomGenerator::global()->bounded(m_pauseMs / 4 + 1)));
            return;
        }
    }
}

void RecordingWorker::recordFirst()
{
    if (!m_connection) {
        auto connection = std::make_unique<Connection>();
        setLocationAndAccount(*connection, m_settings);
        connection->open();
        // Kept only once open has succeeded, so a failed opening leaves m_connection empty and the
        // next try starts afresh.
        m_connection = std::move(connection);
    }
    ResultRecorder recorder(*m_connection);
    if (m_prepared)
        recorder.skipPreparing();
    recorder.record(m_queue.first());
    m_prepared = true;
    const TestResult done = m_queue.takeFirst();
    // Dropped after the commit inside record, so a test cut off before that is still in the store.
    m_store.drop(done.key);
    emit recorded(done.key, done.id);
}
