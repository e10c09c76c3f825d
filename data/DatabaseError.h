#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one error of the database layer: a message in Russian for the user and, where the engine
// reported it, the engine's own text for "Подробности".
class DatabaseError : public std::exception {
public:
    explicit DatabaseError(QString message, QString details = {});
    const QString &message() const { return m_message; }
    const QString &details() const { return m_details; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_details;
    QByteArray m_utf8;
};
