/*
 * Fills a new database with a large synthetic journal. The rows are generated inside the database
 * engine by one SQL block, run once for each chunk of tests, so no row travels through client
 * code. The catalogue and journal tables must be ready before the first chunk, and the question
 * counters are rebuilt after the last one.
 */
#include "support/LargeJournal.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"
#include "support/BenchDatabase.h"

#include <cstdio>

namespace {

// Each test: a participant, a theme, a start within three years, 20 of the theme's 500 questions,
// each answered right with the participant's own probability; key 1, wrong answers 2 to 4.
const char *fillSql =
    "EXECUTE BLOCK AS"
    " DECLARE I INTEGER = %4; DECLARE Q INTEGER; DECLARE ID INTEGER; DECLARE ABILITY DOUBLE PRECISION;"
    " DECLARE RIGHTS INTEGER; DECLARE R SMALLINT; DECLARE M VARCHAR(4); DECLARE T VARCHAR(16);"
    " BEGIN"
    "  WHILE (I < %1) DO BEGIN"
    "   ABILITY = 0.3 + RAND() * 0.7;"
    "   T = CASE WHEN %2 > 0 AND MOD(I, 2) = 0 THEN 'TEMA0' ELSE 'TEMA' || MOD(I, %3) END;"
    "   INSERT INTO REZULTAT (REG_NOM, FAIL, TEMA, FAMILIYA, IMYA, OTCHESTVO, MESTO_RABOTY, DOLZHNOST, NACHALO,"
    "     OKONCHANIE, ZADANO, OTVECHENO, PRAVILNO, OCENKA, VREMYA, STATUS, KOL_VVEDENO, DATA_PROTOKOLA)"
    "   VALUES ('2612' || :I, :T, 'Тема ' || :T, 'Участник' || MOD(:I, 5000), 'Иван', 'Петрович',"
    "     'Служба РЗА ' || MOD(:I, 40), 'инженер', DATEADD(-:I * 15 MINUTE TO TIMESTAMP '2026-12-16 17:00:00'),"
    "     DATEADD(-:I * 15 + 10 MINUTE TO TIMESTAMP '2026-12-16 17:00:00'), 20, 20, 0, '', 600, 'Завершён', '20', '16.12.2026')"
    "   RETURNING ID INTO :ID;"
    "   Q = 0; RIGHTS = 0;"
    "   WHILE (Q < 20) DO BEGIN"
    "    R = CASE WHEN RAND() < ABILITY THEN 1 ELSE 0 END;"
    "    M = CASE WHEN R = 1 THEN '1' ELSE CAST(2 + CAST(FLOOR(RAND() * 3) AS INTEGER) AS VARCHAR(1)) END;"
    "    INSERT INTO REZULTAT_OTV (REZ_ID, NOM, VOPR_ID, OTMETKI, PRAV)"
    "    VALUES (:ID, 1 + MOD((:I / 10) * 7 + :Q * 25, 500), 'V' || (1 + MOD((:I / 10) * 7 + :Q * 25, 500)), :M, :R);"
    "    RIGHTS = RIGHTS + R; Q = Q + 1;"
    "   END"
    "   UPDATE REZULTAT SET PRAVILNO = :RIGHTS, DOLYA = :RIGHTS / 20.0, SDAN = CASE WHEN :RIGHTS >= 12 THEN 1 ELSE 0 END,"
    "     POISK = UPPER(FAMILIYA || ' ' || IMYA || ' ' || OTCHESTVO || ' ' || MESTO_RABOTY || ' ' || DOLZHNOST || ' ' || REG_NOM),"
    "     OCENKA = CASE WHEN :RIGHTS >= 18 THEN 'ОТЛИЧНО'"
    "     WHEN :RIGHTS >= 16 THEN 'ХОРОШО' WHEN :RIGHTS >= 12 THEN 'УДОВЛЕТВОРИТЕЛЬНО' ELSE 'ЭКЗАМЕН НЕ СДАН !' END"
    "   WHERE ID = :ID;"
    "   I = I + 1;"
    "  END"
    " END";

} // namespace

void createLargeJournal(const QString &path, bool halfInOneTheme)
{
    Connection connection;
    createBenchDatabase(connection, path);
    const QString refusal = ensureJournalTables(connection);
    // ensureJournalTables reports a refusal as text; it is thrown here so that callers have one
    // kind of failure to handle.
    if (!refusal.isEmpty())
        throw DatabaseError(refusal);
    // These names must match the ones the SQL block computes, 'TEMA' followed by a number from 0
    // up to the theme count less one.
    for (int theme = 0; theme < LargeJournalThemes; ++theme)
        Statement(connection, QStringLiteral("INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES (?, ?, '')"))
            .execute({QStringLiteral("TEMA%1").arg(theme), QStringLiteral("Тема TEMA%1").arg(theme)});
    connection.commit();
    // Each chunk is its own transaction, which keeps any one of them limited in size. The total
    // should be a multiple of 10000, as a last partial chunk would be written whole.
    const int chunk = 10000;
    for (int done = 0; done < LargeJournalTests; done += chunk) {
        Statement(connection, QString::fromUtf8(fillSql)
                                  .arg(done + chunk)
                                  .arg(halfInOneTheme ? 1 : 0)
                                  .arg(LargeJournalThemes)
                                  .arg(done))
            .execute();
        connection.commit();
        std::fprintf(stderr, "  %d tests written\n", done + chunk);
    }
    // The tests were written past the recorder, so they are counted here.
    rebuildQuestionCounters(connection);
    // The loop's last commit came before the counters were rebuilt, so they need one of their own.
    connection.commit();
    connection.close();
}

