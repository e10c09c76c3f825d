// The journal's statistics page on a real database: the question whose key is probably wrong is
// marked; counters whose counting was cut short are counted when the journal opens, or named when
// the file is read-only, never shown as empty.
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"
#include "journal/UZhurnal.h"
#include "support/JournalFixture.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

// Opens the real journal window on a temporary database and reads the statistics page back from
// its widgets. Each test prepares and commits its rows through its own connection, then points the
// shared program state at the database directory before creating the window. Opening and filling
// finish later in the event loop, so the checks wait for a result before reading the cells that
// depend on it.
class JournalStatisticsPageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so a directory set by one run
    // doesn't carry over to the next.
    void init() { programState() = ProgramState(); }
    void statisticsPageMarksTheKey();
    void incompleteCountersAreCountedOrNamed_data();
    void incompleteCountersAreCountedOrNamed();
};

void JournalStatisticsPageTest::statisticsPageMarksTheKey()
{
    TestDatabase db;
    // An empty string means success here; a failure shows its text in the test output.
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    // Question 2's key is probably wrong: the four best of ten tests all chose "2" there.
    for (int i = 0; i < 10; ++i)
        insertMadeUpTest(db.connection(), QStringLiteral("Т%1").arg(i), QStringLiteral("MEROVALIX1"), FirstTestStart.addSecs(60 * i),
               i < 4 ? QStringList{"1", "2", "1"} : QStringList{"2", "1", "3"});
    // A theme with no tests, for the empty case at the end.
    Statement(db.connection(), "INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES ('TEMA2', 'Вторая тема', '')").execute();
    db.connection().commit();
    programState().programDirectory = db.directory() + u'/';
    TFZhurnal journal;
    journal.show();
    QTRY_VERIFY(journal.hasOpened());
    journal.Pages->setCurrentIndex(1);
    // Selected by the theme's code held as item data; an unknown code would give -1 and clear the
    // selection.
    journal.StatThemeBox->setCurrentIndex(journal.StatThemeBox->findData(QStringLiteral("MEROVALIX1")));
    QTRY_COMPARE(journal.StatGrid->rowCount(), 3);
    QCOMPARE(journal.StatGrid->item(1, 0)->text(), QStringLiteral("2"));
    QCOMPARE(journal.StatGrid->item(1, 2)->text(), QStringLiteral("10"));
    // Six of the ten tests chose "1" here, which counts as right: 6 / 10 = 60,0 %.
    QCOMPARE(journal.StatGrid->item(1, 3)->text(), QStringLiteral("60,0 %"));
    QCOMPARE(journal.StatGrid->item(1, 5)->text(), QStringLiteral("проверьте ключ"));
    QCOMPARE(journal.StatGrid->item(0, 5)->text(), QString());
    // Question 1 was answered right by exactly the four best tests, hence the full 1,00 and no
    // mark beside it.
    QCOMPARE(journal.StatGrid->item(0, 4)->text(), QStringLiteral("1,00"));
    QCOMPARE(journal.StatGrid->horizontalHeaderItem(6)->text(), QStringLiteral("Вопрос"));
    QVERIFY(!journal.StatEmptyLabel->isVisible());

    journal.StatThemeBox->setCurrentIndex(journal.StatThemeBox->findData(QStringLiteral("TEMA2")));
    QTRY_COMPARE(journal.StatEmptyLabel->text(), QStringLiteral("По этой теме ещё нет завершённых тестов."));
    QCOMPARE(journal.StatGrid->rowCount(), 0);
    // isVisible() also needs the window shown and this tab current, so it checks what the user
    // would see.
    QVERIFY(journal.StatEmptyLabel->isVisible());
}

void JournalStatisticsPageTest::incompleteCountersAreCountedOrNamed_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("counted when the journal opens") << false;
    QTest::newRow("a read-only file: named, not shown as empty") << true;
}

void JournalStatisticsPageTest::incompleteCountersAreCountedOrNamed()
{
    QFETCH(bool, readOnly);
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    insertThreeTests(db.connection());
    // As a counting cut short leaves them.
    Statement(db.connection(), "DELETE FROM REZULTAT_SVOD").execute();
    Statement(db.connection(), "DELETE FROM REZULTAT_SVOD_TESTY").execute();
    Statement(db.connection(), "DELETE FROM " + QuestionCountersMarkTable).execute();
    db.connection().commit();
    // Firebird needs the database to itself to change its access mode, and the deletions must be
    // committed before writing becomes impossible.
    db.connection().close();
    if (readOnly)
        QVERIFY(db.makeReadOnly());
    programState().programDirectory = db.directory() + u'/';
    TFZhurnal journal;
    journal.show();
    QTRY_VERIFY(journal.hasOpened());
    // A read-only file still opens without refusal; the missing counters are reported on the
    // statistics page alone.
    QCOMPARE(journal.refusal(), QString());
    journal.Pages->setCurrentIndex(1);
    journal.StatThemeBox->setCurrentIndex(journal.StatThemeBox->findData(QStringLiteral("MEROVALIX1")));
    if (readOnly) {
        QTRY_VERIFY(journal.StatEmptyLabel->text().startsWith(QStringLiteral("Статистика вопросов недоступна")));
        QCOMPARE(journal.StatGrid->rowCount(), 0);
        QVERIFY(journal.StatEmptyLabel->isVisible());
        QVERIFY2(journal.StatEmptyLabel->text().startsWith(QStringLiteral("Статистика вопросов недоступна")),
                 qPrintable(journal.StatEmptyLabel->text()));
        QVERIFY2(journal.StatEmptyLabel->text().contains(QStringLiteral("только для чтения")),
                 qPrintable(journal.StatEmptyLabel->text()));
    } else {
        QTRY_COMPARE(journal.StatGrid->rowCount(), 3);
        // The counters were emptied above, so a figure here shows they were counted again.
        QCOMPARE(journal.StatGrid->item(0, 2)->text(), QStringLiteral("2"));
        QVERIFY(!journal.StatEmptyLabel->isVisible());
    }
}

QTEST_MAIN(JournalStatisticsPageTest)
#include "test_journal_statistics_page.moc"
