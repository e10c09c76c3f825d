/*
 * Runs SQL through a short-lived FirebirdQuery and keeps the rows and column names, which stay
 * readable after the query object is gone.
 */
#include "data/Statement.h"

#include "data/FirebirdQuery.h"
#include "data/Identifier.h"

Statement::Statement(Connection &connection, QString sql)
    : m_connection(connection), m_sql(std::move(sql))
{
}

void Statement::execute(const QVariantList &parameters)
{
    // Cleared first, so a run that throws leaves no rows from an earlier one.
    m_rows.clear();
    m_columns.clear();
    FirebirdQuery query(m_connection, m_sql);
    m_rows = query.run(parameters);
    m_columns = query.columnNames();
}

QVariant Statement::scalar(const QVariantList &parameters)
{
    execute(parameters);
    if (m_rows.isEmpty() || m_rows.first().isEmpty())
        return {};
    return m_rows.first().first();
}

QString countStatementText(const QString &tableName)
{
    return QStringLiteral("Select count(*) from ") + tableName;
}

RowCount countRows(Connection &connection, const QString &tableName)
{
    Statement statement(connection, countStatementText(checkedTableName(tableName)));
    RowCount count;
    count.text = statement.scalar().toString();
    // toInt() gives 0 for text that is not a number.
    count.value = count.text.toInt();
    return count;
}
