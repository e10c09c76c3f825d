/*
 * Builds the database-side rights of a classroom: two roles, their grants on the tables present
 * now, and a trigger that extends those grants to question tables created later.
 * grantClassroomRights drives it all and issues its statements one by one through run() on the
 * caller's connection. It takes the theme tables from questionTablesOf, so a theme gets rights
 * here only if the catalogue lists it and its table exists. The journal tables, the recording
 * table and the recording procedure must already be there, since the grants name them directly.
 */
#include "tools/ClassroomRights.h"

#include "data/Connection.h"
#include "data/Identifier.h"
#include "data/Statement.h"
#include "journal/QuestionCounters.h"
#include "journal/RecordingProcedure.h"
#include "domain/ExamOptions.h"

namespace {

const QStringList bankTables = {QStringLiteral("TARVO_T"), QStringLiteral("SOVET"), QStringLiteral("TTOKA")};
const QStringList journalTables = {QStringLiteral("REZULTAT"), QStringLiteral("REZULTAT_OTV"),
                                   QStringLiteral("REZULTAT_SVOD"), QStringLiteral("REZULTAT_SVOD_TESTY"),
                                   QuestionCountersMarkTable};

bool roleExists(Connection &connection, const QString &role)
{
    // RDB$ROLES keeps an unquoted name in upper case and the comparison is exact, so role must
    // arrive upper-cased, as roleOf returns it. A lower-case name would look missing and lead to a
    // CREATE ROLE for a role that exists.
    return Statement(connection, QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = ?"))
               .scalar({role})
               .toLongLong()
        > 0;
}

void run(Connection &connection, const QString &sql)
{
    Statement(connection, sql).execute();
}

// Made by the database's owner; it runs as whoever creates a table, who owns the new table and may
// therefore give it away. Only tables of the question layout become readable for the seats.
QString newThemeTrigger(const ClassroomRoles &roles)
{
    // The name pattern matters because the name is pasted unquoted into the GRANT text. The count
    // must reach 5, one for each listed column: a table with VOPROS and OT1 to OT3 but no OT4
    // counts 4 and gets no grant.
    return QStringLiteral(
               "CREATE OR ALTER TRIGGER MEROVALIX_NOVAYA_TEMA AFTER CREATE TABLE AS"
               " DECLARE NAME VARCHAR(63);"
               " BEGIN"
               "  NAME = RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME');"
               "  IF (NAME SIMILAR TO '[A-Z][A-Z0-9_$]*' AND (SELECT COUNT(*) FROM RDB$RELATION_FIELDS"
               "   WHERE RDB$RELATION_NAME = :NAME AND RDB$FIELD_NAME IN ('VOPROS', 'OT1', 'OT2', 'OT3', 'OT4')) = 5) THEN"
               "  BEGIN"
               "   EXECUTE STATEMENT 'GRANT SELECT ON ' || NAME || ' TO ROLE %1';"
               "   EXECUTE STATEMENT 'GRANT ALL ON ' || NAME || ' TO ROLE %2';"
               "  END"
               " END")
        .arg(roles.seatRole, roles.editorRole);
}

} // namespace

QString roleOf(const QString &user)
{
    return user.toUpper() + QStringLiteral("_ROLE");
}

QStringList questionTablesOf(Connection &connection)
{
    // The join drops catalogue rows whose table does not exist, because a GRANT on such a name
    // would fail. Trimming and upper-casing let " tema1 " match TEMA1, DISTINCT folds repeated
    // rows into one, and the flag test keeps system tables out; a null flag counts as 0.
    Statement tables(connection,
                     QStringLiteral("SELECT DISTINCT UPPER(TRIM(T.FAIL)) FROM TARVO_T T"
                                    " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = UPPER(TRIM(T.FAIL))"
                                    " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
    tables.execute();
    QStringList names;
    for (const QVariantList &row : tables.rows()) {
        const QString name = row.value(0).toString();
        // Table names cannot be bound as statement parameters and end up inside GRANT text, so a
        // name that is not a plain identifier is left out and gets no rights.
        if (isPlainIdentifier(name))
            names << name;
    }
    return names;
}

void grantClassroomRights(Connection &connection, const ClassroomRoles &roles)
{
    for (const QString &role : {roles.seatRole, roles.editorRole}) {
        if (!roleExists(connection, role))
            run(connection, QStringLiteral("CREATE ROLE ") + role);
    }
    // Must come before the grants below, which name ExamOptionsTable for both roles.
    ensureExamOptionsTable(connection);
    const QStringList themes = questionTablesOf(connection);
    // The counters' mark, so that a seat's start-up sees them complete without trying to count them.
    for (const QString &table : bankTables + themes + QStringList{ExamOptionsTable, QuestionCountersMarkTable})
        run(connection, QStringLiteral("GRANT SELECT ON %1 TO ROLE %2").arg(table, roles.seatRole));
    // For recording, the seat gets only this insert and the procedure call; no journal table
    // except the counters' mark is granted to it here.
    run(connection, QStringLiteral("GRANT INSERT ON %1 TO ROLE %2").arg(RecordingInputTable, roles.seatRole));
    run(connection, QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO ROLE %2").arg(RecordingProcedure, roles.seatRole));

    for (const QString &table : bankTables + themes + journalTables + QStringList{QStringLiteral("PSWRD"), ExamOptionsTable})
        run(connection, QStringLiteral("GRANT ALL ON %1 TO ROLE %2").arg(table, roles.editorRole));
    run(connection, QStringLiteral("GRANT INSERT ON %1 TO ROLE %2").arg(RecordingInputTable, roles.editorRole));
    run(connection, QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO ROLE %2").arg(RecordingProcedure, roles.editorRole));
    // Themes: a new question table, and deleting one, whoever made it.
    run(connection, QStringLiteral("GRANT CREATE TABLE TO ROLE ") + roles.editorRole);
    run(connection, QStringLiteral("GRANT DROP ANY TABLE TO ROLE ") + roles.editorRole);
    run(connection, newThemeTrigger(roles));
}
