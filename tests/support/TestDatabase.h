#pragma once

#include "data/Connection.h"

#include <QString>
#include <QTemporaryDir>

// A fresh database file with the full schema (question table MEROVALIX1 with its indexes, TARVO_T
// with the default catalogue row, SOVET, TTOKA, PSWRD) in its own temporary folder, removed
// afterwards. Construction throws DatabaseError when the database cannot be made.
//
//     TestDatabase db(20);          // 20 questions in MEROVALIX1
//     Dataset view(db.connection());
//     ... or open connections of your own on db.path().
class TestDatabase {
public:
    explicit TestDatabase(int questionCount = 0);
    ~TestDatabase();

    QString path() const { return m_path; }            // the database file
    QString directory() const { return m_dir.path(); }  // its folder, a place for other test files
    // Attached, read_committed/rec_version/nowait transaction, account SYSDBA/masterkey; its
    // transaction is left to the caller to commit.
    Connection &connection() { return m_connection; }

    // Appends questions numbered from count+1: ID "261216" followed by the number in five digits
    // (so ID order is number order), NOM the number, texts "Вопрос N" and "Ответ K вопроса N",
    // author "Автор N", answer 1 marked "Правильный ответ", BOOLG "F", no picture. Commits.
    static void addQuestions(Connection &connection, const QString &table, int count);

private:
    QTemporaryDir m_dir;
    QString m_path;
    Connection m_connection;
};
