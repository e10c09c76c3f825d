#include "journal/QuestionCounters.h"

#include "data/Statement.h"
#include "journal/JournalSchema.h"

namespace {

// A question is counted under its ID, which survives renumbering, or without one under its number.
// Tests are told apart by their share right (DOLYA) alone, which is all the ranking needs.
const QString answerKeys = QStringLiteral("COALESCE(NULLIF(TRIM(O.VOPR_ID), ''), '#' || O.NOM) AS KLUCH,"
                                          " COALESCE(O.OTMETKI, '') AS OTMETKI, COALESCE(O.PRAV, 0) AS PRAV");

QString answersMerge(const QString &condition)
{
    return QStringLiteral(
               "MERGE INTO REZULTAT_SVOD S USING ("
               " SELECT R.FAIL, R.DOLYA, %2,"
               "  MIN(O.NOM) AS NOM, MAX(COALESCE(O.VOPR_ID, '')) AS VOPR_ID, COUNT(*) AS OTVETOV"
               " FROM REZULTAT R JOIN REZULTAT_OTV O ON O.REZ_ID = R.ID"
               " WHERE R.STATUS = '%3' AND R.DOLYA IS NOT NULL AND R.FAIL IS NOT NULL%1"
               " GROUP BY 1, 2, 3, 4, 5) N"
               " ON S.FAIL = N.FAIL AND S.DOLYA = N.DOLYA AND S.KLUCH = N.KLUCH AND S.OTMETKI = N.OTMETKI"
               " AND S.PRAV = N.PRAV"
               " WHEN MATCHED THEN UPDATE SET OTVETOV = S.OTVETOV + N.OTVETOV, NOM = MINVALUE(S.NOM, N.NOM),"
               "  VOPR_ID = MAXVALUE(S.VOPR_ID, N.VOPR_ID)"
               " WHEN NOT MATCHED THEN INSERT (FAIL, DOLYA, KLUCH, OTMETKI, PRAV, NOM, VOPR_ID, OTVETOV)"
               "  VALUES (N.FAIL, N.DOLYA, N.KLUCH, N.OTMETKI, N.PRAV, N.NOM, N.VOPR_ID, N.OTVETOV)")
        .arg(condition, answerKeys, FinishedStatus);
}

QString testsMerge(const QString &condition)
{
    return QStringLiteral(
               "MERGE INTO REZULTAT_SVOD_TESTY S USING ("
               " SELECT R.FAIL, R.DOLYA, COUNT(*) AS TESTOV FROM REZULTAT R"
               " WHERE R.STATUS = '%2' AND R.DOLYA IS NOT NULL AND R.FAIL IS NOT NULL%1"
               " GROUP BY 1, 2) N"
               " ON S.FAIL = N.FAIL AND S.DOLYA = N.DOLYA"
               " WHEN MATCHED THEN UPDATE SET TESTOV = S.TESTOV + N.TESTOV"
               " WHEN NOT MATCHED THEN INSERT (FAIL, DOLYA, TESTOV) VALUES (N.FAIL, N.DOLYA, N.TESTOV)")
        .arg(condition, FinishedStatus);
}

// A test deleted by any means takes its counts along (its answers are still there before it goes).
QString deletionTrigger()
{
    return QStringLiteral(
               "CREATE TRIGGER REZULTAT_SVOD_UDALENIE FOR REZULTAT BEFORE DELETE AS"
               " BEGIN"
               "  IF (OLD.STATUS = '%1' AND OLD.DOLYA IS NOT NULL AND OLD.FAIL IS NOT NULL) THEN"
               "  BEGIN"
               "   MERGE INTO REZULTAT_SVOD S USING ("
               "    SELECT %2, COUNT(*) AS OTVETOV FROM REZULTAT_OTV O WHERE O.REZ_ID = OLD.ID GROUP BY 1, 2, 3) N"
               "   ON S.FAIL = OLD.FAIL AND S.DOLYA = OLD.DOLYA AND S.KLUCH = N.KLUCH AND S.OTMETKI = N.OTMETKI"
               "   AND S.PRAV = N.PRAV"
               "   WHEN MATCHED THEN UPDATE SET OTVETOV = S.OTVETOV - N.OTVETOV;"
               "   DELETE FROM REZULTAT_SVOD WHERE FAIL = OLD.FAIL AND DOLYA = OLD.DOLYA AND OTVETOV <= 0;"
               "   UPDATE REZULTAT_SVOD_TESTY SET TESTOV = TESTOV - 1 WHERE FAIL = OLD.FAIL AND DOLYA = OLD.DOLYA;"
               "   DELETE FROM REZULTAT_SVOD_TESTY WHERE FAIL = OLD.FAIL AND DOLYA = OLD.DOLYA AND TESTOV <= 0;"
               "  END"
               " END")
        .arg(FinishedStatus, answerKeys);
}

} // namespace

QStringList questionCounterSchemaStatements()
{
    return {
        QStringLiteral("CREATE TABLE REZULTAT_SVOD ("
                       " FAIL VARCHAR(16) NOT NULL,"
                       " DOLYA DOUBLE PRECISION NOT NULL,"
                       " KLUCH VARCHAR(24) NOT NULL,"
                       " OTMETKI VARCHAR(4) NOT NULL,"
                       " PRAV SMALLINT NOT NULL,"
                       " NOM INTEGER,"
                       " VOPR_ID VARCHAR(16),"
                       " OTVETOV INTEGER NOT NULL,"
                       " CONSTRAINT REZULTAT_SVOD_PK PRIMARY KEY (FAIL, DOLYA, KLUCH, OTMETKI, PRAV))"),
        QStringLiteral("CREATE TABLE REZULTAT_SVOD_TESTY ("
                       " FAIL VARCHAR(16) NOT NULL,"
                       " DOLYA DOUBLE PRECISION NOT NULL,"
                       " TESTOV INTEGER NOT NULL,"
                       " CONSTRAINT REZULTAT_SVOD_TESTY_PK PRIMARY KEY (FAIL, DOLYA))"),
        deletionTrigger(),
    };
}

QStringList questionCounterMerges(const QString &condition)
{
    return {answersMerge(condition), testsMerge(condition)};
}

void rebuildQuestionCounters(Connection &connection)
{
    Statement(connection, QStringLiteral("DELETE FROM REZULTAT_SVOD")).execute();
    Statement(connection, QStringLiteral("DELETE FROM REZULTAT_SVOD_TESTY")).execute();
    for (const QString &merge : questionCounterMerges({}))
        Statement(connection, merge).execute();
}
