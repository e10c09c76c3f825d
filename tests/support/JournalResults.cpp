/*
 * Makes up test results in memory, stores them through insertJournalTest() and reads the question
 * counters back as text. keyedResult() builds on makeResult() and replaces its grade.
 * storedCounters() and recomputedCounters() both format rows with lines() and sort them, so equal
 * counters give equal lists whatever order the server returns the rows in.
 */
#include "support/JournalResults.h"

#include "data/Statement.h"
#include "data/Connection.h"
#include "data/Statement.h"
#include "support/JournalFixture.h"
#include "domain/Grade.h"

#include <QUuid>

#include <QTest>

// Only fills a TestResult and touches no database. The grade is set for a finished test alone;
// with another status it stays empty.
TestResult makeResult(const QString &surname, const QStringList &marks, const QDateTime &start, const QString &table,
                      const QString &status, const QStringList &keys)
{
    TestResult result;
    result.registrationNumber = QStringLiteral("2612109300");
    result.table = table;
    result.themeTitle = table == QLatin1String("MEROVALIX1") ? QStringLiteral("Релейная защита и автоматика (Простые устройства)")
                                                             : QStringLiteral("Другая тема");
    result.surname = surname;
    result.givenName = QStringLiteral("Пётр");
    result.patronymic = QStringLiteral("Сергеевич");
    result.placeOfWork = QStringLiteral("Служба РЗА; ПС «Южная»");
    result.position = QStringLiteral("инженер");
    result.start = start;
    result.elapsedSeconds = 125;
    // The end follows from the elapsed time, so the two agree: a start at 09:30:00 ends at
    // 09:32:05.
    result.end = start.addSecs(result.elapsedSeconds);
    result.status = status;
    result.countText = QString::number(marks.size());
    result.protocolDate = start.date().toString(QStringLiteral("dd.MM.yyyy"));
    for (int i = 0; i < marks.size(); ++i) {
        AskedQuestion asked;
        // Numbers count from 1 and are padded to five digits in the ID, so the first question is
        // 26121600001.
        asked.number = i + 1;
        // The fixture database's question of that number (TestDatabase::addQuestions).
        asked.questionId = QStringLiteral("261216%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        asked.marks = marks.at(i);
        // Where keys has no entry for the question, the key is "1". The whole text is compared, so
        // "23" is right only for the key "23". Marks "1", "", "23" without keys give 2 answered
        // and 1 right.
        asked.right = asked.marks == keys.value(i, QStringLiteral("1"));
        result.questions << asked;
        result.answered += asked.marks.isEmpty() ? 0 : 1;
        result.right += asked.right ? 1 : 0;
    }
    result.asked = int(marks.size());
    // The limit itself passes: 3 of 5 is 0.6 and passes, 1 of 2 is 0.5 and fails. With no
    // questions the grade is empty and no division takes place.
    if (status == FinishedStatus)
        result.grade = result.asked ? (double(result.right) / result.asked >= 0.6 ? QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО")
                                                                                   : QStringLiteral("ЭКЗАМЕН НЕ СДАН !"))
                                    : QString();
    return result;
}

// The result is taken by value, so the ID that insertJournalTest() sets stays in this copy and
// does not reach the caller.
void record(Connection &connection, TestResult result)
{
    insertJournalTest(connection, result);
}

namespace {

// Turns each row into one line such as "tests|TEMA2|0.5|1", led by the kind. NULL becomes an empty
// field, and trimming removes the blanks that pad CHAR columns.
QStringList lines(Connection &connection, const QString &kind, const QString &sql)
{
    Statement select(connection, sql);
    select.execute();
    QStringList result;
    for (const QVariantList &row : select.rows()) {
        QStringList values{kind};
        for (const QVariant &value : row)
            values << value.toString().trimmed();
        result << values.join(u'|');
    }
    return result;
}

} // namespace

QStringList storedCounters(Connection &connection)
{
    // The leading kind keeps rows of the two tables apart once they are sorted into one list.
    QStringList result = lines(connection, QStringLiteral("answers"),
                               QStringLiteral("SELECT FAIL, DOLYA, KLUCH, OTMETKI, PRAV, OTVETOV FROM REZULTAT_SVOD"))
        + lines(connection, QStringLiteral("tests"), QStringLiteral("SELECT FAIL, DOLYA, TESTOV FROM REZULTAT_SVOD_TESTY"));
    result.sort();
    return result;
}

// A question is counted under its ID or, without one, "#" and its number.
QStringList recomputedCounters(Connection &connection)
{
    // insertJournalTest() stores a NULL share for a test with no questions, so this condition
    // leaves such a test out of both counts.
    const QString finished = QStringLiteral(" R.STATUS = '%1' AND R.DOLYA IS NOT NULL AND R.FAIL IS NOT NULL").arg(FinishedStatus);
    // The columns must stand in the same order as in storedCounters(), because the lines are
    // compared as text. COALESCE gives missing marks and a missing right flag the values '' and 0,
    // so they form a group with rows that hold those values.
    QStringList result =
        lines(connection, QStringLiteral("answers"),
              QStringLiteral("SELECT R.FAIL, R.DOLYA, COALESCE(NULLIF(TRIM(O.VOPR_ID), ''), '#' || O.NOM),"
                             " COALESCE(O.OTMETKI, ''), COALESCE(O.PRAV, 0), COUNT(*)"
                             " FROM REZULTAT R JOIN REZULTAT_OTV O ON O.REZ_ID = R.ID WHERE")
                  + finished + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5"))
        + lines(connection, QStringLiteral("tests"),
                QStringLiteral("SELECT R.FAIL, R.DOLYA, COUNT(*) FROM REZULTAT R WHERE") + finished
                    + QStringLiteral(" GROUP BY 1, 2"));
    result.sort();
    return result;
}

// The grade from makeResult() is overwritten with that of gradeFor(). Its result is dereferenced
// unchecked, so the marks must be ones for which it has a grade.
TestResult keyedResult(const QString &surname, const QStringList &marks)
{
    TestResult result = makeResult(surname, marks);
    // Each call makes a new key, so two results with the same surname and marks can still be told
    // apart.
    result.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    result.grade = *gradeFor(result.right, result.asked);
    return result;
}

int recordsWithKey(Connection &connection, const QString &key)
{
    // insertJournalTest() does not write KLUCH_TESTA, so a test stored through record() is not
    // found by its key here.
    const int count = Statement(connection, QStringLiteral("SELECT COUNT(*) FROM REZULTAT WHERE KLUCH_TESTA = ?"))
                          .scalar({key})
                          .toInt();
    connection.commit();
    return count;
}
