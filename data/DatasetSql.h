#pragma once

#include <QList>
#include <QString>

// A column of a table a Dataset shows, as the system tables describe it.
struct DatasetField {
    QString name;
    bool blob = false;
    bool binary = false;  // a blob of any subtype but text
    int width = 0;        // characters of CHAR and VARCHAR; 0 otherwise
};

// The SQL texts a Dataset runs on one table. Names enter the text only quoted and only as the
// system tables gave them (the table name is checked first); values always travel as parameters.
// Rows are addressed by RDB$DB_KEY, the last parameter of each row statement.
class DatasetSql {
public:
    DatasetSql(const QString &tableName, const QList<DatasetField> &fields);  // throws DatabaseError for a bad name

    // The key, then every short (not blob) column in order; the row condition is left out when
    // the rows are picked on the client's side.
    QString select(const QString &rowCondition, const QString &orderBy) const;
    // The blob IDs of one row, its record version and, where the table has one, its identity
    // field; empty when the table has no blob columns.
    QString blobIds(int identityField) const;
    // Every column of one row with its record version; locked: WITH LOCK, until the commit.
    QString row(bool locked) const;
    // The given columns (field indexes), set from parameters in the same order.
    QString update(const QList<int> &columns) const;
    // A new row with the given columns (DEFAULT VALUES when none), returning its key.
    QString insert(const QList<int> &columns) const;
    QString remove() const;

    static QString quoted(const QString &fieldName);

private:
    QString names(const QList<int> &columns) const;
    QString m_table;  // quoted
    QList<DatasetField> m_fields;
};
