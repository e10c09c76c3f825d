#include "data/DatabaseError.h"
#include "data/MainDatabase.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QTest>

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
        QVERIFY_THROWS_EXCEPTION(DatabaseError, main.catalogue().edit());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, main.questions().insert());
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

QTEST_GUILESS_MAIN(MainDatabaseTest)
#include "test_main_database.moc"
