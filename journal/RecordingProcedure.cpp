/*
 * Builds the SQL for a server-side procedure that records one finished or abandoned test, and
 * turns its refusals into Russian messages. The answers go into REZULTAT_OTV_VVOD first and
 * REZULTAT_ZAPIS is called in the same transaction. It marks every answer against the theme's
 * table, compares its own counts and grade with those passed in, and only then writes the test,
 * its answers and the question counters. A mismatch raises REZULTAT_OTKAZ with a one-word reason,
 * which recordingRefusalMessage() looks up. The input table, the KLUCH_TESTA column and the
 * counter tables must exist before the procedure is created.
 */
#include "journal/RecordingProcedure.h"

#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"
#include "journal/TestResult.h"
#include "domain/AnswerSheet.h"
#include "domain/Grade.h"

namespace {

// Makes an SQL string literal. Apostrophes are not doubled, so the text must hold none.
QString quoted(const QString &text)
{
    return u'\'' + text + u'\'';
}

// The same bounds as gradeFor(), which the program shows; the grade names are taken from it.
QString gradeExpression()
{
    // Both sides are multiplied so that no integer division rounds a share down: 17 right of 20
    // gives 170 against 180, then 170 against 160, hence the second grade. With nothing asked the
    // first branch would hold (0 >= 0), so the procedure evaluates this only when ASKED > 0.
    return QStringLiteral("CASE WHEN RIGHTS * 10 >= ASKED * 9 THEN %1 WHEN RIGHTS * 10 >= ASKED * 8 THEN %2"
                          " WHEN RIGHTS * 10 >= ASKED * 6 THEN %3 ELSE %4 END")
        .arg(quoted(*gradeFor(9, 10)), quoted(*gradeFor(8, 10)), quoted(*gradeFor(6, 10)), quoted(*gradeFor(0, 10)));
}

// Decides SDAN from the grade the procedure worked out itself. passingGrades() must not be empty,
// as IN () is not valid SQL. An empty grade, as an ungraded test has, passes only if that list
// contains it.
QString passedCondition()
{
    QStringList grades;
    for (const QString &grade : passingGrades())
        grades << quoted(grade);
    return QStringLiteral("GRADE IN (%1)").arg(grades.join(QStringLiteral(", ")));
}

// Marks are digits of the answers in order, each at most once.
QString answerRule(int answer)
{
    // Compares two truth values: answer %1 bears the right mark, and its digit is among the chosen
    // marks. The rule holds when both are true or both false, so a question is right only if all
    // four rules hold. With answers 1 and 3 right, '13' passes, while '1' fails on the third rule
    // and '123' on the second.
    return QStringLiteral("(COALESCE(TRIM(K%1), '') = %2) = (POSITION('%1' IN OTMETKI) > 0)")
        .arg(answer)
        .arg(quoted(rightAnswerMark));
}

// The procedure's parameters, in the order the recorder passes them.
QString parameters()
{
    // The procedure's body uses these parameters by name, so a renamed column declaration must be
    // followed there. Several share their name with a table column, hence the colon in the body's
    // queries: T.FAIL is the column, :FAIL the parameter.
    return QStringList{TestKeyColumn.declaration(), RegistrationNumberColumn.declaration(),
                       QuestionTableColumn.declaration(), ThemeTitleColumn.declaration(), SurnameColumn.declaration(),
                       GivenNameColumn.declaration(), PatronymicColumn.declaration(), PlaceOfWorkColumn.declaration(),
                       PositionColumn.declaration(), QStringLiteral("OKONCHANIE TIMESTAMP"),
                       QStringLiteral("VREMYA INTEGER"), StatusColumn.declaration(), QStringLiteral("ZADANO INTEGER"),
                       QStringLiteral("OTVECHENO INTEGER"), QStringLiteral("PRAVILNO INTEGER"), GradeColumn.declaration(),
                       CountTextColumn.declaration(), ProtocolDateColumn.declaration(), SearchTextColumn.declaration()}
        .join(QStringLiteral(", "));
}

// A key already in the journal returns the stored ID before any check, so sending a test again
// after a lost reply does not record it twice. A null key skips this lookup. FOUND is reset for
// every answer because K1 to K4 keep the previous question's values when no row is found; such an
// answer counts as asked but not right. The counter merges come last, since they read the test and
// answer rows just inserted, and R.ID = :ID limits them to this test.
QString procedureText()
{
    // The first arg call fills %1 to %8 and the second the remaining %9 and %10, so the texts put
    // in first must contain no place markers. GRADE becomes :GRADE in the pass condition because
    // it stands inside the INSERT, where a bare name would mean a column. The start is the end
    // minus VREMYA: 90 seconds ending at 10:00:00 began at 09:58:30.
    return QStringLiteral(
               "CREATE OR ALTER PROCEDURE REZULTAT_ZAPIS (%10)"
               " RETURNS (ID INTEGER)"
               " AS"
               " DECLARE TABLICA VARCHAR(16);"
               " DECLARE NOM INTEGER;"
               " DECLARE VOPR_ID VARCHAR(16);"
               " DECLARE OTMETKI VARCHAR(4);"
               " DECLARE K1 VARCHAR(16); DECLARE K2 VARCHAR(16); DECLARE K3 VARCHAR(16); DECLARE K4 VARCHAR(16);"
               " DECLARE FOUND SMALLINT;"
               " DECLARE PRAV SMALLINT;"
               " DECLARE ASKED INTEGER = 0; DECLARE ANSWERED INTEGER = 0; DECLARE RIGHTS INTEGER = 0;"
               " DECLARE GRADE VARCHAR(32) = '';"
               " DECLARE NOW TIMESTAMP;"
               " BEGIN"
               "  IF (KLUCH_TESTA IS NOT NULL) THEN"
               "  BEGIN"
               "   SELECT R.ID FROM REZULTAT R WHERE R.KLUCH_TESTA = :KLUCH_TESTA INTO :ID;"
               "   IF (ID IS NOT NULL) THEN"
               "   BEGIN"
               "    DELETE FROM REZULTAT_OTV_VVOD;"
               "    EXIT;"
               "   END"
               "  END"
               "  IF (STATUS IS DISTINCT FROM %1 AND STATUS IS DISTINCT FROM %2) THEN"
               "   EXCEPTION REZULTAT_OTKAZ 'status';"
               "  SELECT FIRST 1 UPPER(TRIM(T.FAIL)) FROM TARVO_T T WHERE UPPER(TRIM(T.FAIL)) = UPPER(TRIM(:FAIL))"
               "   INTO :TABLICA;"
               // The name goes into the text of a statement: only a plain identifier of the catalogue.
               "  IF (TABLICA IS NULL OR TABLICA NOT SIMILAR TO '[A-Z][A-Z0-9_$]*') THEN"
               "   EXCEPTION REZULTAT_OTKAZ 'theme';"
               "  IF (VREMYA IS NULL OR VREMYA < 0) THEN"
               "   EXCEPTION REZULTAT_OTKAZ 'time';"
               "  NOW = CAST(CAST(CURRENT_TIMESTAMP AS DATE) || ' '"
               "   || SUBSTRING(CAST(CAST(CURRENT_TIMESTAMP AS TIME) AS VARCHAR(13)) FROM 1 FOR 8) AS TIMESTAMP);"
               "  IF (OKONCHANIE IS NULL OR OKONCHANIE > NOW) THEN"
               "   OKONCHANIE = NOW;"
               "  FOR SELECT NOM, VOPR_ID, OTMETKI FROM REZULTAT_OTV_VVOD"
               "   INTO :NOM, :VOPR_ID, :OTMETKI AS CURSOR VVOD DO"
               "  BEGIN"
               "   VOPR_ID = TRIM(COALESCE(VOPR_ID, ''));"
               "   OTMETKI = COALESCE(OTMETKI, '');"
               "   IF (OTMETKI NOT SIMILAR TO '1?2?3?4?') THEN"
               "    EXCEPTION REZULTAT_OTKAZ 'marks';"
               "   FOUND = 0; PRAV = 0;"
               "   FOR EXECUTE STATEMENT ('SELECT FIRST 1 OT1, OT2, OT3, OT4 FROM ' || TABLICA"
               "    || ' WHERE TRIM(NOM) = ? AND TRIM(COALESCE(ID, '''')) = ?') (CAST(NOM AS VARCHAR(11)), VOPR_ID)"
               "    INTO :K1, :K2, :K3, :K4 DO FOUND = 1;"
               // A question renumbered since it was asked is found by its ID.
               "   IF (FOUND = 0 AND VOPR_ID <> '') THEN"
               "    FOR EXECUTE STATEMENT ('SELECT FIRST 1 OT1, OT2, OT3, OT4 FROM ' || TABLICA"
               "     || ' WHERE TRIM(ID) = ?') (VOPR_ID) INTO :K1, :K2, :K3, :K4 DO FOUND = 1;"
               "   IF (FOUND = 1 AND %3 AND %4 AND %5 AND %6) THEN"
               "    PRAV = 1;"
               "   UPDATE REZULTAT_OTV_VVOD SET PRAV = :PRAV WHERE CURRENT OF VVOD;"
               "   ASKED = ASKED + 1;"
               "   IF (OTMETKI <> '') THEN ANSWERED = ANSWERED + 1;"
               "   RIGHTS = RIGHTS + PRAV;"
               "  END"
               "  IF (ASKED IS DISTINCT FROM ZADANO OR ANSWERED IS DISTINCT FROM OTVECHENO"
               "   OR RIGHTS IS DISTINCT FROM PRAVILNO) THEN"
               "   EXCEPTION REZULTAT_OTKAZ 'counts';"
               // A test of all the theme's questions (count 0) is given no grade.
               "  IF (STATUS = %1 AND ASKED > 0 AND TRIM(COALESCE(KOL_VVEDENO, '')) <> '0') THEN"
               "   GRADE = %7;"
               "  IF (COALESCE(OCENKA, '') <> GRADE) THEN"
               "   EXCEPTION REZULTAT_OTKAZ 'grade';"
               "  INSERT INTO REZULTAT (KLUCH_TESTA, REG_NOM, FAIL, TEMA, FAMILIYA, IMYA, OTCHESTVO, MESTO_RABOTY,"
               "   DOLZHNOST, NACHALO, OKONCHANIE, ZADANO, OTVECHENO, PRAVILNO, OCENKA, VREMYA, STATUS, KOL_VVEDENO,"
               "   DATA_PROTOKOLA, SDAN, DOLYA, POISK)"
               "  VALUES (:KLUCH_TESTA, :REG_NOM, :TABLICA, :TEMA, :FAMILIYA, :IMYA, :OTCHESTVO, :MESTO_RABOTY,"
               "   :DOLZHNOST, DATEADD(-:VREMYA SECOND TO :OKONCHANIE), :OKONCHANIE, :ASKED, :ANSWERED, :RIGHTS,"
               "   :GRADE, :VREMYA, :STATUS, :KOL_VVEDENO, :DATA_PROTOKOLA,"
               "   IIF(:STATUS = %1 AND %8, 1, 0),"
               "   IIF(:ASKED > 0, CAST(:RIGHTS AS DOUBLE PRECISION) / :ASKED, NULL), :POISK)"
               "  RETURNING ID INTO :ID;"
               "  INSERT INTO REZULTAT_OTV (REZ_ID, NOM, VOPR_ID, OTMETKI, PRAV)"
               "   SELECT :ID, V.NOM, V.VOPR_ID, COALESCE(V.OTMETKI, ''), V.PRAV FROM REZULTAT_OTV_VVOD V"
               "   ORDER BY V.PORYADOK;"
               "  DELETE FROM REZULTAT_OTV_VVOD;"
               "  %9;"
               " END")
        .arg(quoted(FinishedStatus), quoted(AbandonedStatus), answerRule(1), answerRule(2), answerRule(3),
             answerRule(4), gradeExpression(), passedCondition().replace(QLatin1String("GRADE"), QLatin1String(":GRADE")))
        .arg(questionCounterMerges(QStringLiteral(" AND R.ID = :ID")).join(QStringLiteral("; ")), parameters());
}

} // namespace

// Each transaction sees just its own rows and loses them at commit, so seats recording at once do
// not mix their answers. PORYADOK sets the order in which the answers are stored; PRAV is
// overwritten by the procedure, whatever was put there.
QString recordingInputTableStatement()
{
    return QStringLiteral("CREATE GLOBAL TEMPORARY TABLE REZULTAT_OTV_VVOD ("
                          " PORYADOK INTEGER, NOM INTEGER, %1, %2, PRAV SMALLINT)"
                          " ON COMMIT DELETE ROWS")
        .arg(QuestionIdColumn.declaration(), MarksColumn.declaration());
}

// The exception comes first because the procedure's text refers to it, and the grants last because
// they name the procedure. Run each entry as one statement: the procedure's body has semicolons
// inside. The rights go to the procedure, so an account may record through it without holding them
// on these tables itself.
QStringList recordingProcedureStatements()
{
    return {
        QStringLiteral("CREATE OR ALTER EXCEPTION REZULTAT_OTKAZ 'refused'"),
        procedureText(),
        QStringLiteral("GRANT SELECT, INSERT ON REZULTAT TO PROCEDURE REZULTAT_ZAPIS"),
        QStringLiteral("GRANT SELECT, INSERT ON REZULTAT_OTV TO PROCEDURE REZULTAT_ZAPIS"),
        QStringLiteral("GRANT SELECT, UPDATE, DELETE ON REZULTAT_OTV_VVOD TO PROCEDURE REZULTAT_ZAPIS"),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE ON REZULTAT_SVOD TO PROCEDURE REZULTAT_ZAPIS"),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE ON REZULTAT_SVOD_TESTY TO PROCEDURE REZULTAT_ZAPIS"),
        QStringLiteral("GRANT SELECT ON TARVO_T TO PROCEDURE REZULTAT_ZAPIS"),
        QStringLiteral("GRANT USAGE ON EXCEPTION REZULTAT_OTKAZ TO PROCEDURE REZULTAT_ZAPIS"),
    };
}

// The column allows null, which tests stored before it was added will have.
QString testKeyColumnStatement()
{
    return QStringLiteral("ALTER TABLE REZULTAT ADD KLUCH_TESTA VARCHAR(36)");
}

// Catches two connections recording the same key at once, when neither sees the other's
// uncommitted row in the procedure's lookup. Firebird lets a unique index hold many nulls, so
// tests without a key do not collide.
QString testKeyIndexStatement()
{
    return QStringLiteral("CREATE UNIQUE INDEX REZULTAT_KLUCH_TESTA ON REZULTAT (KLUCH_TESTA)");
}

QString recordingRefusalMessage(const QString &engineText)
{
    // An empty result tells the caller that the error is not a refusal by the procedure.
    if (!engineText.contains(QLatin1String("REZULTAT_OTKAZ")))
        return {};
    // The words must match those raised in procedureText(); a new one without an entry here gets
    // the general sentence at the end.
    static const QList<std::pair<QString, QString>> reasons = {
        {QStringLiteral("counts"), QStringLiteral("числа заданных, отвеченных или правильных ответов не совпадают с ответами")},
        {QStringLiteral("grade"), QStringLiteral("оценка не соответствует числу правильных ответов")},
        {QStringLiteral("theme"), QStringLiteral("такой темы нет в каталоге тем")},
        {QStringLiteral("marks"), QStringLiteral("отметки ответов записаны неверно")},
        {QStringLiteral("status"), QStringLiteral("неизвестное состояние теста")},
        {QStringLiteral("time"), QStringLiteral("неверное время тестирования")},
    };
    for (const auto &[word, reason] : reasons) {
        // The word must begin a line or end the text, so that the same word in the middle of
        // another line of the server's message is not taken for the reason.
        if (engineText.contains(QLatin1String("\n") + word) || engineText.endsWith(word))
            return QStringLiteral("Сервер отклонил запись теста: %1.").arg(reason);
    }
    return QStringLiteral("Сервер отклонил запись теста.");
}
