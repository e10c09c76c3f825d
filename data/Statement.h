#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Connection;

// Runs one SQL text with parameters on a connection's transaction. Values travel only as
// parameters; text values are converted to Windows-1251 and refused if they cannot be.
class Statement {
public:
    explicit Statement(Connection &connection, QString sql = {});
    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }

    // Runs the statement; a select's rows are fetched completely and kept.
    // Text blobs arrive as QString, binary blobs as QByteArray, NULL as an invalid QVariant.
    void execute(const QVariantList &parameters = {});
    const QList<QVariantList> &rows() const { return m_rows; }
    QStringList columnNames() const { return m_columns; }

    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QVariantList &parameters = {});

private:
    Connection &m_connection;
    QString m_sql;
    QList<QVariantList> m_rows;
    QStringList m_columns;
};

// "Select count(*) from " followed directly by the table name; the name must already have passed
// the plain-identifier rule.
QString countStatementText(const QString &tableName);

struct RowCount {
    QString text;
    qint32 value = 0;
};
RowCount countRows(Connection &connection, const QString &tableName);
