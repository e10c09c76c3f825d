#include "data/DatabaseError.h"
#include "data/DatasetSql.h"
#include "data/FirebirdQuery.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {
// ID, a text, a text blob, a number, a picture: short and blob columns interleaved.
QList<DatasetField> sampleFields()
{
    return {{"ID", false, false, 14}, {"NAME", false, false, 40}, {"NOTE", true, false, 0},
            {"NOM", false, false, 0}, {"PICTURE", true, true, 0}};
}
} // namespace

// The SQL texts a table view runs: which columns each names, in which order, and that each text
// is one the engine takes on a real table with blobs.
class DatasetSqlTest : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const DatasetSql sql("sample", sampleFields());
        QTest::newRow("select of every row") << sql.select({}, {})
                                             << R"(SELECT RDB$DB_KEY, "ID", "NAME", "NOM" FROM "SAMPLE")";
        QTest::newRow("select with a row condition and order")
            << sql.select("NOM > 2", "NAME") << R"(SELECT RDB$DB_KEY, "ID", "NAME", "NOM" FROM "SAMPLE" WHERE (NOM > 2) ORDER BY "NAME")";
        QTest::newRow("blank row condition") << sql.select("  ", "ID")
                                             << R"(SELECT RDB$DB_KEY, "ID", "NAME", "NOM" FROM "SAMPLE" ORDER BY "ID")";
        QTest::newRow("blob IDs with the identity") << sql.blobIds(0)
                                                    << R"(SELECT "NOTE", "PICTURE", RDB$RECORD_VERSION, "ID" FROM "SAMPLE" WHERE RDB$DB_KEY = ?)";
        QTest::newRow("blob IDs without an identity") << sql.blobIds(-1)
                                                      << R"(SELECT "NOTE", "PICTURE", RDB$RECORD_VERSION FROM "SAMPLE" WHERE RDB$DB_KEY = ?)";
        QTest::newRow("blob IDs of a table without blobs") << DatasetSql("sample", {{"ID"}, {"NAME"}}).blobIds(0) << QString();
        QTest::newRow("row") << sql.row(false)
                             << R"(SELECT "ID", "NAME", "NOTE", "NOM", "PICTURE", RDB$RECORD_VERSION FROM "SAMPLE" WHERE RDB$DB_KEY = ?)";
        QTest::newRow("locked row") << sql.row(true)
                                    << R"(SELECT "ID", "NAME", "NOTE", "NOM", "PICTURE", RDB$RECORD_VERSION FROM "SAMPLE" WHERE RDB$DB_KEY = ? WITH LOCK)";
        QTest::newRow("update") << sql.update({1, 4}) << R"(UPDATE "SAMPLE" SET "NAME" = ?, "PICTURE" = ? WHERE RDB$DB_KEY = ?)";
        QTest::newRow("insert") << sql.insert({0, 2}) << R"(INSERT INTO "SAMPLE" ("ID", "NOTE") VALUES (?, ?) RETURNING RDB$DB_KEY)";
        QTest::newRow("insert of nothing") << sql.insert({}) << R"(INSERT INTO "SAMPLE" DEFAULT VALUES RETURNING RDB$DB_KEY)";
        QTest::newRow("delete") << sql.remove() << R"(DELETE FROM "SAMPLE" WHERE RDB$DB_KEY = ?)";
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void tableNameIsCheckedFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("condition after the name") << "SAMPLE WHERE 1=0";
        QTest::newRow("quote") << "SAMPLE\"";
        QTest::newRow("empty") << "";
    }

    void tableNameIsCheckedFirst()
    {
        QFETCH(QString, name);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatasetSql(name, sampleFields()));
    }

    // Each text prepares on a table of this shape, and the row statements take the key last.
    void engineTakesEveryText()
    {
        TestDatabase db;
        Connection &connection = db.connection();
        Statement(connection, "CREATE TABLE SAMPLE (ID VARCHAR(14), NAME VARCHAR(40), NOTE BLOB SUB_TYPE TEXT, "
                              "NOM INTEGER, PICTURE BLOB)").execute();
        connection.commit();
        const DatasetSql sql("SAMPLE", sampleFields());
        const QByteArray key = Statement(connection, sql.insert({0, 1, 2, 4}))
                                   .scalar({"1", "Первая", "Текст", QByteArray("\x01\x02", 2)}).toByteArray();
        QVERIFY(!key.isEmpty());
        Statement(connection, sql.update({3})).execute({7, key});

        QList<QVariantList> rows = FirebirdQuery(connection, sql.select("NOM = 7", "ID")).run();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toByteArray(), key);
        QCOMPARE(rows.first().mid(1), (QVariantList{"1", "Первая", 7}));

        for (bool locked : {false, true}) {
            rows = FirebirdQuery(connection, sql.row(locked), FirebirdQuery::Blobs::Ids).run({key});
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().size(), 6);  // every field and the record version
        }
        rows = FirebirdQuery(connection, sql.blobIds(0), FirebirdQuery::Blobs::Ids).run({key});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(3).toString(), QStringLiteral("1"));
        QCOMPARE(FirebirdQuery::readBlob(connection, rows.first().value(0).toByteArray(), true).toString(), QStringLiteral("Текст"));

        Statement(connection, sql.remove()).execute({key});
        QVERIFY(Statement(connection, sql.insert({})).scalar().isValid());
        QCOMPARE(countRows(connection, "SAMPLE").value, 1);
    }
};

QTEST_GUILESS_MAIN(DatasetSqlTest)
#include "test_dataset_sql.moc"
