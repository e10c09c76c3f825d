/*
 * Checks what the user is told when the database fails, and which cause the calling code gets to
 * act on. One test provokes real failures on a temporary database and follows the resulting
 * DatabaseError through runStep into the error box. The others hand ready-made file states, engine
 * codes and system errors straight to the functions that word them, so they need no broken disk or
 * network. Tables pair with their test slots by the _data suffix, and QFETCH reads columns by name
 * and type, so both must change together.
 */
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/DatabaseFileProblem.h"
#include "data/Dataset.h"
#include "data/EngineMessages.h"
#include "data/Statement.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "widgets/ErrorBox.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <ibase.h>

// Lets the structure travel through a test table, whose cells are stored by meta-type.
Q_DECLARE_METATYPE(DatabaseFileState)

namespace {

// Returns the error instead of throwing it, so a table-driven test can compare it. An opening that
// unexpectedly succeeds gives an error made from "opened", which matches no Russian text and shows
// up in the failure output.
DatabaseError openingError(const QString &location)
{
    Connection connection;
    connection.setDatabase(location);
    connection.setAccount("SYSDBA", "masterkey");
    try {
        connection.open();
    } catch (const DatabaseError &error) {
        return error;
    }
    return DatabaseError("opened");
}

// Works like openingError, but on a connection the caller has already opened and keeps. Success
// gives "ran"; an exception of another type passes through to the test.
DatabaseError statementError(Connection &connection, const QString &sql)
{
    try {
        Statement(connection, sql).execute();
    } catch (const DatabaseError &error) {
        return error;
    }
    return DatabaseError("ran");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // QFile::write returns the number of bytes taken, or -1 on failure, so comparing with the size
    // turns a partial write into false too.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// The engine's failures that users meet are told in Russian; the engine's own words stay under
// "Подробности" of the error box.
class DatabaseMessagesTest : public QObject {
    Q_OBJECT

    // Brings the situation about on a fresh database and returns the error it gives.
    DatabaseError provoke(const QString &situation, TestDatabase &db)
    {
        // The strings compared here are the first column of engineErrorsInRussian_data. A new row
        // needs a branch here, or it falls through to "unknown situation" at the end.
        if (situation == "missing file")
            return openingError(db.directory() + "/NONE.GDB");
        // Two sizes of the same text: one line is 34 bytes in UTF-8, less than a database header
        // page, while 4096 of them make 139264 bytes, enough for whole pages to be read. Both must
        // end in the same Russian message, though the table looks for different engine words.
        if (situation == "not a database, short" || situation == "not a database, long") {
            const QString path = db.directory() + "/TEXT.GDB";
            const QByteArray line("это не база данных\n");
            writeFile(path, situation.endsWith("short") ? line : line.repeated(4096));
            return openingError(path);
        }
        if (situation == "read-only database") {
            // The connection is opened after the switch, so the UPDATE meets a database that is
            // already read-only.
            db.makeReadOnly();
            db.connection().open();
            return statementError(db.connection(), "UPDATE MEROVALIX1 SET AUTOR = 'x'");
        }
        if (situation == "second program on the file") {
            // This process must let go of the file first, or the other program could not attach to
            // it and there would be nothing to collide with.
            db.connection().close();
            QProcess holder;
            holder.start("isql-fb", {"-q", "-user", "SYSDBA", "-password", "masterkey", db.path()});
            holder.write("SELECT 'ATTACHED' FROM RDB$DATABASE;\n");
            // Waits up to 30 seconds for output from the query, a sign that the other program is
            // attached; trying earlier could find the file still free.
            holder.waitForReadyRead(30000);
            const DatabaseError error = openingError(db.path());
            // The end of its input makes isql quit. This comes after the opening attempt because
            // the file is held only while isql runs, and waiting for the exit keeps QProcess from
            // being destroyed with a live child.
            holder.closeWriteChannel();
            holder.waitForFinished(30000);
            return error;
        }
        if (situation == "update conflict") {
            // The first update is left uncommitted, so its transaction still owns row '1' when the
            // second connection tries to change it. The return value is computed before this
            // pointer goes out of scope, so the rival is still connected at that moment.
            std::unique_ptr<Connection> other = db.openConnection();
            Statement(*other, "UPDATE MEROVALIX1 SET AUTOR = 'первый' WHERE NOM = '1'").execute();
            return statementError(db.connection(), "UPDATE MEROVALIX1 SET AUTOR = 'второй' WHERE NOM = '1'");
        }
        if (situation == "unknown table")
            return statementError(db.connection(), "SELECT * FROM NOSUCH");
        if (situation == "unknown column")
            return statementError(db.connection(), "SELECT NOSUCH FROM MEROVALIX1");
        // Port 1 on the local machine, where no database server is expected to listen, gives a
        // failed connection without a second computer.
        if (situation == "no server")
            return openingError("127.0.0.1/1:/srv/TARVO_IB.GDB");
        return DatabaseError("unknown situation");
    }

private slots:
    void engineErrorsInRussian_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("russian");  // the start of the message
        QTest::addColumn<QString>("engine");   // in the details
        // The row name is for the test output; the situation is repeated as a column because
        // provoke works from the fetched value.
        QTest::newRow("missing file") << "missing file" << "Файл базы данных не найден" << "No such file";
        QTest::newRow("not a database, short") << "not a database, short" << "Файл не является базой данных" << "I/O error";
        QTest::newRow("not a database, long") << "not a database, long" << "Файл не является базой данных" << "TEXT.GDB";
        QTest::newRow("read-only database") << "read-only database" << "База данных доступна только для чтения"
                                            << "read-only database";
        QTest::newRow("second program on the file") << "second program on the file"
                                                    << "Файл базы данных уже открыт другой программой" << "lock";
        QTest::newRow("update conflict") << "update conflict" << "Эту запись сейчас изменяет другое рабочее место"
                                         << "conflict";
        QTest::newRow("unknown table") << "unknown table" << "В базе данных нет такой таблицы" << "Table unknown";
        QTest::newRow("unknown column") << "unknown column" << "В таблице базы данных нет такого поля" << "Column unknown";
        QTest::newRow("no server") << "no server" << "Нет связи с сервером базы данных" << "network request";
    }

    void engineErrorsInRussian()
    {
        QFETCH(QString, situation);
        QFETCH(QString, russian);
        QFETCH(QString, engine);
        // A new database for each row keeps one situation, such as the read-only switch, from
        // leaking into the next.
        TestDatabase db(2);
        const DatabaseError error = provoke(situation, db);
        // Comparing the start alone leaves room for advice or names after it, and on failure the
        // full message is printed.
        QVERIFY2(error.message().startsWith(russian), qPrintable(error.message()));
        QVERIFY2(error.details().contains(engine, Qt::CaseInsensitive), qPrintable(error.details()));

        // The standard error box: the Russian text, and the engine's under the details.
        QString text, details;
        // Has to be set up before runStep, because the modal box blocks there until something
        // closes it. The handler fills text and details by reference; if no message box appears
        // they stay empty and the comparisons below fail.
        whenModalOpens([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            // Both texts are read before accept, which ends the box.
            text = box->text();
            details = box->detailedText();
            box->accept();
        });
        // The lambda throws the error already caught, so the box is tested with the engine's real
        // words. A false result is how runStep reports that the step did not complete.
        QVERIFY(!runStep(nullptr, [&] { throw error; }));
        QCOMPARE(text, error.message());
        QCOMPARE(details, error.details());
    }

    // What the file system says about a database file that cannot be opened, naming the file and
    // where its name came from. As root every file is writable, so the rights are given by the table.
    void fileProblemsNameTheFile_data()
    {
        QTest::addColumn<DatabaseFileState>("state");
        // The origin is kept as a plain int and cast back at the call, so the enum needs no
        // meta-type declaration here.
        QTest::addColumn<int>("origin");
        QTest::addColumn<QString>("message");
        const int commandLine = int(DatabaseOrigin::CommandLine), settings = int(DatabaseOrigin::Settings),
                  byDefault = int(DatabaseOrigin::Default);
        // The flags go from folder to file, reading and writing, and the first false one picks the
        // message: with all four false the missing folder is reported, not the missing file.
        QTest::newRow("missing folder") << DatabaseFileState{false, false, false, false} << commandLine
            << "Папки «/srv/нет» нет, поэтому файл базы данных «/srv/нет/T.GDB» открыть нельзя. "
               "Он указан в командной строке (--database).";
        QTest::newRow("missing file, from the command line") << DatabaseFileState{true, false, false, false} << commandLine
            << "Файл базы данных «/srv/нет/T.GDB» не найден. Он указан в командной строке (--database).";
        QTest::newRow("missing file, from the settings") << DatabaseFileState{true, false, false, false} << settings
            << "Файл базы данных «/srv/нет/T.GDB» не найден. Он указан в файле настроек «/etc/m.ini» (database/location).";
        QTest::newRow("missing file, the default place") << DatabaseFileState{true, false, false, false} << byDefault
            << "Файл базы данных «/srv/нет/T.GDB» не найден. "
               "Здесь программа ищет базу данных, когда в настройках не указана другая.";
        // The rights messages leave out where the name came from: the file was found, so the
        // remedy is a change of rights, not of the location.
        QTest::newRow("not readable") << DatabaseFileState{true, true, false, false} << settings
            << "Нет прав на чтение файла базы данных «/srv/нет/T.GDB». Попросите администратора дать вашей "
               "учётной записи права на чтение и запись этого файла.";
        QTest::newRow("readable, not writable") << DatabaseFileState{true, true, true, false} << settings
            << "Нет прав на запись в файл базы данных «/srv/нет/T.GDB»: программа записывает в него результаты "
               "тестов и изменения. Попросите администратора дать вашей учётной записи право на запись этого файла.";
        // The empty braces take the structure's own defaults, which stand for no problem found,
        // unlike the four explicit false values of the first row. An empty result tells the caller
        // to keep the engine's message.
        QTest::newRow("nothing wrong: the engine's message stands") << DatabaseFileState{} << settings << "";
    }
    void fileProblemsNameTheFile()
    {
        QFETCH(DatabaseFileState, state);
        QFETCH(int, origin);
        QFETCH(QString, message);
        QCOMPARE(databaseFileProblem(QStringLiteral("/srv/нет/T.GDB"), state, DatabaseOrigin(origin),
                                     QStringLiteral("/etc/m.ini")),
                 message);
    }

    void systemErrorsInRussian()
    {
        QFile missing(QStringLiteral("/nonexistent-folder/x.txt"));
        // The failed open is also what sets the error that russianFileError reads next, so it must
        // come first.
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(russianFileError(missing), QStringLiteral("нет такого файла или папки"));
        QCOMPARE(russianSystemError(ENOSPC), QStringLiteral("нет места на диске"));
        EngineFailure unreadable;
        // The general input/output code comes without a code for opening or writing, so the
        // message stays general and ends with the system error. That is why the system texts are
        // lower case and have no full stop: they are put into a longer sentence.
        unreadable.codes = {isc_io_error};
        unreadable.systemError = EIO;
        QCOMPARE(russianEngineMessage(unreadable),
                 QStringLiteral("Ошибка чтения или записи файла базы данных: ошибка ввода-вывода."));
    }

    // Situations a test cannot bring about as root or without a second machine, told by the codes
    // and the system error the engine reports; and what a caller may act on.
    void reportedCodesChooseTheMessage_data()
    {
        using Cause = DatabaseError::Cause;
        QTest::addColumn<QList<long>>("codes");
        // Zero means the engine reported no system error; otherwise it is an errno value.
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<Cause>("cause");
        // The same two codes come with EACCES here and EROFS in the next row, and both must give
        // the one message about access.
        QTest::newRow("no access to the file") << QList<long>{isc_io_error, isc_io_open_err} << EACCES
                                               << "Нет доступа к файлу базы данных" << Cause::Other;
        QTest::newRow("read-only file system") << QList<long>{isc_io_error, isc_io_open_err} << EROFS
                                               << "Нет доступа к файлу базы данных" << Cause::Other;
        QTest::newRow("wrong account") << QList<long>{isc_login} << 0 << "Сервер базы данных отклонил имя пользователя"
                                       << Cause::AccountRefused;
        QTest::newRow("not a server it can speak to") << QList<long>{isc_connect_reject} << 0
                                                      << "Сервер базы данных отказал в соединении" << Cause::Other;
        QTest::newRow("no rights") << QList<long>{isc_no_priv} << 0 << "Нет прав" << Cause::Other;
        // Three different engine reports, in this row and the next two, mean the same to the user,
        // so they share the text and ConcurrentChange.
        QTest::newRow("lock conflict") << QList<long>{isc_lock_conflict, isc_update_conflict} << 0
                                       << "Эту запись сейчас изменяет другое рабочее место" << Cause::ConcurrentChange;
        QTest::newRow("deadlock") << QList<long>{isc_deadlock} << 0 << "Эту запись сейчас изменяет другое рабочее место"
                                  << Cause::ConcurrentChange;
        QTest::newRow("row gone at its fetch again") << QList<long>{isc_no_cur_rec} << 0
                                                     << "Эту запись сейчас изменяет другое рабочее место"
                                                     << Cause::ConcurrentChange;
        // The text is the general one, as for an unrecognised code below; a caller learns of the
        // taken key from the cause alone.
        QTest::newRow("key taken") << QList<long>{isc_unique_key_violation} << 0 << "Ошибка базы данных."
                                   << Cause::DuplicateKey;
        QTest::newRow("something else") << QList<long>{isc_random} << 0 << "Ошибка базы данных." << Cause::Other;
        // What a killed server or a broken network gives a connection that was working.
        QTest::newRow("network read") << QList<long>{isc_network_error, isc_net_read_err} << 0
                                      << "Связь с сервером базы данных потеряна" << Cause::ConnectionLost;
        // isc_network_error comes first in the read, write and connect rows alike, so the code
        // after it decides: reading or writing means a working connection was lost, connecting
        // means there was none. The cause is ConnectionLost in all three.
        QTest::newRow("network write") << QList<long>{isc_network_error, isc_net_write_err} << 0
                                       << "Связь с сервером базы данных потеряна" << Cause::ConnectionLost;
        QTest::newRow("connection lost") << QList<long>{isc_conn_lost} << 0 << "Связь с сервером базы данных потеряна"
                                         << Cause::ConnectionLost;
        QTest::newRow("handle found dead before") << QList<long>{isc_bad_db_handle} << 0
                                                  << "Связь с сервером базы данных потеряна" << Cause::ConnectionLost;
        // Both shutdown rows have their own wording, since the server closed the connection on
        // purpose, but a caller gets the same cause as for a broken network.
        QTest::newRow("connection shut down") << QList<long>{isc_att_shutdown} << 0
                                              << "Соединение с базой данных закрыто сервером" << Cause::ConnectionLost;
        QTest::newRow("database shut down") << QList<long>{isc_shutdown} << 0 << "База данных закрыта для работы"
                                            << Cause::ConnectionLost;
        QTest::newRow("connection refused") << QList<long>{isc_network_error, isc_net_connect_err} << 0
                                            << "Нет связи с сервером базы данных" << Cause::ConnectionLost;
        // ENOSPC is what sets this apart from other failures of the same kind, and it gives its
        // own cause, DiskFull.
        QTest::newRow("disk full, embedded") << QList<long>{isc_io_error, isc_io_write_err} << ENOSPC
                                             << "На диске базы данных не осталось места" << Cause::DiskFull;
    }

    void reportedCodesChooseTheMessage()
    {
        QFETCH(QList<long>, codes);
        QFETCH(int, systemError);
        QFETCH(QString, russian);
        QFETCH(DatabaseError::Cause, cause);
        EngineFailure failure;
        failure.codes = codes;
        failure.systemError = systemError;
        QVERIFY2(russianEngineMessage(failure).startsWith(russian), qPrintable(russianEngineMessage(failure)));
        // The message and the cause are derived separately from the same failure, so both are
        // checked to keep what the user reads in step with what the program does.
        QCOMPARE(causeOf(failure), cause);
    }
};

// With the widgets library in use this macro creates a QApplication, which the error box needs;
// the variant without a GUI would not do.
QTEST_MAIN(DatabaseMessagesTest)
#include "test_database_messages.moc"
