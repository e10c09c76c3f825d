/*
 * Writes made-up tests straight into the journal tables and adds them to the question counters.
 * insertMadeUpTest() builds a TestResult from a list of marks and hands it to insertJournalTest();
 * insertThreeTests() does this three times after adding the second theme. The test row, its
 * answers and the counters of one test share a single commit.
 */
#include "support/JournalFixture.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "journal/JournalQuery.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"
#include "journal/TestResult.h"

namespace {

// An invalid moment becomes a null value, so the column is stored as NULL. Milliseconds are
// dropped.
QVariant timestamp(const QDateTime &moment)
{
    return moment.isValid() ? QVariant(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
}

} // namespace

// Totals, grade and marks are stored as the caller set them; nothing here checks that they agree
// with each other.
void insertJournalTest(Connection &connection, TestResult &result)
{
    Statement test(connection,
                   QStringLiteral("INSERT INTO REZULTAT (REG_NOM, FAIL, TEMA, FAMILIYA, IMYA, OTCHESTVO,"
                                  " MESTO_RABOTY, DOLZHNOST, NACHALO, OKONCHANIE, ZADANO, OTVECHENO, PRAVILNO,"
                                  " OCENKA, VREMYA, STATUS, KOL_VVEDENO, DATA_PROTOKOLA, SDAN, DOLYA, POISK)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                  " RETURNING ID"));
    // left() limits the length of the free texts, for example 16 characters for the registration
    // number and 512 for the search text. The share is NULL for a test with no questions, where
    // there is nothing to divide by.
    test.execute({result.registrationNumber.left(16), result.table, result.themeTitle.left(64), result.surname.left(64),
                  result.givenName.left(64), result.patronymic.left(64), result.placeOfWork.left(128),
                  result.position.left(128), timestamp(result.start), timestamp(result.end), result.asked,
                  result.answered, result.right, result.grade, result.elapsedSeconds, result.status, result.countText,
                  result.protocolDate, result.passed() ? 1 : 0,
                  result.asked > 0 ? QVariant(result.shareRight()) : QVariant(),
                  participantSearchText(result).left(512)});
    // The ID from RETURNING has to be read before the answers go in, since each answer row refers
    // to it through REZ_ID.
    result.id = test.rows().value(0).value(0).toLongLong();
    Statement question(connection, QStringLiteral("INSERT INTO REZULTAT_OTV (REZ_ID, NOM, VOPR_ID, OTMETKI, PRAV)"
                                                  " VALUES (?, ?, ?, ?, ?)"));
    for (const AskedQuestion &asked : std::as_const(result.questions))
        question.execute({result.id, asked.number, asked.questionId, asked.marks, asked.right ? 1 : 0});
    // For a test with ID 7 the condition is " AND R.ID = 7", which narrows the merges to the test
    // just written. They run after its answers are in and before the commit.
    for (const QString &merge : questionCounterMerges(QStringLiteral(" AND R.ID = %1").arg(result.id)))
        Statement(connection, merge).execute();
    connection.commit();
}

void insertMadeUpTest(Connection &connection, const QString &surname, const QString &table, const QDateTime &start,
                      const QStringList &marks)
{
    TestResult result;
    result.registrationNumber = QStringLiteral("26121093");
    result.table = table;
    result.themeTitle = table == DefaultQuestionTable ? DefaultThemeTitle : QStringLiteral("Вторая тема");
    result.surname = surname;
    result.givenName = QStringLiteral("Иван");
    result.start = start;
    result.end = start.addSecs(300);
    result.elapsedSeconds = 300;
    result.status = FinishedStatus;
    result.countText = QString::number(marks.size());
    result.protocolDate = start.date().toString(QStringLiteral("dd.MM.yyyy"));
    // Marks "1", "1", "2" give questions Q1 to Q3 with 3 answered and 2 right. An empty mark
    // counts as asked but not as answered.
    for (int i = 0; i < marks.size(); ++i) {
        const bool right = marks.at(i) == QLatin1String("1");
        result.questions << AskedQuestion{i + 1, QStringLiteral("Q%1").arg(i + 1), marks.at(i), right};
        result.answered += marks.at(i).isEmpty() ? 0 : 1;
        result.right += right ? 1 : 0;
    }
    result.asked = int(marks.size());
    // A pass mark of 60 percent in whole numbers: 2 right of 3 gives 20 >= 18 and passes, 1 of 2
    // gives 10 against 12 and fails.
    result.grade = result.right * 10 >= result.asked * 6 ? QStringLiteral("ХОРОШО") : QStringLiteral("ЭКЗАМЕН НЕ СДАН !");
    insertJournalTest(connection, result);
}

void insertThreeTests(Connection &connection)
{
    Statement(connection, "INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES ('TEMA2', 'Вторая тема', '')").execute();
    connection.commit();
    // The three differ in result as well as in day: 2 of 3 right (passed), 1 of 2 (failed) and 3
    // of 3 (passed). Changing the marks changes the totals of tests built on this set.
    insertMadeUpTest(connection, QStringLiteral("Антонов"), QStringLiteral("MEROVALIX1"), FirstTestStart, {"1", "1", "2"});
    insertMadeUpTest(connection, QStringLiteral("Борисов"), QStringLiteral("TEMA2"), FirstTestStart.addDays(1), {"1", "2"});
    insertMadeUpTest(connection, QStringLiteral("Васильев"), QStringLiteral("MEROVALIX1"), FirstTestStart.addDays(2), {"1", "1", "1"});
}
