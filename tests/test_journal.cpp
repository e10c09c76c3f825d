// The results journal below its window: the tables and their upgrade of an older database, writing
// and reading tests back, the protocol of a stored test, filters, order and totals (the worker thread's
// reading is test_journal_session's), question statistics on a constructed table of answers, CSV and PDF read back by their own tools,
// and two seats recording at once through a Firebird server.
#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "journal/JournalExport.h"
#include "journal/JournalModel.h"
#include "journal/JournalQuery.h"
#include "journal/JournalSession.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionStatistics.h"
#include "journal/ResultRecorder.h"
#include "journal/TestResult.h"
#include "domain/Grade.h"
#include "support/FirebirdServer.h"
#include "support/JournalFixture.h"
#include "support/JournalResults.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {

// The names of the journal's indexes, sorted. Names beginning with RDB$ are left out: Firebird
// makes those up for constraints without a name, so they could not be compared with a fixed list.
QStringList indexNames(Connection &connection)
{
    Statement indexes(connection, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"
                                                 " WHERE RDB$RELATION_NAME IN ('REZULTAT', 'REZULTAT_OTV')"
                                                 " AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 1"));
    indexes.execute();
    QStringList names;
    for (const QVariantList &row : indexes.rows())
        names << row.value(0).toString();
    return names;
}

// The statistics of MEROVALIX1, a line per question, for comparing whole results.
QStringList statisticsLines(Connection &connection)
{
    QStringList lines;
    // A question without a discrimination value is written as -9, so that a missing value and a
    // real 0 give different lines.
    for (const QuestionStatistic &s : questionStatistics(connection, QStringLiteral("MEROVALIX1")))
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(s.questionId)
                     .arg(s.number)
                     .arg(s.asked)
                     .arg(s.shareRight)
                     .arg(s.discrimination.value_or(-9))
                     .arg(s.checkKey);
    return lines;
}

// Runs a program and returns what it printed. Failure is not checked here but returned as text
// with the program's error output, so a caller's own check fails and can show the reason.
QString runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Closes the tool's standard input, so that a program reading it sees the end instead of
    // waiting for more.
    process.closeWriteChannel();
    // A program that cannot be started or is still running after 30 seconds fails the first
    // condition, a nonzero exit code the second.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Qt Test runs the slots in the order of declaration, feeding a test from the function of the same
// name ending in _data. The tests that need a database make one of their own, so none builds on
// what an earlier one stored.
class JournalTest : public QObject {
    Q_OBJECT
private slots:
    void olderDatabaseGetsTheTablesOnce();
    void journalWithoutCountersGetsItsTestsCounted();
    void deletedTestsTakeTheirCountsAlong();
    void failedUpgradeLeavesNothingAndSaysWhy_data();
    void failedUpgradeLeavesNothingAndSaysWhy();
    void storedTestReadsBackWithItsQuestions();
    void reprintedProtocolHasTheRunsLines();
    void recorderMakesTheTablesAndKeepsLongTextsToTheirWidth();
    void participantColumnsHoldWhatRegistrationAccepts_data();
    void participantColumnsHoldWhatRegistrationAccepts();
    void filterSelectsTheRows_data();
    void filterSelectsTheRows();
    void totalsOfTheFilter();
    void orderByColumn_data();
    void orderByColumn();
    void statisticsOfAThemeWithoutTests();
    void csvReadsBackThroughACsvParser();
    void pdfHoldsTheRowsTheFilterAndTheTotals();
    void twoSeatsRecordAtOnceThroughAServer();
};

void JournalTest::olderDatabaseGetsTheTablesOnce()
{
    TestDatabase db;  // made by the schema of before the journal
    QVERIFY(!journalTablesExist(db.connection()));
    // An empty string means success; a refusal comes back as text for the user, as
    // failedUpgradeLeavesNothingAndSaysWhy shows.
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    QVERIFY(journalTablesExist(db.connection()));
    QCOMPARE(indexNames(db.connection()),
             (QStringList{"REZULTAT_FAIL", "REZULTAT_FAMILIYA", "REZULTAT_KLUCH_TESTA", "REZULTAT_NOVYE", "REZULTAT_OTV_REZ",
                          "REZULTAT_PK"}));
    QCOMPARE(ensureJournalTables(db.connection()), QString());  // a second start changes nothing
    // Proves that the new tables can be written to: a test of one question must give exactly one
    // row of answers.
    record(db.connection(), makeResult(QStringLiteral("Иванов"), {"1"}));
    QCOMPARE(Statement(db.connection(), "SELECT COUNT(*) FROM REZULTAT_OTV").scalar().toInt(), 1);
}

void JournalTest::journalWithoutCountersGetsItsTestsCounted()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // The list holds the marks given, one entry a question: "1" is the right answer in these
    // tests, another digit a wrong one, and an empty string a question left unanswered.
    record(db.connection(), makeResult(QStringLiteral("Т1"), {"1", "2", "1"}));
    record(db.connection(), makeResult(QStringLiteral("Т2"), {"1", "1", ""}, someMorning.addSecs(60)));
    record(db.connection(), makeResult(QStringLiteral("Т3"), {"3", "2", "1"}, someMorning.addSecs(120)));
    // An abandoned test is among the four so that the recount has to treat it just as the
    // recording did; a difference would show in the comparison at the end.
    record(db.connection(), makeResult(QStringLiteral("Прерванный"), {"2", "2", "2"}, someMorning,
                                       QStringLiteral("MEROVALIX1"), AbandonedStatus));
    // These lines come from counters kept while recording, and are the measure for the counters
    // rebuilt from stored tests below.
    const QStringList counted = statisticsLines(db.connection());
    QCOMPARE(counted.size(), 3);

    // As an earlier version left it: tests and answers, no counters.
    db.connection().close();  // its compiled statements hold the tables
    db.connection().open();
    // The procedure and the trigger go before the tables, as Firebird refuses to drop a table that
    // other objects still depend on.
    Statement(db.connection(), QStringLiteral("DROP PROCEDURE REZULTAT_ZAPIS")).execute();
    Statement(db.connection(), QStringLiteral("DROP TRIGGER REZULTAT_SVOD_UDALENIE")).execute();
    Statement(db.connection(), QStringLiteral("DROP TABLE REZULTAT_SVOD")).execute();
    Statement(db.connection(), QStringLiteral("DROP TABLE REZULTAT_SVOD_TESTY")).execute();
    db.connection().commit();
    // REZULTAT and REZULTAT_OTV are still there, but a journal without its counters must count as
    // incomplete, or the upgrade would not be run.
    QVERIFY(!journalTablesExist(db.connection()));
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    QVERIFY(journalTablesExist(db.connection()));
    // The upgrade must add to the old journal, not make it anew: three finished tests and the
    // abandoned one give 4.
    QCOMPARE(Statement(db.connection(), "SELECT COUNT(*) FROM REZULTAT").scalar().toInt(), 4);
    // Equal lines mean that counting the stored tests afterwards gives what counting them one at a
    // time gave.
    QCOMPARE(statisticsLines(db.connection()), counted);
}

void JournalTest::deletedTestsTakeTheirCountsAlong()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    record(db.connection(), makeResult(QStringLiteral("Т1"), {"1", "2", "1"}));
    record(db.connection(), makeResult(QStringLiteral("Т2"), {"1", "1", ""}, someMorning.addSecs(60)));
    const QStringList before = statisticsLines(db.connection());
    // Kept in a variable because inserting fills in its id, which the DELETE below needs.
    TestResult later = makeResult(QStringLiteral("Т3"), {"3", "2", "4"}, someMorning.addSecs(120));
    insertJournalTest(db.connection(), later);
    // Makes sure the third test did change the statistics; without this the comparison after the
    // delete could pass with nothing ever counted.
    QVERIFY(statisticsLines(db.connection()) != before);

    // The test deletes from REZULTAT alone and does not touch the counters, so the database itself
    // has to take the counts back.
    Statement(db.connection(), QStringLiteral("DELETE FROM REZULTAT WHERE ID = ?")).execute({later.id});
    db.connection().commit();
    QCOMPARE(statisticsLines(db.connection()), before);
    Statement(db.connection(), QStringLiteral("DELETE FROM REZULTAT")).execute();
    db.connection().commit();
    QVERIFY(questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1).isEmpty());
    // With the last test gone the counter rows must be gone too, not left behind holding zeros.
    QCOMPARE(Statement(db.connection(), "SELECT COUNT(*) FROM REZULTAT_SVOD").scalar().toInt(), 0);
    QCOMPARE(Statement(db.connection(), "SELECT COUNT(*) FROM REZULTAT_SVOD_TESTY").scalar().toInt(), 0);
}

void JournalTest::failedUpgradeLeavesNothingAndSaysWhy_data()
{
    // The obstacle is either a statement to execute or the word read_only, which the test
    // recognises and handles separately.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");
    // A table of that name already in the file: the first table is made, the second fails, and the
    // whole upgrade is rolled back.
    QTest::newRow("name taken") << "CREATE TABLE REZULTAT_OTV (X INTEGER)" << "другой объект с тем же именем";
    QTest::newRow("read-only file") << "read_only" << "только для чтения";
}

void JournalTest::failedUpgradeLeavesNothingAndSaysWhy()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    TestDatabase db;
    if (obstacle == QLatin1String("read_only")) {
        // Making the file read-only comes before opening the connection, so the upgrade meets a
        // database it can read but not change.
        QVERIFY(db.makeReadOnly());
        db.connection().open();
    } else {
        Statement(db.connection(), obstacle).execute();
        // Committed so that the obstacle is in place before the upgrade and is not undone along
        // with it.
        db.connection().commit();
    }
    const QString refusal = ensureJournalTables(db.connection());
    // The refusal has two parts: a fixed beginning that says what is missing, and the reason,
    // which differs by row.
    QVERIFY2(refusal.startsWith(QStringLiteral("В базе данных нет таблиц журнала результатов")), qPrintable(refusal));
    QVERIFY2(refusal.contains(reason), qPrintable(refusal));
    // Asks the system table, because a select from REZULTAT itself would fail to prepare when the
    // table is rightly absent.
    Statement made(db.connection(), "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'REZULTAT'");
    QCOMPARE(made.scalar().toInt(), 0);
}

void JournalTest::storedTestReadsBackWithItsQuestions()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // Four questions: right, unanswered, two marks at once, right. Hence asked 4, answered 3 and
    // right 2 below; the double mark counts as an answer, but a wrong one.
    TestResult written = makeResult(QStringLiteral("Сидорова"), {"1", "", "23", "1"});
    insertJournalTest(db.connection(), written);
    QVERIFY(written.id > 0);

    const TestResult read = storedResult(db.connection(), written.id);
    QCOMPARE(read.id, written.id);
    QCOMPARE(read.surname, QStringLiteral("Сидорова"));
    QCOMPARE(read.placeOfWork, written.placeOfWork);
    QCOMPARE(read.start, written.start);
    QCOMPARE(read.end, written.end);
    QCOMPARE(read.asked, 4);
    QCOMPARE(read.answered, 3);
    QCOMPARE(read.right, 2);
    QCOMPARE(read.status, FinishedStatus);
    QCOMPARE(read.grade, QStringLiteral("ЭКЗАМЕН НЕ СДАН !"));
    QCOMPARE(read.questions.size(), 4);
    // Index 2 is the third question, whose id ends in 3. The marks must come back as the whole
    // text "23", not as one digit.
    QCOMPARE(read.questions.at(2).marks, QStringLiteral("23"));
    QCOMPARE(read.questions.at(2).questionId, QStringLiteral("26121600003"));
    QVERIFY(!read.questions.at(2).right);
    QVERIFY(read.questions.at(3).right);
    // An id that is not in the journal gives a result with id 0 instead of an error, so callers
    // can test the id.
    QCOMPARE(storedResult(db.connection(), written.id + 1000).id, 0);
}

// Works on a result in memory, without a database. Lines are checked by position because the
// protocol has a fixed layout of 34 lines.
void JournalTest::reprintedProtocolHasTheRunsLines()
{
    TestResult result = makeResult(QStringLiteral("Иванов"), {"1", "1", "2"});
    result.countText = QStringLiteral("5");  // as typed, though fewer were drawn
    // 65 seconds print as 1:5, minutes and seconds without a leading zero.
    result.elapsedSeconds = 65;
    const QStringList lines = protocolLinesOf(result);
    QCOMPARE(lines.size(), 34);
    QCOMPARE(lines.at(13), QStringLiteral("            Фамилие:                       Иванов"));
    QCOMPARE(lines.at(20), QStringLiteral("            Результат тестирования:            УДОВЛЕТВОРИТЕЛЬНО"));
    // The typed 5 is printed, although the result holds three questions; the right answers in the
    // next line are counted, 2 of the 3.
    QCOMPARE(lines.at(21), QStringLiteral("            Количество вопросов:               5"));
    QCOMPARE(lines.at(22), QStringLiteral("            Количество правильных ответов:     2"));
    QCOMPARE(lines.at(23), QStringLiteral("            Время тестирования (Мин.):         1:5"));
    QCOMPARE(lines.at(32), QStringLiteral("            Регистрационный номер тестирования: 2612109300"));
    QCOMPARE(lines.at(33), QStringLiteral("                10.12.2026"));

    // An abandoned test has no grade, so the result line must take its words from the status; the
    // grade is cleared to show that it is not needed.
    result.status = AbandonedStatus;
    result.grade.clear();
    QCOMPARE(protocolLinesOf(result).at(20),
             QStringLiteral("            Результат тестирования:            ТЕСТИРОВАНИЕ ПРЕРВАНО"));
}

void JournalTest::recorderMakesTheTablesAndKeepsLongTextsToTheirWidth()
{
    TestDatabase db(1);
    // A second connection, and ensureJournalTables is not called in this test: the tables have to
    // come from the recorder.
    const std::unique_ptr<Connection> seat = db.openConnection();
    ResultRecorder recorder(*seat);
    // One hundred letters against a column of 64: the recorder must shorten the text and store the
    // test, not lose it to a database error.
    TestResult result = makeResult(QString(100, u'Щ'), {"1"});
    result.grade = *gradeFor(1, 1);
    recorder.record(result);
    // Recording has filled in the id. Reading goes through the other connection, which sees the
    // test only if the recorder has committed it.
    const TestResult read = storedResult(db.connection(), result.id);
    QCOMPARE(read.surname, QString(64, u'Щ'));
}

void JournalTest::participantColumnsHoldWhatRegistrationAccepts_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("accepted");  // the most characters registration lets through
    // The expected widths are registration's own constants, not numbers repeated here, so widening
    // a field there without the database fails this test.
    QTest::newRow("surname") << "FAMILIYA" << SurnameLimit.width;
    QTest::newRow("given name") << "IMYA" << GivenNameLimit.width;
    QTest::newRow("patronymic") << "OTCHESTVO" << PatronymicLimit.width;
    QTest::newRow("place of work") << "MESTO_RABOTY" << PlaceOfWorkLimit.width;
    QTest::newRow("position") << "DOLZHNOST" << PositionLimit.width;
    QTest::newRow("theme title") << "TEMA" << ThemeTitleWidth;
}

// The table's column and the recording procedure's parameter are as wide as the registration's
// field: a narrower one would cut what the participant typed.
void JournalTest::participantColumnsHoldWhatRegistrationAccepts()
{
    QFETCH(QString, column);
    QFETCH(int, accepted);
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // RDB$CHARACTER_LENGTH counts characters, whereas the field length in the same table counts
    // bytes, which would differ for Cyrillic text in a multi-byte character set. The width belongs
    // to the field's domain, hence the join through RDB$FIELD_SOURCE.
    Statement columnWidth(db.connection(), "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R"
                                           " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"
                                           " WHERE R.RDB$RELATION_NAME = 'REZULTAT' AND R.RDB$FIELD_NAME = ?");
    QCOMPARE(columnWidth.scalar({column}).toInt(), accepted);
    // The procedure's parameters bear the names of the columns, so one name from the data row
    // serves both queries.
    Statement parameterWidth(db.connection(), "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$PROCEDURE_PARAMETERS P"
                                              " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE"
                                              " WHERE P.RDB$PROCEDURE_NAME = 'REZULTAT_ZAPIS' AND P.RDB$PARAMETER_NAME = ?");
    QCOMPARE(parameterWidth.scalar({column}).toInt(), accepted);
}

void JournalTest::filterSelectsTheRows_data()
{
    QTest::addColumn<QString>("participant");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("surnames");  // newest first
    // A null date leaves that end of the period open, and an empty text sets no condition.
    QTest::newRow("everything") << "" << "" << QDate() << QDate() << QStringList{"Петров", "Сидорова", "Иванов"};
    QTest::newRow("letter case ignored") << "иВАНОВ" << "" << QDate() << QDate() << QStringList{"Иванов"};
    // Each word must be found, but not in the same column: "петр" matches the surname and "мастер"
    // the position.
    QTest::newRow("words in different columns") << "петр мастер" << "" << QDate() << QDate() << QStringList{"Петров"};
    QTest::newRow("theme") << "" << "TEMA2" << QDate() << QDate() << QStringList{"Сидорова"};
    // The last day belongs to the period: the same date at both ends still finds the test of that
    // day.
    QTest::newRow("one day") << "" << "" << QDate(2026, 12, 11) << QDate(2026, 12, 11) << QStringList{"Сидорова"};
    QTest::newRow("from a day on") << "" << "" << QDate(2026, 12, 11) << QDate() << QStringList{"Петров", "Сидорова"};
    QTest::newRow("nothing matches") << "Кузнецов" << "" << QDate() << QDate() << QStringList{};
    // This row and the next two treat е and ё as one letter in both directions, whether the ё
    // stands in the stored text or in the typed one.
    QTest::newRow("е finds ё") << "монтер" << "" << QDate() << QDate() << QStringList{"Сидорова"};
    QTest::newRow("ё finds ё") << "МонтЁр" << "" << QDate() << QDate() << QStringList{"Сидорова"};
    QTest::newRow("ё finds е") << "пётров" << "" << QDate() << QDate() << QStringList{"Петров"};
    // Input that can match no stored text, here and in the next row, must give an empty list and
    // not a database error.
    QTest::newRow("emoji finds nothing") << "Петров😀" << "" << QDate() << QDate() << QStringList{};
    QTest::newRow("long paste finds nothing") << QString(32769, u'Щ') << "" << QDate() << QDate() << QStringList{};
}

void JournalTest::filterSelectsTheRows()
{
    QFETCH(QString, participant);
    QFETCH(QString, table);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, surnames);
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // The three tests fall on three successive days, 10, 11 and 12 December 2026, which is what
    // the date rows count on.
    record(db.connection(), makeResult(QStringLiteral("Иванов"), {"1"}, someMorning));
    TestResult sidorova = makeResult(QStringLiteral("Сидорова"), {"1"}, someMorning.addDays(1), QStringLiteral("TEMA2"));
    sidorova.position = QStringLiteral("электромонтёр");
    record(db.connection(), sidorova);
    // Fourteen hours on top of the two days put this test late in the evening of the 12th, so it
    // is the newest and comes first.
    TestResult petrov = makeResult(QStringLiteral("Петров"), {"2"}, someMorning.addDays(2).addSecs(3600 * 14));
    petrov.position = QStringLiteral("мастер");
    record(db.connection(), petrov);

    JournalFilter filter{participant, table, {}, from, to};
    QStringList got;
    // The empty last argument asks for no particular order, and the rows then come newest first,
    // as the expected lists are written.
    for (const TestResult &row : journalRows(db.connection(), filter, {}))
        got << row.surname;
    QCOMPARE(got, surnames);
}

void JournalTest::totalsOfTheFilter()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    record(db.connection(), makeResult(QStringLiteral("А"), {"1", "1", "1", "1"}));                      // 4/4, passed
    record(db.connection(), makeResult(QStringLiteral("Б"), {"1", "2", "2", "2"}));                      // 1/4
    record(db.connection(), makeResult(QStringLiteral("В"), {"1", "1", "1", ""}, someMorning, QStringLiteral("MEROVALIX1"),
                                       AbandonedStatus));                                              // 3/4, not passed
    // The abandoned test is counted apart and enters neither share.
    const JournalTotals totals = journalTotals(db.connection(), {});
    QCOMPARE(totals.tests, 2);
    QCOMPARE(totals.abandoned, 1);
    QCOMPARE(totals.passed, 1);
    // One of the two finished tests passed. With the abandoned one counted in, the share would be
    // 1/3.
    QCOMPARE(totals.sharePassed, 1.0 / 2);
    // The mean of 4/4 and 1/4 is 0.625, printed below as 62,5 % with a decimal comma; the
    // abandoned 3/4 would have raised it to about 0.667.
    QCOMPARE(totals.meanShareRight, (1.0 + 0.25) / 2);
    QCOMPARE(totals.text(), QStringLiteral("Тестов: 2   Прервано: 1   Сдано: 1   Доля сдавших: 50,0 %   "
                                           "Средняя доля правильных ответов: 62,5 %"));
    const JournalTotals none = journalTotals(db.connection(), JournalFilter{QStringLiteral("Кузнецов"), {}, {}, {}, {}});
    QCOMPARE(none.tests, 0);
    // No test matches, and the share must be a plain 0 instead of the outcome of a division by
    // zero.
    QCOMPARE(none.sharePassed, 0.0);
}

void JournalTest::orderByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("surnames");
    // By time the order is Васильев, Антонов, Борисов, by name Антонов, Борисов, Васильев, and by
    // share 1, 0.5, 0 Васильев, Борисов, Антонов. The orders differ, so sorting by the wrong
    // column shows.
    QTest::newRow("newest first") << int(JournalColumn::Start) << true << QStringList{"Борисов", "Антонов", "Васильев"};
    QTest::newRow("oldest first") << int(JournalColumn::Start) << false << QStringList{"Васильев", "Антонов", "Борисов"};
    QTest::newRow("participant") << int(JournalColumn::Participant) << false << QStringList{"Антонов", "Борисов", "Васильев"};
    QTest::newRow("share right, best first") << int(JournalColumn::ShareRight) << true
                                             << QStringList{"Васильев", "Борисов", "Антонов"};
}

void JournalTest::orderByColumn()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, surnames);
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    record(db.connection(), makeResult(QStringLiteral("Васильев"), {"1", "1"}, someMorning));
    record(db.connection(), makeResult(QStringLiteral("Антонов"), {"2", "2"}, someMorning.addSecs(60)));
    record(db.connection(), makeResult(QStringLiteral("Борисов"), {"1", "2"}, someMorning.addSecs(120)));
    // The session is handed a way to open connections rather than a connection. Database, session
    // and model are declared in this order so that they are destroyed in reverse, each before what
    // it relies on.
    JournalSession session([&db] { return db.openConnection(); });
    JournalModel model(session);
    // The order is set first, so the reading that follows the filter already uses it.
    model.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    model.setFilter({});
    // Reading goes on in the background; the macro keeps the event loop running until the model
    // reports the end, and the rows are looked at only then.
    QTRY_VERIFY(!model.isReading());
    QStringList got;
    for (int row = 0; row < model.rowCount(); ++row)
        got << model.result(row).surname;
    QCOMPARE(got, surnames);
}

void JournalTest::statisticsOfAThemeWithoutTests()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // A theme nobody has been tested on gives an empty list, not a line of zeros for each
    // question.
    QVERIFY(questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1).isEmpty());
}

void JournalTest::csvReadsBackThroughACsvParser()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // Quotes in the name, a line break in the position and the semicolon in the place of work are
    // the characters a CSV field has to be quoted for.
    TestResult quoted = makeResult(QStringLiteral("О'Нил \"Старший\""), {"1", "2"}, someMorning.addSecs(60));
    quoted.position = QStringLiteral("мастер\nучастка");
    record(db.connection(), makeResult(QStringLiteral("Ёлкин"), {"1"}));
    record(db.connection(), quoted);
    const QString file = db.directory() + QStringLiteral("/журнал.csv");
    QCOMPARE(writeJournalCsv(file, journalRows(db.connection(), {}, {})), QString());

    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The byte order mark is checked on the raw bytes, because the utf-8-sig decoding below drops
    // it silently and accepts a file without it too.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // An independent parser reads the file, so a mistake in quoting cannot be hidden by a reader
    // that shares it. The empty newline setting passes the line break inside a field through
    // unchanged.
    const QString json = runTool(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import csv, json, sys\n"
                                                 "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), delimiter=';'))\n"
                                                 "print(json.dumps(rows))"),
                                  file});
    // If the tool failed, its text is not JSON, the array is empty and the size check below fails.
    const QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
    // The titles and two tests. A line break that was not quoted would make more rows than that.
    QCOMPARE(rows.size(), 3);
    const QJsonArray titles = rows.at(0).toArray();
    QCOMPARE(titles.size(), int(JournalColumn::Count));
    QCOMPARE(titles.at(0).toString(), QStringLiteral("Дата и время"));
    // Rows come newest first, and the quoted test was started a minute after the other, so it
    // follows the titles.
    const QJsonArray newest = rows.at(1).toArray();
    QCOMPARE(newest.at(int(JournalColumn::Participant)).toString(), QStringLiteral("О'Нил \"Старший\" Пётр Сергеевич"));
    QCOMPARE(newest.at(int(JournalColumn::PlaceOfWork)).toString(), QStringLiteral("Служба РЗА; ПС «Южная»"));
    QCOMPARE(newest.at(int(JournalColumn::Position)).toString(), QStringLiteral("мастер\nучастка"));
    QCOMPARE(newest.at(int(JournalColumn::Start)).toString(), QStringLiteral("10.12.2026 09:31"));
    QCOMPARE(newest.at(int(JournalColumn::ShareRight)).toString(), QStringLiteral("50,0 %"));
    // 125 seconds, written as hours, minutes and seconds.
    QCOMPARE(newest.at(int(JournalColumn::Time)).toString(), QStringLiteral("0:02:05"));
    QCOMPARE(rows.at(2).toArray().at(int(JournalColumn::Participant)).toString(), QStringLiteral("Ёлкин Пётр Сергеевич"));
}

void JournalTest::pdfHoldsTheRowsTheFilterAndTheTotals()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    record(db.connection(), makeResult(QStringLiteral("Ёлкин"), {"1"}));
    TestResult longest = makeResult(QStringLiteral("Жуков"), {"2"});
    longest.registrationNumber = QStringLiteral("261217235959");  // the longest the ID routine makes
    record(db.connection(), longest);
    // Both tests have the given name Пётр and lie in December 2026, so the filter keeps both while
    // still giving the heading something to print.
    const JournalFilter filter{QStringLiteral("Пётр"), {}, {}, QDate(2026, 12, 1), QDate(2026, 12, 31)};
    const QString file = db.directory() + QStringLiteral("/журнал.pdf");
    // Rows and totals are read with the same filter that is printed, since the writer is handed
    // the three separately.
    QCOMPARE(writeJournalPdf(file, journalRows(db.connection(), filter, {}), filter, journalTotals(db.connection(), filter)),
             QString());
    const QString size = runTool(QStringLiteral("pdfinfo"), {file});
    QVERIFY2(size.contains(QLatin1String("842 x 595")), qPrintable(size));  // A4, landscape
    // The layout option keeps a table row's cells on one line of text, and the dash sends the text
    // to standard output, where runTool collects it.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Отбор: участник: «Пётр»; с 01.12.2026 по 31.12.2026")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Ёлкин")));
    QVERIFY(text.contains(QStringLiteral("Жуков")));
    QVERIFY2(text.contains(QStringLiteral("261217235959")), qPrintable(text));  // never broken over two lines
    // One test failed and one passed, so both grades must be on the page and the share below is
    // 50,0 %.
    QVERIFY(text.contains(QStringLiteral("ЭКЗАМЕН НЕ СДАН !")));
    QVERIFY(text.contains(QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО")));
    QVERIFY2(text.contains(QStringLiteral("Тестов: 2")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Доля сдавших: 50,0 %")), qPrintable(text));
}

void JournalTest::twoSeatsRecordAtOnceThroughAServer()
{
    FirebirdServer server;
    // Where no server can be started the test is skipped with the reason, not failed.
    if (!server.start())
        QSKIP(qPrintable(QStringLiteral("no Firebird server could be started: ") + server.failureReason()));
    // The setting is shared by the databases made afterwards, so it is given before the database
    // below is constructed and reset at the end.
    TestDatabase::useServer(server.hostAndPort());
    {
        // Lives in a block of its own, so that the database is gone before the server setting is
        // taken back.
        TestDatabase db(3);
        QCOMPARE(ensureJournalTables(db.connection()), QString());
        constexpr int perSeat = 15;
        // The work of one seat, run on a thread of its own with its own connection and recorder.
        // An exception leaving a std::thread would end the whole program, so a database error is
        // turned into text for the main thread to compare.
        auto seat = [&](const QString &surname, QString *failure) {
            try {
                const std::unique_ptr<Connection> connection = db.openConnection();
                ResultRecorder recorder(*connection);
                for (int i = 0; i < perSeat; ++i) {
                    TestResult result = makeResult(surname, {"1", "2", "1"});
                    recorder.record(result);
                }
            } catch (const DatabaseError &error) {
                *failure = error.message() + u'\n' + error.details();
            }
        };
        // One string for each thread, so the seats write without a lock; they are read after both
        // joins.
        QString first, second;
        std::thread a(seat, QStringLiteral("Первый"), &first);
        std::thread b(seat, QStringLiteral("Второй"), &second);
        a.join();
        b.join();
        QCOMPARE(first, QString());
        QCOMPARE(second, QString());
        // Two groups of 15 tests are expected, and as many distinct ids as tests: no id was given
        // out twice within a seat.
        Statement counts(db.connection(), "SELECT FAMILIYA, COUNT(*), COUNT(DISTINCT ID) FROM REZULTAT GROUP BY 1 ORDER BY 1");
        counts.execute();
        QCOMPARE(counts.rows().size(), 2);
        for (const QVariantList &row : counts.rows()) {
            QCOMPARE(row.value(1).toInt(), perSeat);
            QCOMPARE(row.value(2).toInt(), perSeat);
        }
        // Two seats with 15 tests of three questions each make 90 rows of answers.
        QCOMPARE(Statement(db.connection(), "SELECT COUNT(*) FROM REZULTAT_OTV").scalar().toInt(), 2 * perSeat * 3);
        // The seats met on the theme's counters; each test is counted once all the same.
        const QList<QuestionStatistic> statistics = questionStatistics(db.connection(), QStringLiteral("MEROVALIX1"), 1);
        QCOMPARE(statistics.size(), 3);
        // Each question was in all 30 tests. A smaller number would mean that one seat's count had
        // overwritten the other's.
        for (const QuestionStatistic &statistic : statistics)
            QCOMPARE(statistic.asked, 2 * perSeat);
    }
    // An empty address ends the use of the server, so that later databases are not sent to one
    // that is stopping.
    TestDatabase::useServer({});
}

QTEST_MAIN(JournalTest)
#include "test_journal.moc"
