#include "data/DatabaseError.h"
#include "data/FirebirdHandles.h"
#include "data/FirebirdQuery.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {
void executeIn(Connection &connection, Firebird::ITransaction *transaction, const char *sql)
{
    fb::guarded([&] {
        fb::Status status;
        connection.attachment()->execute(&status, transaction, 0, sql, 3, nullptr, nullptr, nullptr, nullptr);
    });
}

fb::Transaction startTransaction(Connection &connection)
{
    return fb::guarded([&] {
        fb::Status status;
        return fb::Transaction(connection.attachment()->startTransaction(&status, 0, nullptr));
    });
}

// Statements of this connection the server still holds prepared.
int preparedStatements(Connection &connection)
{
    connection.commit();  // the monitoring tables are a snapshot of the transaction
    return Statement(connection, "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
        .scalar().toInt();
}
} // namespace

// The owners of the client's handles end them on the paths nobody ended them on: a transaction
// left uncommitted is rolled back and holds no lock, and statements that failed are freed.
class FirebirdHandlesTest : public QObject {
    Q_OBJECT

private slots:
    void transactionLeftUncommittedRollsBack_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("left") << false;
        QTest::newRow("committed") << true;
    }

    void transactionLeftUncommittedRollsBack()
    {
        QFETCH(bool, commit);
        TestDatabase db(1);
        std::unique_ptr<Connection> other = db.openConnection();
        try {
            fb::Transaction transaction = startTransaction(db.connection());
            executeIn(db.connection(), transaction.get(), "UPDATE MEROVALIX1 SET AUTOR = 'First' WHERE NOM = '1'");  // raw bytes: kept to ASCII
            if (commit) {
                fb::guarded([&] {
                    fb::Status status;
                    transaction->commit(&status);
                    transaction.ended();
                });
            }
            throw DatabaseError(QStringLiteral("отказ посреди работы"));
        } catch (const DatabaseError &) {
        }
        // The row is free at once for another seat, and holds what the first one committed.
        const QString before = Statement(*other, "SELECT AUTOR FROM MEROVALIX1 WHERE NOM = '1'").scalar().toString();
        QCOMPARE(before == QStringLiteral("First"), commit);
        try {
            Statement(*other, "UPDATE MEROVALIX1 SET AUTOR = 'Второй' WHERE NOM = '1'").execute();
        } catch (const DatabaseError &error) {
            QFAIL(qPrintable(QStringLiteral("the row stayed locked: ") + error.message()));
        }
        other->commit();
    }

    void failedStatementsAreFreed()
    {
        TestDatabase db(1);
        Connection &connection = db.connection();
        const int before = preparedStatements(connection);
        for (int i = 0; i < 20; ++i) {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, FirebirdQuery(connection, "SELECT NOM FROM MEROVALIX1 WHERE NOM = ?").run({}));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, FirebirdQuery(connection, "SELECT NOM FROM MEROVALIX1 WHERE NOM = ?").run({QString(40000, u'x')}));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, FirebirdQuery(connection, "UPDATE MEROVALIX1 SET NOM = 1/0").run());
            FirebirdQuery cursor(connection, "SELECT NOM FROM MEROVALIX1");
            cursor.open();  // left open: the query's end closes it
        }
        QCOMPARE(preparedStatements(connection), before);
    }
};

QTEST_GUILESS_MAIN(FirebirdHandlesTest)
#include "test_firebird_handles.moc"
