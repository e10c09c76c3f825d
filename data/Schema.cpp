#include "data/Schema.h"

#include "data/Connection.h"
#include "data/Identifier.h"
#include "data/Statement.h"

// Types of the columns whose layout is not fixed by the question table:
// - TARVO_T: FAIL VARCHAR(16) (a table name), TEMA VARCHAR(64), ID VARCHAR(16) (an ID routine value).
// - SOVET: NOM INTEGER, TEKST BLOB SUB_TYPE 0 (rich text kept byte for byte).
// - TTOKA: every value column is VARCHAR(16), because the exercise window shows values exactly as
//   typed and stored (numbers with a comma or a fraction included) and treats an empty text as "no
//   element"; N is VARCHAR(8) like a question number; CXEMA1 and CXEMA2 are BLOB SUB_TYPE 0 (BMP images).
// - PSWRD: PSWRD VARCHAR(16), wide enough for the encoded password hash.

QString questionTableCreateStatement(const QString &tableName)
{
    const QStringList lines = {
        QStringLiteral("CREATE TABLE ") + checkedTableName(tableName) + QStringLiteral("("),
        QStringLiteral(" ID VARCHAR(16),"),
        QStringLiteral(" NOM VARCHAR(8),"),
        QStringLiteral(" VOPROS BLOB SUB_TYPE 1 SEGMENT SIZE 80,"),
        QStringLiteral(" OTVET1  BLOB SUB_TYPE 1 SEGMENT SIZE 80,"),
        QStringLiteral(" OTVET2  BLOB SUB_TYPE 1 SEGMENT SIZE 80,"),
        QStringLiteral(" OTVET3  BLOB SUB_TYPE 1 SEGMENT SIZE 80,"),
        QStringLiteral(" OTVET4  BLOB SUB_TYPE 1 SEGMENT SIZE 80,"),
        QStringLiteral(" AUTOR VARCHAR(128),"),
        QStringLiteral(" OT1 VARCHAR(16),"),
        QStringLiteral(" OT2 VARCHAR(16),"),
        QStringLiteral(" OT3 VARCHAR(16),"),
        QStringLiteral(" OT4 VARCHAR(16),"),
        QStringLiteral(" BOOLG VARCHAR(1),"),
        QStringLiteral(" IMAG BLOB SUB_TYPE 0 SEGMENT SIZE 80 )"),
    };
    return lines.join(u'\n');
}

QStringList schemaStatements()
{
    return {
        questionTableCreateStatement(DefaultQuestionTable),
        QStringLiteral("CREATE INDEX MEROVALIX1_IDX1 ON MEROVALIX1 (ID)"),
        QStringLiteral("CREATE INDEX MEROVALIX1_IDX2 ON MEROVALIX1 (NOM)"),
        QStringLiteral("CREATE TABLE TARVO_T (FAIL VARCHAR(16), TEMA VARCHAR(%1), ID VARCHAR(16))").arg(ThemeTitleWidth),
        QStringLiteral("CREATE UNIQUE INDEX FAIL ON TARVO_T (FAIL)"),
        QStringLiteral("CREATE INDEX TEMA ON TARVO_T (TEMA)"),
        QStringLiteral("CREATE TABLE SOVET (NOM INTEGER, TEKST BLOB SUB_TYPE 0 SEGMENT SIZE 80)"),
        QStringLiteral("CREATE INDEX SOVET_IDX1 ON SOVET (NOM)"),
        QStringLiteral("CREATE TABLE TTOKA (N VARCHAR(8), TT1 VARCHAR(16), TT2 VARCHAR(16), INAG VARCHAR(16),"
                       " CXEMA1 BLOB SUB_TYPE 0 SEGMENT SIZE 80, CXEMA2 BLOB SUB_TYPE 0 SEGMENT SIZE 80,"
                       " IA VARCHAR(16), IB VARCHAR(16), IC VARCHAR(16), IO VARCHAR(16))"),
        QStringLiteral("CREATE TABLE PSWRD (PSWRD VARCHAR(16))"),
    };
}

void createSchema(Connection &connection)
{
    for (const QString &sql : schemaStatements())
        Statement(connection, sql).execute();
    connection.commit();
}

void insertDefaultCatalogueRow(Connection &connection)
{
    Statement(connection, QStringLiteral("INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES (?, ?, ?)"))
        .execute({DefaultQuestionTable, DefaultThemeTitle, QString()});
    connection.commit();
}
