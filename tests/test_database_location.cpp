/*
 * Runs one table of location strings through isServerLocation and serviceAddressOf. QTest calls
 * serverOrFile once per row that serverOrFile_data adds, and both functions are checked against
 * the same server flag, so they cannot drift apart. The work is on strings alone: no row needs a
 * server or an existing file.
 */
#include "data/DatabaseLocation.h"
#include "data/ServiceManager.h"

#include <QTest>

// Which locations reach a server and which a file of this process's engine, and how a server
// location gives the service manager's address: the connection, the settings and the backups
// all go by this one rule.
class DatabaseLocationTest : public QObject {
    Q_OBJECT

private slots:
    void serverOrFile_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("service");   // the service manager the backups reach
        QTest::addColumn<QString>("database");  // the database as that service manager names it

        QTest::newRow("host:path") << "host:/srv/TARVO_IB.GDB" << true << "host:service_mgr" << "/srv/TARVO_IB.GDB";
        QTest::newRow("host/port:path") << "127.0.0.1/3051:/srv/T.GDB" << true << "127.0.0.1/3051:service_mgr" << "/srv/T.GDB";
        QTest::newRow("host and a Windows path") << "school:C:\\Base\\T.GDB" << true << "school:service_mgr" << "C:\\Base\\T.GDB";
        QTest::newRow("host/service:path") << "school/gds_db:/srv/T.GDB" << true << "school/gds_db:service_mgr" << "/srv/T.GDB";
        // The colons inside the brackets belong to the address, so the split comes at the colon
        // after the bracket or after the port.
        QTest::newRow("IPv6 address") << "[::1]:/srv/T.GDB" << true << "[::1]:service_mgr" << "/srv/T.GDB";
        QTest::newRow("IPv6 address and port") << "[::1]/3051:/srv/T.GDB" << true << "[::1]/3051:service_mgr" << "/srv/T.GDB";
        // In the URL form the slash after the host is a separator and is dropped, which leaves the
        // relative "srv/T.GDB". An absolute path needs a second slash, as in the next row, where
        // "//srv/T.GDB" gives "/srv/T.GDB".
        QTest::newRow("inet://") << "inet://school/srv/T.GDB" << true << "inet://school/service_mgr" << "srv/T.GDB";
        QTest::newRow("inet4:// with port") << "inet4://school:3051//srv/T.GDB" << true << "inet4://school:3051/service_mgr" << "/srv/T.GDB";
        QTest::newRow("xnet://") << "xnet://T.GDB" << true << "xnet://service_mgr" << "T.GDB";

        // For a file the service manager has no host in front and the database is the location
        // unchanged.
        QTest::newRow("absolute file") << "/home/u/T.GDB" << false << "service_mgr" << "/home/u/T.GDB";
        QTest::newRow("absolute file with a colon") << "/home/u:v/T.GDB" << false << "service_mgr" << "/home/u:v/T.GDB";
        QTest::newRow("relative file") << "T.GDB" << false << "service_mgr" << "T.GDB";
        QTest::newRow("relative file in a folder") << "data/sub/T.GDB" << false << "service_mgr" << "data/sub/T.GDB";
        // A single letter before the colon is a drive, whichever slash follows;
        // "school:C:\\Base\\T.GDB" above is a server because its first colon ends a longer name.
        QTest::newRow("Windows drive, backslashes") << "C:\\Base\\T.GDB" << false << "service_mgr" << "C:\\Base\\T.GDB";
        QTest::newRow("Windows drive, slashes") << "d:/Base/T.GDB" << false << "service_mgr" << "d:/Base/T.GDB";
        QTest::newRow("Windows drive, double slash") << "C://Base/T.GDB" << false << "service_mgr" << "C://Base/T.GDB";
        QTest::newRow("Windows share") << "\\\\school\\base\\T.GDB" << false << "service_mgr" << "\\\\school\\base\\T.GDB";
        QTest::newRow("folder with a backslash before a colon") << "a\\b:T.GDB" << false << "service_mgr" << "a\\b:T.GDB";
        // With nothing after the colon there is no database to ask a server for, so the whole
        // text, colon included, stays a file name.
        QTest::newRow("host without a path") << "host:" << false << "service_mgr" << "host:";
        QTest::newRow("empty") << "" << false << "service_mgr" << "";
    }

    void serverOrFile()
    {
        QFETCH(QString, location);
        QFETCH(bool, server);
        QFETCH(QString, service);
        QFETCH(QString, database);
        QCOMPARE(isServerLocation(location), server);
        const ServiceAddress address = serviceAddressOf(location);
        QCOMPARE(address.server, server);
        QCOMPARE(address.service, service);
        QCOMPARE(address.database, database);
    }
};

QTEST_GUILESS_MAIN(DatabaseLocationTest)
#include "test_database_location.moc"
