/*
 * Keeps the examiner's two switches as name and 0-or-1 rows of one table. Reading falls back to
 * the defaults when the table is missing and never creates it, while writing creates it first.
 * Both find a switch by the same name constants, so changing a constant would orphan the rows
 * already stored.
 */
#include "domain/ExamOptions.h"

#include "data/Connection.h"
#include "data/Statement.h"

namespace {

const QString shuffleName = QStringLiteral("PEREMESHIVAT_OTVETY");
const QString severalName = QStringLiteral("NESKOLKO_PRAVILNYH");

bool tableExists(Connection &connection)
{
    // The system table holds unquoted names in upper case, so ExamOptionsTable must be upper case
    // to match.
    return Statement(connection, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"))
               .scalar({ExamOptionsTable})
               .toLongLong()
        > 0;
}

} // namespace

void ensureExamOptionsTable(Connection &connection)
{
    if (tableExists(connection))
        return;
    Statement(connection, QStringLiteral("CREATE TABLE %1 (IMYA VARCHAR(32) NOT NULL PRIMARY KEY,"
                                         " ZNACHENIE SMALLINT NOT NULL)")
                              .arg(ExamOptionsTable))
        .execute();
    // Firebird lets statements use a new table only after this commit, and writeExamOptions
    // prepares its own right afterwards.
    connection.commit();
}

ExamOptions readExamOptions(Connection &connection)
{
    ExamOptions options;
    if (!tableExists(connection))
        return options;
    Statement values(connection, QStringLiteral("SELECT IMYA, ZNACHENIE FROM %1").arg(ExamOptionsTable));
    values.execute();
    // Rows with other names are skipped, and any nonzero value counts as on.
    for (const QVariantList &row : values.rows()) {
        const QString name = row.value(0).toString().trimmed();
        const bool on = row.value(1).toInt() != 0;
        if (name == shuffleName)
            options.shuffleAnswers = on;
        else if (name == severalName)
            options.markSeveralRight = on;
    }
    return options;
}

void writeExamOptions(Connection &connection, const ExamOptions &options)
{
    ensureExamOptionsTable(connection);
    Statement store(connection,
                    QStringLiteral("UPDATE OR INSERT INTO %1 (IMYA, ZNACHENIE) VALUES (?, ?) MATCHING (IMYA)").arg(ExamOptionsTable));
    store.execute({shuffleName, int(options.shuffleAnswers)});
    store.execute({severalName, int(options.markSeveralRight)});
    connection.commit();
}
