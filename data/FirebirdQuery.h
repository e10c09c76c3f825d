#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Connection;
namespace Firebird { class IStatement; class IMessageMetadata; }

// One prepared SQL text on a connection's current transaction: binds QVariant parameters and
// decodes result rows. Used by Statement and by Dataset, which keeps its queries prepared while
// it is open. Every failure is a DatabaseError.
class FirebirdQuery {
public:
    FirebirdQuery(Connection &connection, const QString &sql);
    ~FirebirdQuery();
    FirebirdQuery(const FirebirdQuery &) = delete;
    FirebirdQuery &operator=(const FirebirdQuery &) = delete;

    QStringList columnNames() const { return m_columns; }
    bool returnsRows() const;

    // Runs with the parameters; rows of a select (or the one row of RETURNING) are decoded.
    // maxRows limits how many are fetched (-1: all).
    QList<QVariantList> run(const QVariantList &parameters = {}, int maxRows = -1);

private:
    Connection &m_connection;
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IMessageMetadata *m_input = nullptr;
    Firebird::IMessageMetadata *m_output = nullptr;
    QStringList m_columns;
    bool m_hasCursor = false;
};
