#pragma once

class Connection;
struct TestResult;

// Writes finished and abandoned tests into the journal. Each test is written and committed at
// once in a transaction of its own, on an attachment that serves nothing else, so that no other
// window's pending work is committed with it.
class ResultRecorder {
public:
    explicit ResultRecorder(Connection &connection) : m_connection(connection) {}

    // Makes the journal's tables when the database has none yet (a database made before the
    // journal gets them on the first start). Throws DatabaseError with the reason in Russian.
    void prepare();
    // The journal's tables were made ready on this connection before.
    void skipPreparing() { m_prepared = true; }

    // Writes the test and its questions; sets result.id. Throws DatabaseError, with the reason in
    // Russian when the database has no journal tables and they cannot be made.
    void record(TestResult &result);

private:
    Connection &m_connection;
    bool m_prepared = false;
};

// How long a recording waits for other seats meeting it on the theme's counters.
inline constexpr int ContentionPatienceMs = 10000;

// Writes the test through the recording procedure and commits; used by ResultRecorder. The server
// judges the answers again: a test whose counts or grade do not match them is refused.
void writeTestResult(Connection &connection, TestResult &result);
