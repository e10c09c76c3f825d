#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace Firebird { class IAttachment; class ITransaction; class IStatus; class IMaster; }
class Dataset;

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
    // The transaction commits by itself when the last dataset using it closes.
    void setCommitWhenLastDatasetCloses(bool on) { m_commitOnLastClose = on; }

    void open();           // throws DatabaseError
    void create();         // creates the database file (page size 8192, default character set WIN1251) and stays attached
    void close();          // closes every dataset, commits, detaches
    bool isOpen() const;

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

private:
    struct Private;
    std::unique_ptr<Private> d;
    QString m_database;
    QString m_user, m_password, m_role;
    TransactionKind m_kind = TransactionKind::ReadCommittedNowait;
    bool m_commitOnLastClose = false;
    int m_commitHolds = 0;
};
