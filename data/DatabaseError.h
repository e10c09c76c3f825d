#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error of the database layer: Firebird's own message (decoded) or ours, in Russian.
class DatabaseError : public std::exception {
public:
    explicit DatabaseError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
