#pragma once

#include "data/Settings.h"
#include "support/FirebirdServer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

class Connection;

// A classroom on a private loopback Firebird server: the demo bank set up as merovalix-classroom
// does it, with the seat and editor accounts and the seat settings file (merovalix.ini) in a
// temporary folder. Used by the tests and by the benchmarks of many seats at once.
class Classroom {
public:
    // False, with failureReason(), when no server could be started or the set-up failed.
    bool start();
    QString failureReason() const { return m_reason; }

    QString location() const { return m_location; }           // host/port:path
    QString seatFolder() const { return m_dir.path(); }       // holds the seat settings file
    DatabaseAccount seat() const;
    static DatabaseAccount administrator();

    static std::unique_ptr<Connection> attach(const QString &location, const DatabaseAccount &account);

private:
    FirebirdServer m_server;
    QTemporaryDir m_dir;
    QString m_location;
    QString m_reason;
};

// What seats recording at once did.
struct RecordingRun {
    QStringList keys;            // the test key of every test recorded
    qsizetype answers = 0;       // questions asked in them
    QList<double> latencies;     // milliseconds from a test's first try until it was recorded
    int givenUp = 0;             // times writeTestResult gave up on other seats' changes
    QStringList failures;        // any other error, which ends its seat
};

// `seats` attachments of the seat account, each recording finished tests of the demo theme
// MEROVALIX1 (a few of its questions each, answered at random, the counts honest) one after another
// until `duration` is over. A test that writeTestResult gives up on is recorded again with the same
// key, as a recorder that never drops a result does, until it is in.
RecordingRun recordAtOnce(const Classroom &classroom, int seats, std::chrono::milliseconds duration);
