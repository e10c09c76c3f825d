#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error of the database layer: a message in Russian for the user and, where the engine
// reported it, the engine's own text for "Подробности".
class DatabaseError : public std::exception {
public:
    // What the engine reported, where callers may act on it.
    enum class Cause {
        Other,
        ConcurrentChange,  // another seat holds or has just changed the rows: repeating may succeed
        DuplicateKey,      // a unique key already holds the value, perhaps another seat's new row
        AccountRefused,    // the server does not know the user name or the password
        MissingFile,       // no database file at the location
        ConnectionLost,    // the server, the network or the database went away: attaching again may succeed
        DiskFull,          // the disk of the database or of the engine's work files is full
    };

    explicit DatabaseError(QString message, QString details = {}, Cause cause = Cause::Other);
    const QString &message() const { return m_message; }
    const QString &details() const { return m_details; }
    Cause cause() const { return m_cause; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_details;
    QByteArray m_utf8;
    Cause m_cause = Cause::Other;
};
