#pragma once

#include "journal/TestResult.h"

#include <QList>
#include <optional>
#include <QString>

// Tests that ended but are not yet in the journal, kept as files on this computer until the
// journal has them: one file per test, named by the test's key, written whole or not at all.
class PendingResults {
public:
    // folder: where the files live; database: the location they belong to (a file of another
    // database stays for that database).
    PendingResults(QString folder, QString database);

    // The user's data folder for this program.
    static QString defaultFolder();

    // Writes the test (its key must be set) and makes the file durable before returning. Throws
    // DatabaseError with the reason in Russian when the file cannot be written.
    void keep(const TestResult &result) const;
    // The tests kept for this database, oldest first; unreadable files are moved aside.
    QList<TestResult> kept() const;
    bool isKept(const QString &key) const;
    // Once the journal holds the test.
    void drop(const QString &key) const;
    // A test the journal refuses for good goes to "refused" beside, with the reason, for an examiner.
    void setAside(const QString &key, const QString &reason) const;

    QString folder() const { return m_folder; }

private:
    QString fileOf(const QString &key) const;
    void moveAside(const QString &fileName, const QString &reason) const;

    QString m_folder;
    QString m_database;
};

// The test as the pending file holds it, and back; a text that is no such file gives std::nullopt.
QByteArray pendingFileContents(const TestResult &result, const QString &database);
std::optional<TestResult> testFromPendingFile(const QByteArray &contents, QString *database = nullptr);
