// The journal's reading on its worker thread: a page at a time with the totals after the first, a
// newer filter superseding an older one, and reading on after the worker's idle commit.
#include "data/Connection.h"
#include "data/Statement.h"
#include "journal/JournalModel.h"
#include "journal/JournalSchema.h"
#include "journal/JournalSession.h"
#include "support/JournalResults.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <QTest>

class JournalSessionTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAreReadAPageAtATime();
    void newerFilterSupersedesOlder();
    void testsRecordedDuringAPauseAreNotReadTwice();
};

void JournalSessionTest::rowsAreReadAPageAtATime()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    Statement(db.connection(), QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN"
        " WHILE (I < 250) DO BEGIN"
        "  INSERT INTO REZULTAT (FAMILIYA, NACHALO, ZADANO, PRAVILNO, STATUS)"
        "  VALUES ('Участник ' || :I, DATEADD(:I MINUTE TO TIMESTAMP '2026-12-01 08:00:00'), 10, 7, 'Завершён');"
        "  I = I + 1; END END")).execute();
    db.connection().commit();

    JournalSession session([&db] { return db.openConnection(); });
    JournalModel model(session);
    int rowsBeforeTotals = -1;
    connect(&model, &JournalModel::totalsChanged, this, [&] { rowsBeforeTotals = model.rowCount(); });
    model.setFilter({});
    QVERIFY(model.isReading());
    QTRY_VERIFY(model.totalsAreCurrent());
    QCOMPARE(rowsBeforeTotals, JournalModel::PageSize);  // they follow the first page
    QCOMPARE(model.rowCount(), JournalModel::PageSize);
    QCOMPARE(model.totals().tests, 250);
    QCOMPARE(model.result(0).surname, QStringLiteral("Участник 249"));
    QVERIFY(model.canFetchMore({}));
    model.fetchMore({});
    QVERIFY(!model.canFetchMore({}));  // one page at a time
    QTRY_COMPARE(model.rowCount(), 2 * JournalModel::PageSize);
    model.fetchMore({});
    QTRY_COMPARE(model.rowCount(), 250);
    QVERIFY(!model.canFetchMore({}));
    QCOMPARE(model.result(249).surname, QStringLiteral("Участник 0"));
}

void JournalSessionTest::newerFilterSupersedesOlder()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    record(db.connection(), makeResult(QStringLiteral("Васильев"), {"1", "1"}, someMorning));
    record(db.connection(), makeResult(QStringLiteral("Антонов"), {"2", "2"}, someMorning.addSecs(60)));
    JournalSession session([&db] { return db.openConnection(); });
    JournalModel model(session);
    QList<int> answered;  // the selects whose pages or totals came
    connect(&session, &JournalSession::pageRead, this, [&](int select) { answered << select; });
    connect(&session, &JournalSession::totalsRead, this, [&](int select) { answered << select; });
    JournalFilter older, newer;  // every test, and one of them
    newer.participant = QStringLiteral("Антонов");
    model.setFilter(older);
    model.setFilter(newer);
    QTRY_VERIFY(model.totalsAreCurrent());
    QCOMPARE(model.filter().participant, newer.participant);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.result(0).surname, QStringLiteral("Антонов"));
    QCOMPARE(model.totals().tests, 1);
    // Only the newer select answered: the older one's rows never reached the table.
    QCOMPARE(answered.size(), 2);
    QCOMPARE(answered.at(0), answered.at(1));

    // The same when the newer filter comes while the older one is being read.
    answered.clear();
    model.setFilter(older);
    QTRY_VERIFY(!answered.isEmpty() || !model.isReading());
    model.setFilter(newer);
    QTRY_VERIFY(model.totalsAreCurrent());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.result(0).surname, QStringLiteral("Антонов"));
    QCOMPARE(model.totals().tests, 1);
}

// The journal's reading commits while idle and opens its select again when the view scrolls on; a
// test recorded meanwhile sorts first and moves the rows down, yet none of them comes twice.
void JournalSessionTest::testsRecordedDuringAPauseAreNotReadTwice()
{
    TestDatabase db;
    QCOMPARE(ensureJournalTables(db.connection()), QString());
    const QString insert = QStringLiteral("INSERT INTO REZULTAT (FAMILIYA, NACHALO, ZADANO, PRAVILNO, STATUS)"
                                          " VALUES (?, ?, 10, 7, 'Завершён')");
    const auto moment = [](const QDateTime &at) { return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    for (int i = 0; i < 150; ++i)
        Statement(db.connection(), insert).execute({QStringLiteral("Участник %1").arg(i), moment(someMorning.addSecs(60 * i))});
    db.connection().commit();

    JournalSession session([&db] { return db.openConnection(); });
    JournalModel model(session);
    model.setFilter({});
    QTRY_VERIFY(model.totalsAreCurrent());
    QCOMPARE(model.rowCount(), JournalModel::PageSize);
    // The reading's transaction ends once it idles.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&db] {
            db.connection().commit();
            return Statement(db.connection(), "SELECT COUNT(*) FROM MON$TRANSACTIONS T"
                                              " JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID"
                                              " WHERE A.MON$SYSTEM_FLAG = 0 AND A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION")
                       .scalar()
                       .toInt()
                == 0;
        }(),
        5 * IdleTransactionMs);
    Statement(db.connection(), insert).execute({QStringLiteral("Новый"), moment(someMorning.addDays(1))});
    db.connection().commit();

    model.fetchMore({});
    QTRY_VERIFY(model.rowCount() > JournalModel::PageSize);
    QCOMPARE(model.rowCount(), 150);  // the new test waits for a refresh
    QSet<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.insert(model.result(row).id);
    QCOMPARE(ids.size(), 150);
    QCOMPARE(model.result(149).surname, QStringLiteral("Участник 0"));
}

QTEST_MAIN(JournalSessionTest)
#include "test_journal_session.moc"
