/*
 * Builds the SQL text for one table from its field list: the select that fills the view, reads of
 * a single row by key, and the statements that change a row. Column lists passed in are field
 * indexes, and their order fixes the order of the parameters the caller supplies. The order of
 * selected columns matters as much, because callers pick results by position.
 */
#include "data/DatasetSql.h"

#include "data/Identifier.h"

#include <QStringList>

namespace {
// This question mark is the last one in its statement, so the key follows the column values of an
// UPDATE.
const QString ByKey = QStringLiteral(" WHERE RDB$DB_KEY = ?");
const QString RecordVersion = QStringLiteral("RDB$RECORD_VERSION");
} // namespace

DatasetSql::DatasetSql(const QString &tableName, const QList<DatasetField> &fields)
    : m_table(quotedTableName(tableName)), m_fields(fields)
{
}

QString DatasetSql::quoted(const QString &fieldName)
{
    // Firebird matches a quoted name exactly, letter case included, and lets it be a reserved
    // word.
    return u'"' + fieldName + u'"';
}

QString DatasetSql::names(const QList<int> &columns) const
{
    QStringList names;
    for (int column : columns)
        names.append(quoted(m_fields.at(column).name));
    return names.join(QStringLiteral(", "));
}

QString DatasetSql::select(const QString &rowCondition, const QString &orderBy) const
{
    // For fields A, B (a blob) and C the result is key, A, C; rowFrom() relies on this order to
    // spread the values back over the fields.
    QStringList names{QStringLiteral("RDB$DB_KEY")};
    for (const DatasetField &field : m_fields) {
        if (!field.blob)
            names.append(quoted(field.name));
    }
    QString sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table;
    if (!rowCondition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + rowCondition + u')';
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + quoted(orderBy);
    return sql;
}

QString DatasetSql::blobIds(int identityField) const
{
    // The result holds the blob IDs, the record version, then the identity if there is one: with
    // two blobs, the version is at 2 and the identity at 3.
    QStringList names;
    for (const DatasetField &field : m_fields) {
        if (field.blob)
            names.append(quoted(field.name));
    }
    if (names.isEmpty())
        return {};
    // The IDs are kept with the record version to tell later whether the row still holds these
    // very blobs without reading them again.
    names.append(RecordVersion);
    // Keys outlive the transaction that read them (every change is committed at once), and a
    // deleted row's key can be taken by a new row: the identity column tells them apart.
    if (identityField >= 0)
        names.append(quoted(m_fields.at(identityField).name));
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table + ByKey;
}

QString DatasetSql::row(bool locked) const
{
    // Blobs are included here, so a value's position equals its field index, and the record
    // version sits right after the last field.
    QStringList names;
    for (const DatasetField &field : m_fields)
        names.append(quoted(field.name));
    names.append(RecordVersion);
    QString sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_table + ByKey;
    // Firebird holds this lock until the transaction ends or the savepoint is undone, so the
    // compared row cannot change before the statement that follows.
    if (locked)
        sql += QStringLiteral(" WITH LOCK");
    return sql;
}

QString DatasetSql::update(const QList<int> &columns) const
{
    // Needs at least one column, or SET would have nothing after it; post() calls this only with a
    // non-empty list.
    QStringList assignments;
    for (int column : columns)
        assignments.append(quoted(m_fields.at(column).name) + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", ")) + ByKey;
}

QString DatasetSql::insert(const QList<int> &columns) const
{
    // An empty column list in brackets is not valid SQL, so a row with no field set takes this
    // form. Both forms return the key, by which post() reads the new row back.
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" DEFAULT VALUES RETURNING RDB$DB_KEY");
    const QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + names(columns) + QStringLiteral(") VALUES (")
        + marks.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING RDB$DB_KEY");
}

QString DatasetSql::remove() const
{
    return QStringLiteral("DELETE FROM ") + m_table + ByKey;
}
