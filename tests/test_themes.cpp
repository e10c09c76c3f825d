// Question themes: creating and deleting a theme's catalogue row and question table together,
// and the themes window around it.
#include "domain/ThemeCatalogue.h"
#include "admin/UNevTable.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"

#include <QHeaderView>
#include <QProcess>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// The refusal for an empty name or title. refusedNamesWriteNothing compares against it to tell a
// missing entry from a name that breaks the naming rule.
const QString emptyEntries = QStringLiteral("Вы не ввели название таблицы или название темы вопросов !");

// Takes the place of the program's id maker, so that the ID stored in the catalogue is known
// beforehand and can be compared.
QString fixedId()
{
    return QStringLiteral("2612161530");
}

// What another program sees: a fresh attachment reads only what was committed.
std::unique_ptr<Connection> freshConnection(const TestDatabase &db)
{
    // The connection belongs to the caller and has a transaction of its own, so uncommitted work
    // of the main connection stays invisible to it.
    auto connection = std::make_unique<Connection>();
    connection->setDatabase(db.path());
    connection->setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection->open();
    return connection;
}

QStringList userTables(Connection &connection)
{
    // Firebird pads relation names with blanks, hence the trim, and the system flag may be null,
    // hence the coalesce. The fixed order lets two lists taken at different times be compared
    // directly.
    Statement tables(connection, QStringLiteral(
        "select trim(rdb$relation_name) from rdb$relations "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1"));
    tables.execute();
    QStringList names;
    for (const QVariantList &row : tables.rows())
        names << row.at(0).toString();
    return names;
}

// Joins each row as FAIL|TEMA|ID, so one comparison of string lists covers the whole catalogue. A
// null ID reads as empty text.
QStringList catalogueRows(Connection &connection)
{
    Statement rows(connection, QStringLiteral("select FAIL, TEMA, ID from TARVO_T order by FAIL"));
    rows.execute();
    QStringList lines;
    for (const QVariantList &row : rows.rows())
        lines << row.at(0).toString() + u'|' + row.at(1).toString() + u'|' + row.at(2).toString();
    return lines;
}

// The main window's objects: its connection, catalogue view and question view.
struct MainObjects {
    // Only a reference to the database's connection is kept, so the TestDatabase must outlive this
    // object. The connection member is declared before the two datasets because they are built
    // from it.
    explicit MainObjects(TestDatabase &db)
        : connection(db.connection()), catalogue(connection), questions(connection)
    {
        catalogue.setTableName(QStringLiteral("TARVO_T"));
        catalogue.setOrderBy(QStringLiteral("FAIL"));
        catalogue.open();
        showQuestions(QStringLiteral("MEROVALIX1"));
    }
    void showQuestions(const QString &table)
    {
        // The view is closed before it is pointed at another table, then opened again read-only.
        questions.close();
        questions.setTableName(table);
        questions.setOrderBy(QStringLiteral("ID"));
        questions.setReadOnly(true);
        questions.open();
        // Keeps the program state in step with the view, because the table on show is one of those
        // deleteCurrentTheme refuses to drop.
        programState().currentQuestionTable = table;
    }
    void addTheme(const QString &table, const QString &title)
    {
        // An empty string from createTheme means success. A failed QCOMPARE here returns only from
        // this helper, and the calling test goes on with the failure recorded.
        QCOMPARE(createTheme(connection, catalogue, table, title, &fixedId), QString());
        catalogue.refresh();  // as the window does
    }
    // A reference, not a copy: a commit through it is a commit on the test database's own
    // connection.
    Connection &connection;
    Dataset catalogue;
    Dataset questions;
};

} // namespace

class ThemesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row. The program state is global, so
    // without it an unlocked editor or a shown table would carry over into the next test.
    void init()
    {
        programState() = ProgramState();
    }

    void refusedNamesWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        // Tells the two refusals apart: true expects the text for a missing entry, false the text
        // about what a name may hold.
        QTest::addColumn<bool>("missingEntry");
        const QString title = QStringLiteral("Дифференциальные защиты");
        QTest::newRow("no name") << QString() << title << true;
        QTest::newRow("no title") << QStringLiteral("THEME2") << QString() << true;
        // One character over the limit. createdThemeIsUpperCaseAndCommitted accepts a name of
        // exactly 16.
        QTest::newRow("17 characters") << QStringLiteral("ABCDEFGHIJKLMNOPQ") << title << false;
        QTest::newRow("blank") << QStringLiteral("THEME 2") << title << false;
        QTest::newRow("Cyrillic letter") << QStringLiteral("THEMEЖ") << title << false;
        // These letters look like Latin ones but are all Cyrillic, so the check must go by
        // character code and not by appearance.
        QTest::newRow("Cyrillic look-alike") << QStringLiteral("ТНЕМЕ") << title << false;
        QTest::newRow("hyphen") << QStringLiteral("THEME-2") << title << false;
        // A table name cannot be passed to SQL as a parameter and has to be part of the statement
        // text, so characters with a meaning in SQL must be refused beforehand.
        QTest::newRow("semicolon") << QStringLiteral("T;DROP") << title << false;
        QTest::newRow("double quote") << QStringLiteral("THEME\"2") << title << false;
        QTest::newRow("single quote") << QStringLiteral("THEME'2") << title << false;
        QTest::newRow("digit first") << QStringLiteral("2THEME") << title << false;
        // Blanks count as an entry, so this row expects the naming message and not the one for a
        // missing name.
        QTest::newRow("blanks only") << QStringLiteral("   ") << title << false;
    }
    void refusedNamesWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(bool, missingEntry);
        TestDatabase db;
        MainObjects main(db);
        const QStringList tablesBefore = userTables(main.connection);
        const QStringList catalogueBefore = catalogueRows(main.connection);

        // The flag shows whether the id maker was called. A refused name must be turned away
        // before an id is made.
        bool idMade = false;
        const QString refusal = createTheme(main.connection, main.catalogue, name, title, [&] {
            idMade = true;
            return fixedId();
        });

        QVERIFY(!refusal.isEmpty());
        // Compares two truth values, so it fails both when the missing-entry text is absent and
        // when it appears for a name that is only malformed.
        QCOMPARE(refusal == emptyEntries, missingEntry);
        if (!missingEntry)  // the message says what a table name may hold
            QVERIFY2(refusal.contains(QStringLiteral("латинск")), qPrintable(refusal));
        QVERIFY(!idMade);
        // The catalogue view must not be left in the middle of an insert after a refusal.
        QCOMPARE(main.catalogue.state(), Dataset::State::Browse);
        QCOMPARE(main.catalogue.recordCount(), 1);
        // The lists taken before the call are compared whole, so a stray table or a changed row
        // shows up as well as a missing one.
        QCOMPARE(userTables(main.connection), tablesBefore);
        QCOMPARE(catalogueRows(main.connection), catalogueBefore);
    }

    void createdThemeIsUpperCaseAndCommitted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("storedTitle");
        // This title has 72 characters. Cut to the 64 that the catalogue holds, it loses its last
        // word.
        const QString seventy = QStringLiteral("Защита трансформаторов: дифференциальная, газовая и максимальная токовая");
        // Guards the test data itself: with a shorter title the "long title" row would no longer
        // test the cut.
        QVERIFY(seventy.size() > 64);
        QTest::newRow("lower case") << QStringLiteral("theme_2") << QStringLiteral("Автоматика")
                                    << QStringLiteral("THEME_2") << QStringLiteral("Автоматика");
        // Exactly 16 characters, with a digit, a dollar sign and an underscore, so the longest
        // name and the permitted signs are tried together.
        QTest::newRow("mixed, 16 characters, dollar") << QStringLiteral("Rza$2026_abcdefg")
                                    << QStringLiteral("Телемеханика") << QStringLiteral("RZA$2026_ABCDEFG")
                                    << QStringLiteral("Телемеханика");
        QTest::newRow("long title") << QStringLiteral("TRANS") << seventy << QStringLiteral("TRANS")
                                    << seventy.left(64);
        // The limit counts characters and not bytes: 64 of these Cyrillic letters take 128 bytes
        // in UTF-8 and must still be stored whole.
        QTest::newRow("70 characters") << QStringLiteral("T70") << QString(70, u'Я')
                                       << QStringLiteral("T70") << QString(64, u'Я');
    }
    void createdThemeIsUpperCaseAndCommitted()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, table);
        QFETCH(QString, storedTitle);
        TestDatabase db;
        MainObjects main(db);

        QCOMPARE(createTheme(main.connection, main.catalogue, name, title, &fixedId), QString());

        // The test itself never commits, so whatever this second connection sees was committed by
        // createTheme.
        auto other = freshConnection(db);
        QVERIFY(userTables(*other).contains(table));
        QVERIFY(catalogueRows(*other).contains(table + u'|' + storedTitle + u'|' + fixedId()));
        // The new table takes questions like any question table.
        TestDatabase::addQuestions(*other, table, 2);
        QCOMPARE(countRows(*other, table).value, 2);
    }

    // A failure of either step leaves neither, and keeps the rest of the main transaction.
    void failedCreationLeavesNeither_data()
    {
        QTest::addColumn<QString>("name");
        // In upper case this is MEROVALIX1, which has both a catalogue row and a table, so
        // comparing the name as typed would miss the clash.
        QTest::newRow("name the catalogue holds") << QStringLiteral("merovalix1");
        // This table exists but is not in the catalogue, so it is the table that stands in the way
        // and not a catalogue row.
        QTest::newRow("table without a catalogue row") << QStringLiteral("TTOKA");
    }
    void failedCreationLeavesNeither()
    {
        QFETCH(QString, name);
        TestDatabase db;
        MainObjects main(db);
        const QStringList tablesBefore = userTables(main.connection);
        const QStringList catalogueBefore = catalogueRows(main.connection);
        // Stands for unfinished work already in the main transaction. It is deliberately not
        // committed before the failure.
        Statement(main.connection, QStringLiteral("insert into SOVET (NOM) values (77)")).execute();

        // A clash in the database is thrown as an error, whereas a badly formed name comes back as
        // a refusal text.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
            createTheme(main.connection, main.catalogue, name, QStringLiteral("Тема"), &fixedId));

        QCOMPARE(main.catalogue.state(), Dataset::State::Browse);
        QCOMPARE(main.catalogue.recordCount(), catalogueBefore.size());
        QCOMPARE(catalogueRows(main.connection), catalogueBefore);
        QCOMPARE(userTables(main.connection), tablesBefore);
        // Committing after the failure shows two things to the other connection: nothing of the
        // failed theme went along, and the row with NOM 77 did.
        main.connection.commit();
        auto other = freshConnection(db);
        QCOMPARE(catalogueRows(*other), catalogueBefore);
        QCOMPARE(Statement(*other, QStringLiteral("select count(*) from SOVET where NOM = 77")).scalar().toInt(), 1);
    }

    void deletedThemeIsGoneAndCommitted()
    {
        TestDatabase db;
        MainObjects main(db);
        main.addTheme(QStringLiteral("THEME2"), QStringLiteral("Вторая тема"));
        TestDatabase::addQuestions(main.connection, QStringLiteral("THEME2"), 3);
        // deleteCurrentTheme works on the row the catalogue stands on, so the theme has to be
        // located first.
        QVERIFY(main.catalogue.locate(QStringLiteral("FAIL"), QStringLiteral("THEME2")));

        QCOMPARE(deleteCurrentTheme(main.connection, main.catalogue, &main.questions), QString());

        // The question view must be open again after the deletion and still on the table it showed
        // before.
        QVERIFY(main.questions.isActive());
        QCOMPARE(main.questions.tableName(), QStringLiteral("MEROVALIX1"));
        QCOMPARE(main.catalogue.recordCount(), 1);
        auto other = freshConnection(db);
        QVERIFY(!userTables(*other).contains(QStringLiteral("THEME2")));
        QCOMPARE(catalogueRows(*other).size(), 1);
    }

    void deletingARowWhoseTableIsGoneRemovesTheRow()
    {
        TestDatabase db;
        MainObjects main(db);
        // A catalogue row without a table. Deleting it must succeed although there is nothing to
        // drop, or such a row could never be removed.
        Statement(main.connection, QStringLiteral("insert into TARVO_T (FAIL, TEMA) values ('GONE', 'Пропавшая')"))
            .execute();
        main.catalogue.refresh();
        QVERIFY(main.catalogue.locate(QStringLiteral("FAIL"), QStringLiteral("GONE")));

        QCOMPARE(deleteCurrentTheme(main.connection, main.catalogue, &main.questions), QString());

        auto other = freshConnection(db);
        QCOMPARE(catalogueRows(*other).size(), 1);
    }

    void protectedTablesAreNotDropped_data()
    {
        QTest::addColumn<QString>("catalogueName");  // row made current before "Удалить"
        QTest::addColumn<QString>("shownTable");
        QTest::newRow("default table") << QStringLiteral("MEROVALIX1") << QStringLiteral("MEROVALIX1");
        // The default table is refused even when it is not on show, so this row fails if only the
        // shown table is protected.
        QTest::newRow("default table, another shown") << QStringLiteral("MEROVALIX1") << QStringLiteral("THEME2");
        QTest::newRow("shown table") << QStringLiteral("THEME2") << QStringLiteral("THEME2");
        // The table is real but does not hold questions. A catalogue row that names it must not be
        // enough to get it dropped.
        QTest::newRow("not a question table") << QStringLiteral("SOVET") << QStringLiteral("MEROVALIX1");
        QTest::newRow("not a plain identifier") << QStringLiteral("A B") << QStringLiteral("MEROVALIX1");
        // An empty name tells the test to clear the catalogue, which leaves no current row to
        // delete.
        QTest::newRow("empty catalogue") << QString() << QStringLiteral("MEROVALIX1");
    }
    void protectedTablesAreNotDropped()
    {
        QFETCH(QString, catalogueName);
        QFETCH(QString, shownTable);
        TestDatabase db;
        MainObjects main(db);
        main.addTheme(QStringLiteral("THEME2"), QStringLiteral("Вторая тема"));
        // These two names are put straight into the catalogue, since createTheme would not accept
        // them. The other names already have a row.
        if (catalogueName == QLatin1String("SOVET") || catalogueName == QLatin1String("A B"))
            Statement(main.connection, QStringLiteral("insert into TARVO_T (FAIL, TEMA) values (?, 'Чужая')"))
                .execute({catalogueName});
        if (catalogueName.isEmpty())
            Statement(main.connection, QStringLiteral("delete from TARVO_T")).execute();
        // Commits the setup, so that the comparison after the refusal concerns only what
        // deleteCurrentTheme did.
        main.connection.commit();
        main.catalogue.refresh();
        main.showQuestions(shownTable);
        if (!catalogueName.isEmpty())
            QVERIFY(main.catalogue.locate(QStringLiteral("FAIL"), catalogueName));
        const QStringList tablesBefore = userTables(main.connection);
        const QStringList catalogueBefore = catalogueRows(main.connection);

        const QString refusal = deleteCurrentTheme(main.connection, main.catalogue, &main.questions);

        QVERIFY(!refusal.isEmpty());
        // The refusal names the table it protects. The row with no catalogue entry and the one
        // with a malformed name only have to give some refusal.
        if (!catalogueName.isEmpty() && catalogueName != QLatin1String("A B"))
            QVERIFY2(refusal.contains(catalogueName), qPrintable(refusal));
        QCOMPARE(userTables(main.connection), tablesBefore);
        QCOMPARE(catalogueRows(main.connection), catalogueBefore);
        QVERIFY(main.questions.isActive());
    }

    // The drop is refused while another seat reads the theme: the theme is no longer listed, and its
    // table goes when the themes window next opens with editing unlocked.
    void failedDropLeavesTheTableForTheThemesWindow()
    {
        TestDatabase db;
        MainObjects main(db);
        main.addTheme(QStringLiteral("THEME2"), QStringLiteral("Вторая тема"));
        TestDatabase::addQuestions(main.connection, QStringLiteral("THEME2"), 2);
        auto other = freshConnection(db);
        // An open dataset on a second connection keeps the table in use, and Firebird then refuses
        // to drop it.
        auto reader = std::make_unique<Dataset>(*other);
        reader->setTableName(QStringLiteral("THEME2"));
        reader->open();
        QVERIFY(main.catalogue.locate(QStringLiteral("FAIL"), QStringLiteral("THEME2")));

        try {
            deleteCurrentTheme(main.connection, main.catalogue, &main.questions);
            // Reached only if the deletion went through although the table was in use.
            QFAIL("dropped a table in use");
        } catch (const DatabaseError &error) {
            // The user has to learn that the table goes when the themes window is next opened, so
            // the message is checked for that phrase.
            QVERIFY2(error.message().contains(QStringLiteral("при следующем открытии окна тем")), qPrintable(error.message()));
        }
        QVERIFY(main.questions.isActive());
        QCOMPARE(main.catalogue.recordCount(), 1);
        // The drop failed, but the row is gone for a fresh connection too: the row deletion is
        // committed on its own before the drop is tried.
        QCOMPARE(catalogueRows(*freshConnection(db)).size(), 1);
        QVERIFY(userTables(*freshConnection(db)).contains(QStringLiteral("THEME2")));

        // The dataset uses the other connection, so it goes first and the connection is closed
        // after it. Only then is the table free to be dropped.
        reader.reset();
        other->close();
        programState().editingUnlocked = false;
        // Creating and destroying the window is enough to run its clean-up, without showing it.
        delete new TFNevTable(main.connection, main.catalogue, &main.questions);
        QVERIFY(userTables(*freshConnection(db)).contains(QStringLiteral("THEME2")));  // locked: nothing dropped
        programState().editingUnlocked = true;
        delete new TFNevTable(main.connection, main.catalogue, &main.questions);
        const QStringList left = userTables(*freshConnection(db));
        QVERIFY(!left.contains(QStringLiteral("THEME2")));
        // SOVET has no catalogue row either but must stay: the clean-up removes leftover question
        // tables, not whatever is unlisted.
        QVERIFY(left.contains(QStringLiteral("MEROVALIX1")) && left.contains(QStringLiteral("SOVET")));
    }

    // A child process deletes a theme and is killed at one step of it. Afterwards the file is
    // consistent, every listed theme opens, and a table left unlisted is dropped by the themes window.
    void killedDeletionLeavesAConsistentFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("listed");  // the theme is still in the catalogue afterwards
        QTest::addColumn<bool>("tableLeft");
        // The killed process never committed, so the deleted row comes back and the theme is whole
        // again.
        QTest::newRow("row deleted, not committed") << int(ThemeDeletionStep::RowDeleted) << true << true;
        QTest::newRow("row committed") << int(ThemeDeletionStep::RowCommitted) << false << true;
        // The row deletion was committed earlier and stands, while the uncommitted drop is undone.
        // This leaves the same state as the row above.
        QTest::newRow("drop in the second transaction") << int(ThemeDeletionStep::TableDropped) << false << true;
        // The last step: both transactions are complete, so neither the row nor the table is left.
        QTest::newRow("drop committed") << int(ThemeDeletionStep::TableCommitted) << false << false;
    }
    void killedDeletionLeavesAConsistentFile()
    {
        QFETCH(int, step);
        QFETCH(bool, listed);
        QFETCH(bool, tableLeft);
        // Held through a pointer and passed on as *db. The file stays in place while its
        // connection is closed for the child and opened again afterwards.
        auto db = std::make_unique<TestDatabase>();
        {
            MainObjects main(*db);
            main.addTheme(QStringLiteral("THEME2"), QStringLiteral("Вторая тема"));
            main.addTheme(QStringLiteral("THEME3"), QStringLiteral("Третья тема"));
            TestDatabase::addQuestions(main.connection, QStringLiteral("THEME2"), 3);
        }
        // The datasets have already gone with the block above, so nothing is using the connection
        // when it closes. The child then works on the file alone.
        db->connection().close();

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The test starts its own program again. main sees the first argument and runs
        // deleteThemeAndDie instead of the tests.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--delete-theme-and-die"), db->path(),
                                                              QString::number(step)});
        QVERIFY(child.waitForFinished(60000));
        // Death by signal is reported as a crash. A child that never reached the step would return
        // 0 and exit normally, and so fail here.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // gfix is Firebird's own checking tool. A full validation that finds nothing wrong prints
        // nothing, so the report must be empty as well as the exit code 0.
        QProcess gfix;
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                            QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                            QStringLiteral("masterkey"), db->path()});
        QVERIFY(gfix.waitForFinished(60000));
        const QByteArray report = gfix.readAllStandardOutput() + gfix.readAllStandardError();
        QCOMPARE(gfix.exitCode(), 0);
        QVERIFY2(report.trimmed().isEmpty(), report.constData());

        db->connection().open();
        MainObjects main(*db);
        const QStringList rows = catalogueRows(main.connection);
        // The bar in the filter ties the match to the end of the table name, so a title that
        // mentions THEME2 would not count.
        QCOMPARE(rows.filter(QStringLiteral("THEME2|")).size(), listed ? 1 : 0);
        QCOMPARE(userTables(main.connection).contains(QStringLiteral("THEME2")), tableLeft);
        // Opens each listed theme in turn. A row whose table had vanished would fail at open.
        for (main.catalogue.first(); !main.catalogue.isEof(); main.catalogue.next()) {
            Dataset theme(main.connection);
            theme.setTableName(main.catalogue.value(QStringLiteral("FAIL")).toString());
            theme.open();
            QVERIFY(theme.isActive());
        }

        programState().editingUnlocked = true;
        delete new TFNevTable(main.connection, main.catalogue, &main.questions);
        // After the clean-up the table exists exactly when the theme is still listed. A table that
        // the killed deletion left unlisted is dropped, and a listed one is kept.
        QCOMPARE(userTables(*freshConnection(*db)).contains(QStringLiteral("THEME2")), listed);
        QVERIFY(userTables(*freshConnection(*db)).contains(QStringLiteral("THEME3")));
    }

    void tableNameIsUpperCasedAsTyped()
    {
        TestDatabase db;
        MainObjects main(db);
        TFNevTable window(main.connection, main.catalogue, &main.questions);
        // The window lives on the stack here, so closing it must not also delete it.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        auto *name = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QTest::keyClicks(name, QStringLiteral("rza_1"));
        QCOMPARE(name->text(), QStringLiteral("RZA_1"));
        // Types into the middle of the text. Replacing a line edit's text moves the cursor to the
        // end, so the upper-casing has to put it back: after the "b" it stands at 2, not at 6.
        name->setCursorPosition(1);
        QTest::keyClicks(name, QStringLiteral("b"));
        QCOMPARE(name->text(), QStringLiteral("RBZA_1"));
        QCOMPARE(name->cursorPosition(), 2);
    }

    // The title is cut where the catalogue would cut it, visibly, while it is typed.
    void titleTakesWhatTheCatalogueHolds()
    {
        TestDatabase db;
        MainObjects main(db);
        TFNevTable window(main.connection, main.catalogue, &main.questions);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        auto *title = window.findChild<QLineEdit *>(QStringLiteral("Edit2"));
        // Real key presses are used because the cut has to happen while typing. Of the 70
        // characters, 64 stay.
        QTest::keyClicks(title, QString(70, u'x'));
        QCOMPARE(title->text(), QString(64, u'x'));
    }

    void buttonsFollowEditingUnlocked_data()
    {
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("locked") << false;
        QTest::newRow("unlocked") << true;
    }
    void buttonsFollowEditingUnlocked()
    {
        QFETCH(bool, unlocked);
        TestDatabase db;
        MainObjects main(db);
        // Set before the window is built, because the buttons take their state from it at that
        // moment.
        programState().editingUnlocked = unlocked;
        TFNevTable window(main.connection, main.catalogue, &main.questions);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->isEnabled(), unlocked);
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("BitBtn4"))->isEnabled(), unlocked);
        // Locking later by other means leaves the buttons as they were.
        programState().editingUnlocked = !unlocked;
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->isEnabled(), unlocked);
    }

    void gridShowsTheCatalogueAndSelectsTheRow()
    {
        TestDatabase db;
        MainObjects main(db);
        main.addTheme(QStringLiteral("THEME2"), QStringLiteral("Вторая тема"));
        main.catalogue.first();
        TFNevTable window(main.connection, main.catalogue, &main.questions);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QAbstractItemModel *model = grid->model();
        QStringList shownTitles;
        // Collects the headings of the visible columns only, so a further column may exist as long
        // as the user does not see it.
        for (int column = 0; column < model->columnCount(); ++column)
            if (!grid->isColumnHidden(column))
                shownTitles << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(shownTitles, (QStringList{QStringLiteral("Таблица"), QStringLiteral("Тема вопросов")}));
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

        // Row 1 is THEME2, because the view is ordered by FAIL and MEROVALIX1 comes first.
        grid->setCurrentIndex(model->index(1, 0));
        QCOMPARE(main.catalogue.value(QStringLiteral("FAIL")).toString(), QStringLiteral("THEME2"));
        // Now the other way round: moving the dataset must move the selection in the grid.
        main.catalogue.first();
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void createButtonCreatesReportsAndCloses()
    {
        TestDatabase db;
        MainObjects main(db);
        programState().editingUnlocked = true;
        // Made with new because this window deletes itself on closing. The QPointer turns null
        // when that happens, which the test waits for below.
        QPointer<TFNevTable> window = new TFNevTable(main.connection, main.catalogue, &main.questions);
        window->show();
        // Typed in lower case, so the AVR table looked for at the end also proves the
        // upper-casing.
        QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("avr"));
        window->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("АВР и АПВ"));
        // Must exist before the click: a modal message box holds up click() until something
        // answers it.
        MessageBoxAnswerer answers;
        window->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();

        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Созданную таблицу увидите после перезапуска программы!")});
        // The deletion may come only once the event loop runs, so the check is repeated for a
        // while instead of being made once.
        QTRY_VERIFY(window.isNull());
        QCOMPARE(main.catalogue.recordCount(), 2);
        QVERIFY(userTables(*freshConnection(db)).contains(QStringLiteral("AVR")));
    }

    void deleteButtonAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps everything") << false;
        QTest::newRow("Yes deletes") << true;
    }
    void deleteButtonAsksFirst()
    {
        QFETCH(bool, yes);
        TestDatabase db;
        MainObjects main(db);
        main.addTheme(QStringLiteral("THEME2"), QStringLiteral("Вторая тема"));
        programState().editingUnlocked = true;
        TFNevTable window(main.connection, main.catalogue, &main.questions);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        // A draft title shows what the answer does to the entry fields: Yes clears it and No
        // leaves it alone.
        window.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("черновик"));
        QVERIFY(main.catalogue.locate(QStringLiteral("FAIL"), QStringLiteral("THEME2")));
        MessageBoxAnswerer answers(yes ? QMessageBox::Yes : QMessageBox::No);
        window.findChild<QPushButton *>(QStringLiteral("BitBtn4"))->click();

        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Вы действительно хотите удалить данные вопрсы ?")});
        // The expectations follow the answer: with No the table, both catalogue rows and the draft
        // stay, and with Yes the table is gone and one row is left.
        QCOMPARE(userTables(main.connection).contains(QStringLiteral("THEME2")), !yes);
        QCOMPARE(main.catalogue.recordCount(), yes ? 1 : 2);
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Edit2"))->text().isEmpty(), yes);
    }
};

// The child of killedDeletionLeavesAConsistentFile: deletes THEME2 and kills itself at the step.
int deleteThemeAndDie(const QString &path, int step)
{
    Connection connection;
    connection.setDatabase(path);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    Dataset catalogue(connection);
    catalogue.setTableName(QStringLiteral("TARVO_T"));
    catalogue.setOrderBy(QStringLiteral("FAIL"));
    catalogue.open();
    catalogue.locate(QStringLiteral("FAIL"), QStringLiteral("THEME2"));
    // The table on show is protected from deletion, so it is set to one other than THEME2.
    programState().currentQuestionTable = QStringLiteral("MEROVALIX1");
    // The child has no question view, hence the null pointer. The callback is told each step as it
    // is reached, and SIGKILL cannot be caught, so no destructor or rollback of this process runs
    // after it.
    deleteCurrentTheme(connection, catalogue, nullptr, [step](ThemeDeletionStep reached) {
        if (int(reached) == step)
            ::kill(::getpid(), SIGKILL);
    });
    // Reached only if no reported step matched. The parent then sees a normal exit and fails.
    return 0;
}

int main(int argc, char *argv[])
{
    // Tested before the application object is created, so the child that deletes the theme needs
    // no window system. The path and the step number follow as the second and third arguments.
    if (argc == 4 && QByteArray(argv[1]) == "--delete-theme-and-die")
        return deleteThemeAndDie(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    // The window tests use real widgets, so they need a QApplication, and it must exist before the
    // first widget is made.
    QApplication application(argc, argv);
    ThemesTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_themes.moc"
