#include "journal/QuestionCounters.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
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

// A test deleted by any means takes its counts along (its answers are still there before it goes);
// the test's row first, as when it was counted (questionCounterMerges).
QString deletionTrigger()
{
    return QStringLiteral(
               "CREATE TRIGGER REZULTAT_SVOD_UDALENIE FOR REZULTAT BEFORE DELETE AS"
               " BEGIN"
               "  IF (OLD.STATUS = '%1' AND OLD.DOLYA IS NOT NULL AND OLD.FAIL IS NOT NULL) THEN"
               "  BEGIN"
               "   UPDATE REZULTAT_SVOD_TESTY SET TESTOV = TESTOV - 1 WHERE FAIL = OLD.FAIL AND DOLYA = OLD.DOLYA;"
               "   DELETE FROM REZULTAT_SVOD_TESTY WHERE FAIL = OLD.FAIL AND DOLYA = OLD.DOLYA AND TESTOV <= 0;"
               "   MERGE INTO REZULTAT_SVOD S USING ("
               "    SELECT %2, COUNT(*) AS OTVETOV FROM REZULTAT_OTV O WHERE O.REZ_ID = OLD.ID GROUP BY 1, 2, 3) N"
               "   ON S.FAIL = OLD.FAIL AND S.DOLYA = OLD.DOLYA AND S.KLUCH = N.KLUCH AND S.OTMETKI = N.OTMETKI"
               "   AND S.PRAV = N.PRAV"
               "   WHEN MATCHED THEN UPDATE SET OTVETOV = S.OTVETOV - N.OTVETOV;"
               "   DELETE FROM REZULTAT_SVOD WHERE FAIL = OLD.FAIL AND DOLYA = OLD.DOLYA AND OTVETOV <= 0;"
               "  END"
               " END")
        .arg(FinishedStatus, answerKeys);
}

bool markTableExists(Connection &connection)
{
    return Statement(connection, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"))
               .scalar({QuestionCountersMarkTable})
               .toLongLong()
        == 1;
}

// The counting runs in snapshot transactions: a seat recording meanwhile is either in the snapshot or
// meets the counters as changed, and the counting starts again. Read committed, its test could be
// counted by both.
class SnapshotTransactions {
public:
    explicit SnapshotTransactions(Connection &connection) : m_connection(connection), m_kind(connection.transactionKind())
    {
        m_connection.commit();
        m_connection.setTransactionKind(Connection::TransactionKind::ServerDefault);
    }
    ~SnapshotTransactions()
    {
        m_connection.rollbackQuietly();
        m_connection.setTransactionKind(m_kind);
    }
    SnapshotTransactions(const SnapshotTransactions &) = delete;
    SnapshotTransactions &operator=(const SnapshotTransactions &) = delete;

private:
    Connection &m_connection;
    Connection::TransactionKind m_kind;
};

} // namespace

QStringList questionCounterSchemaStatements()
{
    return {
        QStringLiteral("CREATE TABLE REZULTAT_SVOD ("
                       " %1 NOT NULL,"
                       " DOLYA DOUBLE PRECISION NOT NULL,"
                       " KLUCH VARCHAR(24) NOT NULL,"
                       " %2 NOT NULL,"
                       " PRAV SMALLINT NOT NULL,"
                       " NOM INTEGER,"
                       " %3,"
                       " OTVETOV INTEGER NOT NULL,"
                       " CONSTRAINT REZULTAT_SVOD_PK PRIMARY KEY (FAIL, DOLYA, KLUCH, OTMETKI, PRAV))")
            .arg(QuestionTableColumn.declaration(), MarksColumn.declaration(), QuestionIdColumn.declaration()),
        QStringLiteral("CREATE TABLE REZULTAT_SVOD_TESTY ("
                       " %1 NOT NULL,"
                       " DOLYA DOUBLE PRECISION NOT NULL,"
                       " TESTOV INTEGER NOT NULL,"
                       " CONSTRAINT REZULTAT_SVOD_TESTY_PK PRIMARY KEY (FAIL, DOLYA))")
            .arg(QuestionTableColumn.declaration()),
        deletionTrigger(),
    };
}

// The test's row first: whoever holds a theme and share's test row is the only writer of its answer
// rows, so a seat meeting another fails there before changing any. Firebird 3 now and then keeps one
// change of a failed statement to a row other seats are at (its undo gives up and the rollback then
// counts as a commit): an answer counted twice once the test is written again.
QStringList questionCounterMerges(const QString &condition)
{
    return {testsMerge(condition), answersMerge(condition)};
}

QString questionCountersMarkTableStatement()
{
    return QStringLiteral("CREATE TABLE %1 (ID SMALLINT NOT NULL, PODSCHITANO TIMESTAMP NOT NULL,"
                          " CONSTRAINT %1_PK PRIMARY KEY (ID))")
        .arg(QuestionCountersMarkTable);
}

void rebuildQuestionCounters(Connection &connection)
{
    Statement(connection, QStringLiteral("DELETE FROM REZULTAT_SVOD")).execute();
    Statement(connection, QStringLiteral("DELETE FROM REZULTAT_SVOD_TESTY")).execute();
    for (const QString &merge : questionCounterMerges({}))
        Statement(connection, merge).execute();
    Statement(connection, QStringLiteral("UPDATE OR INSERT INTO %1 (ID, PODSCHITANO) VALUES (1, CURRENT_TIMESTAMP)"
                                         " MATCHING (ID)")
                              .arg(QuestionCountersMarkTable))
        .execute();
}

bool questionCountersComplete(Connection &connection)
{
    return markTableExists(connection)
        && Statement(connection, QStringLiteral("SELECT COUNT(*) FROM ") + QuestionCountersMarkTable).scalar().toLongLong() > 0;
}

QString completeQuestionCounters(Connection &connection)
{
    try {
        if (questionCountersComplete(connection)) {
            connection.commit();
            return {};
        }
        // A journal of an earlier version has counters but no mark; they are counted again all the same.
        if (!markTableExists(connection)) {
            Statement(connection, questionCountersMarkTableStatement()).execute();
            connection.commit();
        }
        const SnapshotTransactions snapshots(connection);
        for (int attempt = 1;; ++attempt) {
            try {
                rebuildQuestionCounters(connection);
                connection.commit();
                return {};
            } catch (const DatabaseError &error) {
                connection.rollbackQuietly();
                const bool seatsMet = error.cause() == DatabaseError::Cause::ConcurrentChange
                    || error.cause() == DatabaseError::Cause::DuplicateKey;
                if (!seatsMet || attempt == 5)
                    throw;
            }
        }
    } catch (const DatabaseError &error) {
        connection.rollbackQuietly();
        if (error.cause() == DatabaseError::Cause::ConnectionLost)
            throw;
        return QStringLiteral("Статистика вопросов недоступна: её счётчики могут быть неполны (их подсчёт был прерван), "
                              "а пересчитать их сейчас не удалось. %1")
            .arg(error.message());
    }
}
