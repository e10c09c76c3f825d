#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private Firebird server for tests: /usr/sbin/firebird on 127.0.0.1 at a free port, with its
// own configuration, lock folder and security database (account SYSDBA/masterkey) in a temporary
// folder, so it touches no installed server. Stopped when destroyed.
class FirebirdServer {
public:
    FirebirdServer() = default;
    ~FirebirdServer();

    // False, with failureReason(), when no server could be started.
    bool start();
    QString failureReason() const { return m_reason; }
    QString hostAndPort() const;  // "127.0.0.1/port"
    // As a crash would: SIGKILL, the attachments left without a word.
    void kill();
    // The same server again, on the same port with the same databases, after kill().
    bool restart();

private:
    bool fail(const QString &reason);
    QProcessEnvironment environment() const;
    bool launch();

    QTemporaryDir m_root;
    QProcess m_server;
    quint16 m_port = 0;
    QString m_reason;
};
