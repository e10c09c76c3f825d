#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace Firebird { class IAttachment; class ITransaction; class IStatus; class IMaster; }
class Dataset;
class QTimer;

// How long a window's connection keeps a transaction after its last use.
inline constexpr int IdleTransactionMs = 2000;

// One attachment with its default transaction. Texts cross the boundary in Windows-1251.
class Connection : public QObject {
    Q_OBJECT
public:
    enum class TransactionKind {
        ReadCommittedNowait,  // read_committed, rec_version, nowait
        ServerDefault         // concurrency, wait
    };

    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;  // disconnects, which commits

    void setDatabase(const QString &location);  // file path or host:path
    QString database() const { return m_database; }
    void setAccount(const QString &user, const QString &password);
    void setRole(const QString &role) { m_role = role; }  // empty: no role
    QString user() const { return m_user; }
    QString role() const { return m_role; }
    void setTransactionKind(TransactionKind kind) { m_kind = kind; }
    TransactionKind transactionKind() const { return m_kind; }
    // The transaction commits by itself when the last dataset using it closes.
    void setCommitWhenLastDatasetCloses(bool on) { m_commitOnLastClose = on; }

    void open();           // throws DatabaseError
    // Creates the database file (page size 8192, default character set WIN1251) and stays attached.
    // It is built with forced writes off; close() turns them on.
    void create();
    void close();          // closes every dataset, commits, detaches
    bool isOpen() const;

    // A transaction left open while the program idles holds back the server's clean-up of old
    // record versions for every seat: with this on, the transaction commits by itself once the
    // connection's thread has been idle for the given time (never during a unit of work).
    void setCommitWhenIdle(int milliseconds);
    // Whether the program is idle enough for that (the windows' side: no modal dialog at work).
    static void setIdleRule(std::function<bool()> rule);

    // After the server or the network went away: whether the attachment still answers.
    bool isAlive();
    // Attaches anew, dropping the dead attachment with its transaction; each view keeps its rows
    // and current row and prepares its queries again. Throws DatabaseError when the server does
    // not answer yet.
    void reattach();
    // The open connections of the calling thread, for mending them all after a lost connection.
    static QList<Connection *> openConnectionsOfThisThread();
    // A trial: whether the server takes a new attachment with this connection's location and
    // account (detached at once). It holds copies of them, so another thread may run it.
    std::function<bool()> attachingTrial() const;

    void commit();         // commits and starts the next transaction at once
    void rollback();
    // After a failure that is being reported: a rollback that fails as well (the connection lost)
    // adds nothing to it.
    void rollbackQuietly();
    // A dataset's post or delete is committed at once, keeping open cursors, so that a killed
    // process loses nothing posted. While a unit of work holds commits (several steps that stand
    // or fall together) the changes wait for the unit's own commit.
    void commitChange();
    class CommitHold {
    public:
        explicit CommitHold(Connection &connection) : m_connection(connection) { ++m_connection.m_commitHolds; }
        ~CommitHold() { --m_connection.m_commitHolds; }
        CommitHold(const CommitHold &) = delete;
        CommitHold &operator=(const CommitHold &) = delete;

    private:
        Connection &m_connection;
    };

    // For Statement and Dataset.
    Firebird::IAttachment *attachment() const;
    Firebird::ITransaction *transaction();  // starts one when none is running
    Firebird::IMaster *master() const;

    void registerDataset(Dataset *dataset);
    void unregisterDataset(Dataset *dataset);
    void datasetClosed(Dataset *dataset);

signals:
    void aboutToClose();
    void reattached();

private:
    struct Private;
    std::unique_ptr<Private> d;
    QString m_database;
    QString m_user, m_password, m_role;
    TransactionKind m_kind = TransactionKind::ReadCommittedNowait;
    bool m_commitOnLastClose = false;
    int m_commitHolds = 0;
    QTimer *m_idleCommit = nullptr;
    void forgetDeadTransaction();
    void scheduleIdleCommit();
};
