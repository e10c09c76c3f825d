#pragma once

#include "data/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh database file with the full schema (question table MEROVALIX1 with its indexes, TARVO_T
// with the default catalogue row, SOVET, TTOKA, PSWRD) in its own temporary folder, removed
// afterwards. Construction throws DatabaseError when the database cannot be made.
//
//     TestDatabase db(20);          // 20 questions in MEROVALIX1
//     Dataset view(db.connection());
//     auto other = db.openConnection();   // a second attachment with a transaction of its own
class TestDatabase {
public:
    explicit TestDatabase(int questionCount = 0);
    ~TestDatabase();

    QString path() const { return m_path; }            // the database file
    QString directory() const { return m_dir.path(); }  // its folder, a place for other test files
    // What a connection names: the path, or "host/port:path" while a server is in use.
    QString location() const;
    // Attached, read_committed/rec_version/nowait transaction, account SYSDBA/masterkey; its
    // transaction is left to the caller to commit.
    Connection &connection() { return m_connection; }
    std::unique_ptr<Connection> openConnection() const;

    // Runs isql-fb with character set WIN1251 on the database and returns what it printed (bytes in
    // Windows-1251). The fixture's own connection is closed meanwhile, since the embedded engine
    // keeps the file for one process, and opened again afterwards.
    QByteArray isql(const QString &script);
    // Turns the file read-only with gfix; the fixture's own connection is closed first and left
    // closed. Returns whether gfix did it.
    bool makeReadOnly();

    // Appends questions numbered from count+1: ID "261216" followed by the number in five digits
    // (so ID order is number order), NOM the number, texts "Вопрос N" and "Ответ K вопроса N",
    // author "Автор N", answer 1 marked "Правильный ответ", BOOLG "F", no picture. Commits.
    static void addQuestions(Connection &connection, const QString &table, int count);
    // What the server's monitoring tables (MON$ATTACHMENT_ID) call the connection's attachment.
    static qint64 attachmentId(Connection &connection);

    // From now on databases are made and reached through the Firebird server at "host/port"
    // (empty: the embedded engine again).
    static void useServer(const QString &hostAndPort);

private:
    QTemporaryDir m_dir;
    QString m_path;
    Connection m_connection;
};
