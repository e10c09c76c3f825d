/*
 * Tests how a connection opens, creates, commits and closes Firebird database files, how
 * statements bind their parameters, how table names are checked and how the settings file is read.
 * Attempts to open a location go through openingError, which turns the outcome into text that a
 * test can compare. Tests of stored data act on a fresh TestDatabase and then count rows, in
 * several cases after reopening or through a second connection, because that shows what was really
 * committed. A function whose name ends in _data supplies the rows for the test of the same name,
 * which reads them by column name with QFETCH.
 */
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Identifier.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Returns the outcome of an open as text: "opened", the error message, or a fixed phrase if the
// connection still reports itself open after throwing. That phrase matches none of the texts the
// callers look for, so a half-open connection fails the test and shows up in its output.
// Exceptions other than DatabaseError pass through to the caller.
QString openingError(const QString &location)
{
    Connection connection;
    connection.setDatabase(location);
    connection.setAccount("SYSDBA", "masterkey");
    try {
        connection.open();
    } catch (const DatabaseError &error) {
        if (connection.isOpen())
            return QStringLiteral("open after the error");
        return QString::fromUtf8(error.what());  // the Russian message and the engine's text
    }
    return QStringLiteral("opened");
}

void writeFile(const QString &path, const QByteArray &content)
{
    // The local QFile flushes and closes when the function returns, so the content is on disk
    // before the caller opens the path by other means.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

// Connection, transactions, statements and settings on database files.
class ConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void badLocationGivesFirebirdsMessage_data()
    {
        QTest::addColumn<QString>("fileName");  // in a temporary folder; "" for the folder itself
        QTest::addColumn<QByteArray>("content");  // written first unless empty
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << "NONE.GDB" << QByteArray() << "No such file or directory";
        QTest::newRow("not a database") << "TEXT.GDB" << QByteArray("это не база данных\n") << "I/O error";
        QTest::newRow("folder") << "" << QByteArray() << "Is a directory";
    }

    void badLocationGivesFirebirdsMessage()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = fileName.isEmpty() ? dir.path() : dir.filePath(fileName);
        if (!content.isEmpty())
            writeFile(path, content);
        const QString message = openingError(path);
        // The message must carry both the reason and the full path, so that a user can tell which
        // file was meant. On failure the whole message is printed, since the engine's wording is
        // what needs inspecting.
        QVERIFY2(message.contains(expected), qPrintable(message));
        QVERIFY2(message.contains(path), qPrintable(message));
    }

    void unknownHostGivesFirebirdsMessage()
    {
        // The part before the first colon is the host. Names under .invalid are reserved and never
        // resolve, so the test depends on no real server.
        const QString message = openingError("nosuchhost.invalid:/srv/TARVO_IB.GDB");
        QVERIFY2(message.contains("Unable to complete network request to host \"nosuchhost.invalid\""), qPrintable(message));
    }

    void missingLocationIsRefused()
    {
        // The whole message is compared, so an empty location has to be refused with this sentence
        // alone, without any engine text after it.
        QCOMPARE(openingError({}), QStringLiteral("Не указано расположение базы данных."));
    }

    // Another program holding the file: the open fails with the engine's message, and works once
    // the file is free again.
    void fileLockedByAnotherProcess()
    {
        TestDatabase db;
        // The test's own attachment has to go first; otherwise it, and not the other process,
        // could be what holds the file.
        db.connection().close();
        QProcess holder;
        holder.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "masterkey", db.path()});
        // QProcess buffers input written before the program has started. The answer to this query
        // is the sign that isql has attached; without waiting for it, the open below could come
        // first and succeed.
        holder.write("SELECT 'ATTACHED' FROM RDB$DATABASE;\n");
        QVERIFY(holder.waitForReadyRead(30000));
        const QString message = openingError(db.path());
        QVERIFY2(message.contains("I/O error during \"lock\" operation"), qPrintable(message));
        // End of input makes isql quit and let go of the file. Waiting for its exit keeps the
        // second attempt from racing with that release.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(openingError(db.path()), QStringLiteral("opened"));
    }

    void createRefusesAnExistingFile()
    {
        TestDatabase db(3);
        db.connection().close();
        // Measured after closing, so that the attachment's own writes cannot change the size
        // between the two readings.
        const qint64 size = QFileInfo(db.path()).size();
        Connection connection;
        connection.setDatabase(db.path());
        connection.setAccount("SYSDBA", "masterkey");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, connection.create());
        QVERIFY(!connection.isOpen());
        QCOMPARE(QFileInfo(db.path()).size(), size);
        // An equal size does not prove equal content, so the original is reopened and its three
        // rows are counted.
        db.connection().open();
        QCOMPARE(countRows(db.connection(), "MEROVALIX1").value, 3);
    }

    // A new database runs without forced writes while it is being filled and gets them when its
    // creating connection closes. The values to expect are therefore 0 right after create, 1 after
    // close and open, and still 1 after one more close and open.
    void newDatabaseGetsForcedWritesWhenClosed()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Connection connection;
        connection.setDatabase(dir.filePath("NEW.GDB"));
        connection.setAccount("SYSDBA", "masterkey");
        const QString forcedWrites = QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE");
        connection.create();
        QCOMPARE(Statement(connection, forcedWrites).scalar().toInt(), 0);
        connection.close();
        connection.open();
        QCOMPARE(Statement(connection, forcedWrites).scalar().toInt(), 1);
        connection.close();
        // Opening a database never touches the setting.
        connection.open();
        QCOMPARE(Statement(connection, forcedWrites).scalar().toInt(), 1);
    }

    void workWithoutConnectionIsRefused()
    {
        Connection connection;
        try {
            // Construction and execution both stand inside the try, so the test does not depend on
            // which of them notices that there is no connection.
            Statement(connection, "SELECT 1 FROM RDB$DATABASE").execute();
            QFAIL("ran without a connection");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), QStringLiteral("Нет соединения с базой данных."));
        }
    }

    void transactionEnd_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("kept");
        // "close" matches neither branch of the test, so the close that follows in each case is
        // the only thing that ends this transaction. The kept column is the number of rows left
        // afterwards.
        QTest::newRow("disconnect commits") << "close" << 1;
        QTest::newRow("commit") << "commit" << 1;
        QTest::newRow("rollback") << "rollback" << 0;
    }

    void transactionEnd()
    {
        QFETCH(QString, ending);
        QFETCH(int, kept);
        TestDatabase db;
        Statement(db.connection(), "INSERT INTO PSWRD (PSWRD) VALUES (?)").execute({QStringLiteral("пароль")});
        if (ending == "commit")
            db.connection().commit();
        else if (ending == "rollback")
            db.connection().rollback();
        // Counting on a new attachment shows what reached the database. On the old one, the
        // transaction that made the insert would see its own row even if it had never been
        // committed.
        db.connection().close();
        db.connection().open();
        QCOMPARE(countRows(db.connection(), "PSWRD").value, kept);
    }

    void closingTheLastViewCommitsWhenAsked_data()
    {
        QTest::addColumn<bool>("commitOnLastClose");
        QTest::newRow("main connection") << true;
        QTest::newRow("own connection") << false;
    }

    // Counts passwords through a second connection, which cannot see uncommitted rows of the
    // first. The post gives 1. The direct insert stays pending, so closing the first of two views
    // still gives 1. Closing the second gives 2 with the option on and 1 with it off. The observer
    // must see commits made after its earlier counts, or the final 2 could not appear.
    void closingTheLastViewCommitsWhenAsked()
    {
        QFETCH(bool, commitOnLastClose);
        TestDatabase db;
        db.connection().setCommitWhenLastDatasetCloses(commitOnLastClose);
        std::unique_ptr<Connection> observer = db.openConnection();
        Dataset passwords(db.connection());
        passwords.setTableName("PSWRD");
        Dataset catalogue(db.connection());
        catalogue.setTableName("TARVO_T");
        passwords.open();
        catalogue.open();
        passwords.insert();
        passwords.setValue("PSWRD", QStringLiteral("секрет"));
        passwords.post();
        QCOMPARE(countRows(*observer, "PSWRD").value, 1);  // a post is committed at once
        // Unlike the post above, a plain statement does not commit by itself. That leaves work
        // pending for the closing of the views to decide about.
        Statement(db.connection(), "INSERT INTO PSWRD (PSWRD) VALUES ('второй')").execute();
        passwords.close();
        QCOMPARE(countRows(*observer, "PSWRD").value, 1);  // the catalogue view still uses the transaction
        catalogue.close();
        QCOMPARE(countRows(*observer, "PSWRD").value, commitOnLastClose ? 2 : 1);
    }

    void transactionKindDecidesWhatIsSeen_data()
    {
        QTest::addColumn<Connection::TransactionKind>("kind");
        QTest::addColumn<int>("seen");
        QTest::newRow("read committed") << Connection::TransactionKind::ReadCommittedNowait << 4;
        QTest::newRow("server default, a snapshot") << Connection::TransactionKind::ServerDefault << 3;
    }

    void transactionKindDecidesWhatIsSeen()
    {
        QFETCH(Connection::TransactionKind, kind);
        QFETCH(int, seen);
        TestDatabase db(3);
        Connection reader;
        reader.setDatabase(db.location());
        reader.setAccount("SYSDBA", "masterkey");
        reader.setTransactionKind(kind);
        reader.open();
        // This first count also starts the reader's transaction. A snapshot is fixed from then on
        // at 3 rows, while a read-committed transaction sees the question added next and counts 4.
        QCOMPARE(countRows(reader, "MEROVALIX1").value, 3);
        TestDatabase::addQuestions(db.connection(), "MEROVALIX1", 1);
        QCOMPARE(countRows(reader, "MEROVALIX1").value, seen);
        // Ending the transaction lets the next count start a new one, so both kinds must now
        // arrive at 4.
        reader.commit();
        QCOMPARE(countRows(reader, "MEROVALIX1").value, 4);
    }

    void parametersOfEveryKind_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const QByteArray bytes("{\\rtf1 \x00\xff\x80}", 13);
        QTest::newRow("integer") << "SOVET" << "NOM" << QVariant(42) << QVariant(42);
        QTest::newRow("text into an integer") << "SOVET" << "NOM" << QVariant("17") << QVariant(17);
        // An invalid QVariant stands for NULL in both directions, as a parameter and as a result.
        QTest::newRow("NULL") << "SOVET" << "NOM" << QVariant() << QVariant();
        QTest::newRow("bytes into a binary blob") << "SOVET" << "TEKST" << QVariant(bytes) << QVariant(bytes);
        // A binary blob has no character set to convert to, yet the text must arrive in the
        // database's single-byte encoding: five letters give five bytes, where UTF-8 would give
        // ten.
        QTest::newRow("text into a binary blob") << "SOVET" << "TEKST" << QVariant(QStringLiteral("Совет"))
                                                 << QVariant(QByteArray("\xd1\xee\xe2\xe5\xf2"));
        QTest::newRow("empty text blob") << "MEROVALIX1" << "VOPROS" << QVariant(QString("")) << QVariant(QString(""));
        // The decimal separator has to be a point, whatever the locale of the machine.
        QTest::newRow("double into text") << "TTOKA" << "INAG" << QVariant(2.5) << QVariant(QStringLiteral("2.5"));
        QTest::newRow("integer into text") << "TTOKA" << "N" << QVariant(12) << QVariant(QStringLiteral("12"));
        QTest::newRow("empty text is not NULL") << "TTOKA" << "IA" << QVariant(QString("")) << QVariant(QString(""));
    }

    void parametersOfEveryKind()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        TestDatabase db;
        // Table and column are put into the text because a placeholder can stand for a value but
        // not for a name.
        Statement(db.connection(), QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column)).execute({value});
        const QVariant stored = Statement(db.connection(), QStringLiteral("SELECT %1 FROM %2").arg(column, table)).scalar();
        // NULL and empty text both convert to an empty string, so validity is what tells them
        // apart. The byte comparison is needed as well, because bytes that are not valid UTF-8
        // lose their identity in toString.
        QCOMPARE(stored.isValid(), expected.isValid());
        QCOMPARE(stored.toString(), expected.toString());
        QCOMPARE(stored.toByteArray(), expected.toByteArray());
    }

    void wrongNumberOfParametersIsRefused()
    {
        TestDatabase db;
        // Two values for one placeholder must be refused as a whole; storing the first and
        // dropping the second would leave a row for the count below to find.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 Statement(db.connection(), "INSERT INTO SOVET (NOM) VALUES (?)").execute({1, 2}));
        QCOMPARE(countRows(db.connection(), "SOVET").value, 0);
    }

    void countStatement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("questions");
        QTest::newRow("empty table") << "MEROVALIX1" << 0;
        QTest::newRow("filled table") << "MEROVALIX1" << 7;
        QTest::newRow("name typed in lower case") << "merovalix1" << 7;
    }

    void countStatement()
    {
        QFETCH(QString, table);
        QFETCH(int, questions);
        // The exact wording is part of the contract, including the capital S and the name without
        // quotes.
        QCOMPARE(countStatementText("TARVO_T"), QStringLiteral("Select count(*) from TARVO_T"));
        TestDatabase db(questions);
        // The result comes as text and as a number, and both must agree: seven questions give "7"
        // and 7.
        const RowCount count = countRows(db.connection(), table);
        QCOMPARE(count.text, QString::number(questions));
        QCOMPARE(count.value, questions);
    }

    // The rows mark out the rule: a Latin letter first, then Latin letters, digits, underscores or
    // dollar signs, 16 characters at most. Sixteen and seventeen letters test both sides of the
    // limit.
    void plainIdentifierRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("default table") << "MEROVALIX1" << true;
        QTest::newRow("lower case") << "theme_2$" << true;
        QTest::newRow("one letter") << "T" << true;
        QTest::newRow("sixteen") << "ABCDEFGHIJKLMNOP" << true;
        QTest::newRow("seventeen") << "ABCDEFGHIJKLMNOPQ" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading digit") << "2THEME" << false;
        QTest::newRow("leading underscore") << "_THEME" << false;
        // The second letter is Cyrillic and looks like a Latin E, so a check for letters in
        // general would let it through.
        QTest::newRow("Cyrillic letter") << "TЕMA" << false;
        QTest::newRow("blank") << "MY THEME" << false;
        QTest::newRow("hyphen") << "MY-THEME" << false;
        QTest::newRow("quote") << "A\"B" << false;
        QTest::newRow("accented Latin") << "THÉME" << false;
    }

    void plainIdentifierRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainIdentifier(name), plain);
        if (plain) {
            // An accepted name comes back in upper case, so "theme_2$" gives THEME_2$, and the
            // quoted form wraps that same result. Quoting keeps case significant in Firebird,
            // which is why the name has to be raised first.
            QCOMPARE(checkedTableName(name), name.toUpper());
            QCOMPARE(quotedTableName(name), u'"' + name.toUpper() + u'"');
            return;
        }
        try {
            checkedTableName(name);
            QFAIL("accepted");
        } catch (const DatabaseError &error) {
            // The message states both halves of the rule whichever one was broken, so one check
            // serves a name that is too long and one with a wrong character.
            QVERIFY(error.message().contains(QStringLiteral("латинской буквы")));
            QVERIFY(error.message().contains(QStringLiteral("не более 16 символов")));
        }
    }

    void settingsFile_data()
    {
        QTest::addColumn<QByteArray>("ini");  // empty: no file
        QTest::addColumn<QString>("location");  // "@" stands for the program folder
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("calculator");
        QTest::newRow("no file") << QByteArray() << "@/TARVO_IB.GDB" << "SYSDBA" << "masterkey" << "";
        QTest::newRow("everything set")
            << QByteArray("[database]\nlocation=db.example.org:/srv/TARVO_IB.GDB\nuser=TRAINER\npassword=s3cret\n"
                          "[tools]\ncalculator=galculator\n")
            << "db.example.org:/srv/TARVO_IB.GDB" << "TRAINER" << "s3cret" << "galculator";
        QTest::newRow("relative file beside the program")
            << QByteArray("[database]\nlocation=data/Q.GDB\n") << "@/data/Q.GDB" << "SYSDBA" << "masterkey" << "";
        QTest::newRow("absolute file") << QByteArray("[database]\nlocation=/srv/Q.GDB\n") << "/srv/Q.GDB" << "SYSDBA"
                                       << "masterkey" << "";
        // Each key falls back by itself: setting the user leaves the location and the password at
        // their defaults.
        QTest::newRow("only the account") << QByteArray("[database]\nuser=EXAMINER\n") << "@/TARVO_IB.GDB" << "EXAMINER"
                                          << "masterkey" << "";
    }

    void settingsFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, location);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, calculator);
        QTemporaryDir dir;
        // Empty content leaves the folder without a settings file, which is the case under test
        // and differs from an empty file.
        if (!ini.isEmpty())
            writeFile(dir.filePath("merovalix.ini"), ini);
        // The folder is passed with its closing slash. For location=data/Q.GDB the expected path
        // is the folder, a slash and data/Q.GDB, while an absolute path and a host:path location
        // come back unchanged.
        const Settings settings = Settings::load(dir.path() + u'/');
        QCOMPARE(settings.databaseLocation, QString(location).replace(u'@', dir.path()));
        QCOMPARE(settings.user, user);
        QCOMPARE(settings.password, password);
        QCOMPARE(settings.calculator, calculator);
    }
};

// Sets up a core application without a GUI, so these tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ConnectionTest)
#include "test_connection.moc"
