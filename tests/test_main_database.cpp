/*
 * Checks, on real database files, how MainDatabase keeps one connection and two views, the
 * questions and the catalogue, consistent while tables and access modes change. A test usually
 * fills the database through the connection of TestDatabase, closes that, opens MainDatabase on
 * the same file, and then looks at the views or reads the stored rows back. The program has two
 * roles: main() runs the tests, or, given a special argument, becomes the child process that posts
 * changes and kills itself.
 */
#include "data/DatabaseError.h"
#include "data/MainDatabase.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <unistd.h>

// The main window's database operations: open, switch the question table, read-only switching,
// counting and closing.
class MainDatabaseTest : public QObject {
    Q_OBJECT

    static Settings settingsFor(const TestDatabase &db)
    {
        Settings settings;
        settings.databaseLocation = db.location();
        return settings;
    }

    // The commit has to come before the questions are added, because Firebird makes a new table
    // usable only once the transaction that created it is committed. The table is not entered in
    // the catalogue.
    static void addTheme(Connection &connection, const QString &table, int questions)
    {
        Statement(connection, questionTableCreateStatement(table)).execute();
        connection.commit();
        TestDatabase::addQuestions(connection, table, questions);
    }

private slots:
    void opensBothViews()
    {
        TestDatabase db(4);
        db.connection().close();
        MainDatabase main;
        main.open(settingsFor(db), DefaultQuestionTable);
        QVERIFY(main.questions().isActive());
        QVERIFY(main.questions().isReadOnly());
        QCOMPARE(main.questions().recordCount(), 4);
        QVERIFY(main.catalogue().isActive());
        // The two views differ after opening: the catalogue can be written to, the questions
        // cannot.
        QVERIFY(!main.catalogue().isReadOnly());
        QCOMPARE(main.catalogue().value("TEMA").toString(), DefaultThemeTitle);
        const RowCount count = main.countRows(DefaultQuestionTable);
        QCOMPARE(count.text, QStringLiteral("4"));
        QCOMPARE(count.value, 4);
    }

    void reopensOnAnotherTableTypedInLowerCase()
    {
        TestDatabase db(4);
        addTheme(db.connection(), "THEME2", 2);
        db.connection().close();
        MainDatabase main;
        main.open(settingsFor(db), DefaultQuestionTable);
        // The name is folded to upper case, so "theme2" must open THEME2.
        main.reopenQuestions("theme2");
        QCOMPARE(main.questions().tableName(), QStringLiteral("THEME2"));
        QCOMPARE(main.questions().orderBy(), QStringLiteral("ID"));
        QCOMPARE(main.questions().recordCount(), 2);
        QVERIFY(main.catalogue().isActive());
    }

    // Changes posted in the question view become permanent when the theme selection reconnects.
    void reconnectingCommitsPostedQuestions()
    {
        TestDatabase db(2);
        db.connection().close();
        MainDatabase main;
        main.open(settingsFor(db), DefaultQuestionTable);
        main.setViewsReadOnly(false);
        QVERIFY(!main.questions().isReadOnly() && !main.catalogue().isReadOnly());
        // No move before this, so the edit falls on the first question, the one with NOM 1 that is
        // read back below.
        main.questions().setValue("AUTOR", QStringLiteral("Редактор"));
        main.questions().post();
        main.reopenQuestions(DefaultQuestionTable);
        main.close();

        db.connection().open();
        QCOMPARE(Statement(db.connection(), "SELECT AUTOR FROM MEROVALIX1 WHERE NOM = '1'").scalar().toString(),
                 QStringLiteral("Редактор"));
    }

    void readOnlyAgainAfterTheLockStep()
    {
        TestDatabase db(2);
        db.connection().close();
        MainDatabase main;
        main.open(settingsFor(db), DefaultQuestionTable);
        main.setViewsReadOnly(false);
        main.setViewsReadOnly(true);
        QVERIFY(main.questions().isActive() && main.catalogue().isActive());
        // Read-only is enforced by the views themselves: edit() and insert() throw instead of
        // being ignored.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, main.catalogue().edit());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, main.questions().insert());
    }

    void invalidTableNameLeavesEverythingOpen()
    {
        TestDatabase db(4);
        db.connection().close();
        MainDatabase main;
        main.open(settingsFor(db), DefaultQuestionTable);
        // A position other than the first, so a view that had been closed and reopened after the
        // bad name would be noticed.
        main.questions().moveTo(2);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, main.reopenQuestions("BAD NAME;"));
        QVERIFY(main.connection().isOpen());
        QVERIFY(main.questions().isActive());
        QCOMPARE(main.questions().tableName(), DefaultQuestionTable);
        QCOMPARE(main.questions().currentRow(), 2);
        QVERIFY(main.catalogue().isActive());
        QCOMPARE(main.countRows(DefaultQuestionTable).value, 4);
    }

    // Switching the table or making a view read-only posts a pending edit first.
    void reopeningPostsThePendingEdit_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("another table") << "reopen";
        QTest::newRow("read-only") << "read-only";
    }
    void reopeningPostsThePendingEdit()
    {
        QFETCH(QString, step);
        TestDatabase db(4);
        db.connection().close();
        MainDatabase main;
        main.open(settingsFor(db), DefaultQuestionTable);
        main.setViewsReadOnly(false);
        main.questions().moveTo(1);
        // Left unposted on purpose. Rows count from 0, so moveTo(1) is the question with NOM 2.
        main.questions().setValue("AUTOR", QStringLiteral("Не потеряется"));
        if (step == "reopen")
            main.reopenQuestions(DefaultQuestionTable);
        else
            main.setViewsReadOnly(true);
        // Read on the main connection itself, so this shows that the edit was posted, whether or
        // not it is committed yet.
        QCOMPARE(Statement(main.connection(), "SELECT AUTOR FROM MEROVALIX1 WHERE NOM = '2'").scalar().toString(),
                 QStringLiteral("Не потеряется"));
    }

    // A child process posts changes on the main connection and is killed with SIGKILL: another
    // reader (isql-fb) finds every change.
    void postedChangesSurviveAKill()
    {
        TestDatabase db(5);
        db.connection().close();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same executable again; main() recognises the argument and runs postAndDie
        // instead of the tests.
        child.start(QCoreApplication::applicationFilePath(), {"--post-and-die", db.location()});
        QVERIFY(child.waitForFinished(60000));
        // On Unix a death by signal counts as CrashExit; a child that returned normally would fail
        // here.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Five questions plus one inserted minus one deleted leave 5 rows, and the former question
        // 5, found by its ID, must now have NOM 4.
        const QString seen = QString::fromUtf8(db.isql(
            "SET LIST ON; SELECT NOM, AUTOR FROM MEROVALIX1 WHERE AUTOR STARTING WITH 'kill' ORDER BY NOM;"
            "SELECT COUNT(*) AS ROWS_LEFT FROM MEROVALIX1; SELECT NOM AS RENUMBERED FROM MEROVALIX1 WHERE ID = '26121600005';"));
        QVERIFY2(seen.contains(QRegularExpression("NOM\\s+2\\s+AUTOR\\s+kill-edit")), qPrintable(seen));
        QVERIFY2(seen.contains(QRegularExpression("NOM\\s+6\\s+AUTOR\\s+kill-insert")), qPrintable(seen));
        QVERIFY2(seen.contains(QRegularExpression("ROWS_LEFT\\s+5")), qPrintable(seen));
        QVERIFY2(seen.contains(QRegularExpression("RENUMBERED\\s+4")), qPrintable(seen));
    }

    void unreachableDatabaseLeavesNoViewOpen()
    {
        QTemporaryDir dir;
        Settings settings;
        settings.databaseLocation = dir.filePath("TARVO_IB.GDB");
        MainDatabase main;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, main.open(settings, DefaultQuestionTable));
        QVERIFY(!main.connection().isOpen());
        QVERIFY(!main.questions().isActive());
        QVERIFY(!main.catalogue().isActive());
    }
};

// The child of postedChangesSurviveAKill: edits question 2, inserts question 6, deletes question 3
// and renumbers question 5 to 4 on the main connection, then dies without closing anything.
int postAndDie(const QString &location)
{
    Settings settings;
    settings.databaseLocation = location;
    MainDatabase main;
    main.open(settings, DefaultQuestionTable);
    main.setViewsReadOnly(false);
    Dataset &questions = main.questions();
    questions.moveTo(1);
    questions.setValue("AUTOR", "kill-edit");
    questions.post();
    questions.insert();
    // This ID sorts after 26121600005, so the new row comes last in ID order and the earlier rows
    // keep their positions.
    questions.setValue("ID", "26121699999");
    questions.setValue("NOM", "6");
    questions.setValue("AUTOR", "kill-insert");
    questions.post();
    // Position 2 is question 3. Once it is gone the rows are 1, 2, 4, 5, 6, so position 3 is
    // question 5.
    questions.moveTo(2);
    questions.remove();
    questions.moveTo(3);
    questions.setValue("NOM", "4");
    questions.post();
    ::kill(::getpid(), SIGKILL);
    // Not reached: SIGKILL cannot be caught, so no destructor runs and nothing gets closed or
    // committed on the way out.
    return 0;
}

int main(int argc, char *argv[])
{
    // Decided before Qt Test sees the arguments, since it would not know this option.
    if (argc == 3 && QByteArray(argv[1]) == "--post-and-die")
        return postAndDie(QString::fromLocal8Bit(argv[2]));
    QCoreApplication application(argc, argv);
    MainDatabaseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_database.moc"
