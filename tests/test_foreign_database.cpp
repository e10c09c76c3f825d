// A Firebird database of another program, given by mistake, is refused by the program and by every
// tool, naming the file, and is left exactly as it was.
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/StartupConnections.h"
#include "data/MainDatabase.h"
#include "data/OwnConnection.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "support/MainWindowControls.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Refusal = QStringLiteral("не база данных обучающей программы");

// The tables, triggers and rows of the foreign database, to compare before and after.
QStringList contents(const QString &path)
{
    Connection connection;
    connection.setDatabase(path);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    QStringList seen;
    for (const char *sql : {"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1",
                            "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1",
                            "SELECT NAME FROM CUSTOMERS ORDER BY ID"}) {
        Statement statement(connection, QString::fromLatin1(sql));
        statement.execute();
        for (const QVariantList &row : statement.rows())
            seen << row.value(0).toString();
    }
    connection.close();
    return seen;
}

struct Run {
    int status = -1;
    QString output;
};

Run runTool(const QString &tool, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MEROVALIX_EDITING_PASSWORD"), QStringLiteral("любой"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(binaryDirectory() + u'/' + tool, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

} // namespace

class ForeignDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    // Another program's database, named as the program's own.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("TARVO_IB.GDB"));
        QFile::remove(m_path);
        Connection connection;
        connection.setDatabase(m_path);
        connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        connection.create();
        Statement(connection, QStringLiteral("CREATE TABLE CUSTOMERS (ID INTEGER, NAME VARCHAR(40))")).execute();
        connection.commit();
        Statement(connection, QStringLiteral("INSERT INTO CUSTOMERS VALUES (1, 'Иванов')")).execute();
        connection.close();
        m_before = contents(m_path);
        programState().dataLocation = {m_dir.filePath(QStringLiteral("merovalix.ini")), m_dir.path() + u'/', m_path};
    }
    void cleanup()
    {
        QCOMPARE(contents(m_path), m_before);
        programState().dataLocation = {};
    }

    void dataLayerRefuses_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("main database") << "main";
        QTest::newRow("own connection of a window or tool") << "own";
        QTest::newRow("journal tables") << "journal";
    }
    void dataLayerRefuses()
    {
        QFETCH(QString, what);
        QString message;
        try {
            if (what == u"main") {
                MainDatabase database;
                database.open(Settings::current(), QStringLiteral("MEROVALIX1"));
            } else if (what == u"own") {
                openOwnConnection(Connection::TransactionKind::ReadCommittedNowait);
            } else {
                Connection connection;
                setLocationAndAccount(connection, Settings::current());
                connection.open();
                message = ensureJournalTables(connection);
                connection.close();
            }
        } catch (const DatabaseError &error) {
            message = error.message();
        }
        QVERIFY2(message.contains(Refusal) && message.contains(m_path), qPrintable(message));
    }

    // The window says why and reports that it has no database, so that start-up offers the choices again.
    void mainWindowRefuses()
    {
        MessageBoxAnswerer answerer;
        StartupConnections connections(Settings::current(), TFTarvoIB::prepareEngineKeeper);
        TFTarvoIB window(connections);
        const TFTarvoIBForm ui = formOf(window);
        QVERIFY(!window.databaseOpened());
        QCOMPARE(answerer.texts().size(), 1);
        QVERIFY2(answerer.texts().first().contains(Refusal), qPrintable(answerer.texts().first()));
        QCOMPARE(ui.themeList->count(), 0);
    }

    void toolsRefuse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("import") << QStringList{"import", "@/bank.xml"};
        QTest::newRow("import into a new theme") << QStringList{"import", "@/bank.xml", "--theme", "NOVAYA"};
        QTest::newRow("export") << QStringList{"export", "MEROVALIX1", "@/out.xml"};
    }
    void toolsRefuse()
    {
        QFETCH(QStringList, arguments);
        QFile bank(m_dir.filePath(QStringLiteral("bank.xml")));
        QVERIFY(bank.open(QIODevice::WriteOnly));
        bank.write("<?xml version=\"1.0\"?><quiz></quiz>\n");
        bank.close();
        arguments.replaceInStrings(QStringLiteral("@"), m_dir.path());
        const Run run = runTool(QStringLiteral("merovalix-bank"), QStringList{"--database", m_path} + arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.output.contains(Refusal) && run.output.contains(m_path), qPrintable(run.output));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out.xml"))));
    }

    // merovalix-createdb never opens an existing file at all.
    void creationToolLeavesTheFile()
    {
        const Run run = runTool(QStringLiteral("merovalix-createdb"), {m_path});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.output.contains(m_path), qPrintable(run.output));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QStringList m_before;
};

QTEST_MAIN(ForeignDatabaseTest)
#include "test_foreign_database.moc"
