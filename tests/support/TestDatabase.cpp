/*
 * Gives each test a database of its own by copying a template file that is built on first use. The
 * template gets the schema and the default catalogue row, is closed and loses its forced writes
 * before any copy is taken. Each fixture then attaches to its copy, through the embedded engine or
 * through the server address shared by the whole program. The command-line tools run with the
 * fixture's own connection closed.
 */
#include "support/TestDatabase.h"

#include "data/DatabaseError.h"
#include "data/Identifier.h"
#include "data/Schema.h"
#include "data/ServiceManager.h"
#include "data/Statement.h"

#include <QFile>
#include <QProcess>
#include <ibase.h>

namespace {
QString &serverAddress()
{
    static QString address;
    return address;
}

// A test's database is a throwaway file: written without forced writes, a test that posts row by
// row runs several times as fast. A database the program or its tools make keeps them on.
void turnOffForcedWrites(const QString &location)
{
    const ServiceAddress address = serviceAddressOf(location);
    ServiceManager service(address, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    // Asynchronous write mode is stored in the database file itself, so every copy of the template
    // inherits it.
    service.start(ServiceRequest(isc_action_svc_properties)
                      .text(isc_spb_dbname, address.database)
                      .byte(isc_spb_prp_write_mode, isc_spb_prp_wm_async));
    QString line;
    // The started service works on its own; reading until Finished waits for it, so the file is
    // not copied halfway through the change.
    while (service.nextLine(line) != ServiceManager::Output::Finished) {
    }
}

// Creating a database costs about a second; each fixture copies one made once per test program
// instead.
QString templateDatabase()
{
    // Being static, the folder lasts until the test program ends and is then removed with the
    // template.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        if (!dir.isValid())
            throw DatabaseError(QStringLiteral("Не удалось создать временную папку: ") + dir.errorString());
        const QString file = dir.filePath(QStringLiteral("TEMPLATE.GDB"));
        // A server opens the file by the same path that this process copies directly, so it has to
        // see the same file system.
        const QString location = serverAddress().isEmpty() ? file : serverAddress() + u':' + file;
        Connection connection;
        connection.setDatabase(location);
        connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        connection.create();
        createSchema(connection);
        insertDefaultCatalogueRow(connection);
        // The template is copied as a plain file, so the attachment must be gone before that.
        connection.close();
        turnOffForcedWrites(location);
        // Set last, so that an attempt that threw is not taken for a finished template.
        path = file;
    }
    return path;
}
} // namespace

void TestDatabase::useServer(const QString &hostAndPort)
{
    // Has to come before the first fixture if the template is to be made through the server too,
    // since an existing template is not rebuilt.
    serverAddress() = hostAndPort;
}

TestDatabase::TestDatabase(int questionCount)
{
    if (!m_dir.isValid())
        throw DatabaseError(QStringLiteral("Не удалось создать временную папку: ") + m_dir.errorString());
    m_path = m_dir.filePath(QStringLiteral("TARVO_IB.GDB"));
    if (!QFile::copy(templateDatabase(), m_path))
        throw DatabaseError(QStringLiteral("Не удалось скопировать базу данных в ") + m_path);
    m_connection.setDatabase(location());
    m_connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    m_connection.open();
    if (questionCount > 0)
        addQuestions(m_connection, DefaultQuestionTable, questionCount);
}

TestDatabase::~TestDatabase()
{
    // An exception leaving a destructor would end the program. The file is released here, before
    // the m_dir member removes the folder.
    try {
        m_connection.close();
    } catch (const DatabaseError &) {
        // A test that broke the connection on purpose has already checked what it needed.
    }
}

QString TestDatabase::location() const
{
    return serverAddress().isEmpty() ? m_path : serverAddress() + u':' + m_path;
}

std::unique_ptr<Connection> TestDatabase::openConnection() const
{
    // The caller owns this attachment and should drop it before the fixture, whose folder goes
    // with it.
    auto connection = std::make_unique<Connection>();
    connection->setDatabase(location());
    connection->setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection->open();
    return connection;
}

bool TestDatabase::makeReadOnly()
{
    m_connection.close();
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-mode"), QStringLiteral("read_only"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                        QStringLiteral("masterkey"), m_path});
    // A gfix that cannot be started also ends up as false, because waitForFinished() then fails.
    return gfix.waitForFinished(60000) && gfix.exitStatus() == QProcess::NormalExit && gfix.exitCode() == 0;
}

QByteArray TestDatabase::isql(const QString &script)
{
    m_connection.close();
    QProcess process;
    process.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("WIN1251"),
                                              QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                              QStringLiteral("masterkey"), location()});
    process.write(script.toUtf8());
    // End of input is what makes isql finish after the script; with the channel open the wait
    // would last its full 60 s.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // Errors follow all of the normal output, not the statement that caused them.
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    m_connection.open();
    return output;
}

void TestDatabase::addQuestions(Connection &connection, const QString &table, int count)
{
    // The row count stands in for the highest number, so existing questions should run from 1
    // without gaps. With 3 rows and a count of 2, the new ones are 4 and 5, with IDs 26121600004
    // and 26121600005.
    const int start = countRows(connection, table).value;
    // A table name cannot be a statement parameter, so it is checked before it becomes part of the
    // SQL.
    Statement insert(connection, QStringLiteral("INSERT INTO ") + checkedTableName(table)
                                     + QStringLiteral(" (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, OT1, BOOLG)"
                                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int number = start + 1; number <= start + count; ++number) {
        const QString n = QString::number(number);
        insert.execute({QStringLiteral("261216%1").arg(number, 5, 10, QLatin1Char('0')), n,
                        QStringLiteral("Вопрос ") + n,
                        QStringLiteral("Ответ 1 вопроса ") + n, QStringLiteral("Ответ 2 вопроса ") + n,
                        QStringLiteral("Ответ 3 вопроса ") + n, QStringLiteral("Ответ 4 вопроса ") + n,
                        QStringLiteral("Автор ") + n, QStringLiteral("Правильный ответ"), QStringLiteral("F")});
    }
    connection.commit();
}

qint64 TestDatabase::attachmentId(Connection &connection)
{
    // RDB$DATABASE holds exactly one row, which makes it the usual source for a single value.
    return Statement(connection, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).scalar().toLongLong();
}
