/*
 * Points TestDatabase at a running Firebird server and then checks connections made through it.
 * The setting belongs to the TestDatabase class, not to an object, so it must be in place before a
 * test makes its database and is taken back at the end. One test asks the engine how its own
 * connection came in; a data-driven one opens connections with bad settings and compares both the
 * engine's details and the Russian message.
 */
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "support/DataLayerChecks.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <memory>

// The shared data-layer checks through a Firebird server this test starts on 127.0.0.1, and
// what only a server can get wrong: the account and the address.
class ServerTest : public DataLayerChecks {
    Q_OBJECT

    std::unique_ptr<FirebirdServer> m_server;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<FirebirdServer>();
        // QSKIP leaves the function at once and the test functions do not run, so a machine
        // without Firebird reports a skip, not failures.
        if (!m_server->start())
            QSKIP(qPrintable(QStringLiteral("no Firebird server could be started: ") + m_server->failureReason()));
        TestDatabase::useServer(m_server->hostAndPort());
    }

    void cleanupTestCase()
    {
        // The address is cleared while the server object still exists, so TestDatabase is not left
        // pointing at a stopped one.
        TestDatabase::useServer({});
        m_server.reset();
    }

    void connectionReallyGoesThroughTheServer()
    {
        TestDatabase db;
        QVERIFY(db.location().startsWith(m_server->hostAndPort() + u':'));
        // The engine reports no remote protocol for an embedded attachment, so opening the file
        // directly would give an empty string and fail the check for TCP.
        Statement protocol(db.connection(), "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                            "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        QVERIFY(protocol.scalar().toString().startsWith("TCP"));
    }

    void wrongSettingsGiveTheServersMessage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<QString>("expected");  // the engine's words, under the details
        QTest::addColumn<QString>("russian");   // the start of the message
        const QString host = m_server ? m_server->hostAndPort() : QString();
        const QString account = QStringLiteral("Сервер базы данных отклонил имя пользователя или пароль");
        QTest::newRow("wrong password") << host << "SYSDBA" << "wrong" << false << "user name and password" << account;
        QTest::newRow("unknown user") << host << "NOBODY" << "masterkey" << false << "user name and password" << account;
        QTest::newRow("missing file") << host << "SYSDBA" << "masterkey" << true << "No such file"
                                      << "Файл базы данных не найден";
        QTest::newRow("nobody listens") << "127.0.0.1/1" << "SYSDBA" << "masterkey" << false << "network request"
                                        << "Нет связи с сервером базы данных";
    }

    void wrongSettingsGiveTheServersMessage()
    {
        QFETCH(QString, address);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, missingFile);
        QFETCH(QString, expected);
        QFETCH(QString, russian);
        TestDatabase db;
        Connection connection;
        connection.setDatabase(address + u':' + (missingFile ? db.directory() + "/NONE.GDB" : db.path()));
        connection.setAccount(user, password);
        try {
            connection.open();
            QFAIL("connected");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.details().contains(expected, Qt::CaseInsensitive), qPrintable(error.details()));
            QVERIFY2(error.message().startsWith(russian), qPrintable(error.message()));
        }
        // Still reached after the catch: a failed open must leave the connection closed.
        QVERIFY(!connection.isOpen());
    }
};

QTEST_GUILESS_MAIN(ServerTest)
#include "test_server.moc"
