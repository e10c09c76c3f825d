/*
 * Checks a freshly created Firebird database against the column types, column order, indexes and
 * defaults that the program relies on. One database is made before the first case and dropped
 * after the last, and the cases that need it query it through the same connection. Column checks
 * run from a table of expected strings through a helper that rebuilds a type's declaration from
 * the system tables, so a mismatch reads as two SQL types. The only case that tries to write rolls
 * back afterwards, which leaves the shared database as the others expect it.
 */
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <memory>

// The created schema read back from the system tables, and the creating statement's exact text.
class SchemaTest : public QObject {
    Q_OBJECT

    QString columnType(Connection &connection, const QString &table, const QString &column)
    {
        // A column's own row in RDB$RELATION_FIELDS only names a field definition; type, length
        // and segment size are in RDB$FIELDS, hence the join. The character set is a LEFT JOIN
        // because integers and binary blobs have none, and an inner join would report them as
        // missing. TRIM removes the blanks that pad system names.
        Statement statement(connection, QStringLiteral(
            "SELECT F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$SEGMENT_LENGTH, "
            "TRIM(C.RDB$CHARACTER_SET_NAME) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "LEFT JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?"));
        // The values fill the question marks in order, table first. Names must be in upper case,
        // as Firebird stores unquoted identifiers.
        statement.execute({table, column});
        // Returning a word here keeps first() from being called on an empty list, and makes an
        // absent column show as "missing" in the failed comparison.
        if (statement.rows().isEmpty())
            return QStringLiteral("missing");
        const QVariantList row = statement.rows().first();
        switch (row.at(0).toInt()) {
        // Uses the length in characters, not bytes: type 37 with length 16 and set WIN1251 becomes
        // "VARCHAR(16) WIN1251".
        case 37: return QStringLiteral("VARCHAR(%1) %2").arg(row.at(2).toInt()).arg(row.at(4).toString());
        case 8: return QStringLiteral("INTEGER");
        case 261:
            // Only subtype 1, text, gets a character set. Subtype 1 with segment 80 gives "BLOB
            // SUB_TYPE 1 SEGMENT SIZE 80 WIN1251", while subtype 0 stops after the 80.
            return QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2%3")
                .arg(row.at(1).toInt())
                .arg(row.at(3).toInt())
                .arg(row.at(1).toInt() == 1 ? u' ' + row.at(4).toString() : QString());
        // An unexpected type keeps its number, so the failure message tells what the column really
        // is.
        default: return QStringLiteral("type %1").arg(row.at(0).toInt());
        }
    }

    std::unique_ptr<TestDatabase> m_db;  // read only: one creation serves every case

private slots:
    void initTestCase() { m_db = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { m_db.reset(); }

    // Needs no database: it compares text only. Blanks count, including the two after each OTVET
    // name and the one before the closing bracket. The name goes in as "theme2" and must come out
    // in upper case.
    void questionTableStatementIsWordForWord()
    {
        const QString expected =
            "CREATE TABLE THEME2(\n"
            " ID VARCHAR(16),\n"
            " NOM VARCHAR(8),\n"
            " VOPROS BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
            " OTVET1  BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
            " OTVET2  BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
            " OTVET3  BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
            " OTVET4  BLOB SUB_TYPE 1 SEGMENT SIZE 80,\n"
            " AUTOR VARCHAR(128),\n"
            " OT1 VARCHAR(16),\n"
            " OT2 VARCHAR(16),\n"
            " OT3 VARCHAR(16),\n"
            " OT4 VARCHAR(16),\n"
            " BOOLG VARCHAR(1),\n"
            " IMAG BLOB SUB_TYPE 0 SEGMENT SIZE 80 )";
        QCOMPARE(questionTableCreateStatement(QStringLiteral("theme2")), expected);
        // A table name can't be bound as a parameter in CREATE TABLE, so it becomes part of the
        // SQL text. A name carrying brackets and a semicolon has to throw instead of producing a
        // statement.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, questionTableCreateStatement(QStringLiteral("T(X INT);--")));
    }

    void columnTypes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        const QString text = QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80 WIN1251");
        const QString binary = QStringLiteral("BLOB SUB_TYPE 0 SEGMENT SIZE 80");
        const QList<std::pair<QString, QString>> question = {
            {"ID", "VARCHAR(16) WIN1251"}, {"NOM", "VARCHAR(8) WIN1251"}, {"VOPROS", text},
            {"OTVET1", text}, {"OTVET2", text}, {"OTVET3", text}, {"OTVET4", text},
            {"AUTOR", "VARCHAR(128) WIN1251"}, {"OT1", "VARCHAR(16) WIN1251"}, {"OT2", "VARCHAR(16) WIN1251"},
            {"OT3", "VARCHAR(16) WIN1251"}, {"OT4", "VARCHAR(16) WIN1251"}, {"BOOLG", "VARCHAR(1) WIN1251"},
            {"IMAG", binary}};
        // addRow takes a printf format, so the name is passed through qPrintable; its temporary
        // buffer lives until the end of the whole statement, long enough for the row name to be
        // built.
        for (const auto &[column, type] : question)
            QTest::addRow("MEROVALIX1.%s", qPrintable(column)) << "MEROVALIX1" << column << type;
        const QList<std::tuple<QString, QString, QString>> others = {
            {"TARVO_T", "FAIL", "VARCHAR(16) WIN1251"}, {"TARVO_T", "TEMA", "VARCHAR(64) WIN1251"},
            {"TARVO_T", "ID", "VARCHAR(16) WIN1251"},
            {"SOVET", "NOM", "INTEGER"}, {"SOVET", "TEKST", binary},
            {"TTOKA", "N", "VARCHAR(8) WIN1251"}, {"TTOKA", "TT1", "VARCHAR(16) WIN1251"},
            {"TTOKA", "TT2", "VARCHAR(16) WIN1251"}, {"TTOKA", "INAG", "VARCHAR(16) WIN1251"},
            {"TTOKA", "CXEMA1", binary}, {"TTOKA", "CXEMA2", binary},
            {"TTOKA", "IA", "VARCHAR(16) WIN1251"}, {"TTOKA", "IB", "VARCHAR(16) WIN1251"},
            {"TTOKA", "IC", "VARCHAR(16) WIN1251"}, {"TTOKA", "IO", "VARCHAR(16) WIN1251"},
            {"PSWRD", "PSWRD", "VARCHAR(16) WIN1251"}};
        for (const auto &[table, column, type] : others)
            QTest::addRow("%s.%s", qPrintable(table), qPrintable(column)) << table << column << type;
    }

    void columnTypes()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QCOMPARE(columnType(m_db->connection(), table, column), type);
    }

    // columnTypes looks columns up by name and would not notice a changed order. The query sorts
    // by field position because rows have no guaranteed order without it.
    void questionTableColumnOrder()
    {
        Statement statement(m_db->connection(), QStringLiteral(
            "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'MEROVALIX1' "
            "ORDER BY RDB$FIELD_POSITION"));
        statement.execute();
        QStringList names;
        for (const QVariantList &row : statement.rows())
            names.append(row.first().toString());
        QCOMPARE(names, QStringList({"ID", "NOM", "VOPROS", "OTVET1", "OTVET2", "OTVET3", "OTVET4", "AUTOR",
                                     "OT1", "OT2", "OT3", "OT4", "BOOLG", "IMAG"}));
    }

    void indexes_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("unique");
        // The index and column names match the upper-case form in the system tables. FAIL is both
        // an index and the column it covers, and is the one unique index in this list.
        QTest::newRow("MEROVALIX1_IDX1") << "MEROVALIX1_IDX1" << "MEROVALIX1" << "ID" << false;
        QTest::newRow("MEROVALIX1_IDX2") << "MEROVALIX1_IDX2" << "MEROVALIX1" << "NOM" << false;
        QTest::newRow("FAIL") << "FAIL" << "TARVO_T" << "FAIL" << true;
        QTest::newRow("TEMA") << "TEMA" << "TARVO_T" << "TEMA" << false;
        QTest::newRow("SOVET_IDX1") << "SOVET_IDX1" << "SOVET" << "NOM" << false;
    }

    void indexes()
    {
        QFETCH(QString, index);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, unique);
        // The join gives one row for each column in the index. A null unique flag is read as 0, so
        // an index without the flag counts as not unique.
        Statement statement(m_db->connection(), QStringLiteral(
            "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0) "
            "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "WHERE I.RDB$INDEX_NAME = ?"));
        statement.execute({index});
        // A single row proves two things: the index exists, and it covers exactly one column. It
        // also has to hold before first() is called below.
        QCOMPARE(statement.rows().size(), 1);
        const QVariantList row = statement.rows().first();
        QCOMPARE(row.at(0).toString(), table);
        QCOMPARE(row.at(1).toString(), column);
        QCOMPARE(row.at(2).toInt() == 1, unique);
    }

    void databaseDefaults()
    {
        // The database's default character set is what text columns get when their declaration
        // names none, as in the CREATE TABLE text above; the WIN1251 in the column checks depends
        // on it.
        Statement charset(m_db->connection(), QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"));
        QCOMPARE(charset.scalar().toString(), QStringLiteral("WIN1251"));
        Statement page(m_db->connection(), QStringLiteral("SELECT MON$PAGE_SIZE, MON$SQL_DIALECT FROM MON$DATABASE"));
        // rows() is read after an explicit execute(), while scalar() above is called without one.
        page.execute();
        QCOMPARE(page.rows().first().at(0).toInt(), 8192);
        QCOMPARE(page.rows().first().at(1).toInt(), 3);
    }

    // Inserts nothing itself, so the row must already be there once the database has been created,
    // and there must be just one for this table.
    void catalogueRowPairsDefaultTableWithItsTheme()
    {
        Statement statement(m_db->connection(), QStringLiteral("SELECT TEMA FROM TARVO_T WHERE FAIL = ?"));
        statement.execute({QStringLiteral("MEROVALIX1")});
        QCOMPARE(statement.rows().size(), 1);
        QCOMPARE(statement.rows().first().first().toString(),
                 QStringLiteral("Релейная защита и автоматика (Простые устройства)"));
    }

    void catalogueRefusesASecondRowForOneTable()
    {
        // The row for the default table already exists, and the unique index on FAIL leaves no
        // room for a second one with the same value.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, insertDefaultCatalogueRow(m_db->connection()));
        // Ends the transaction of the failed insert, so nothing from it stays pending on the
        // connection that the cases share.
        m_db->connection().rollback();
    }
};

// Runs with a core application only: nothing here uses fonts or windows, so no display is needed.
QTEST_GUILESS_MAIN(SchemaTest)
#include "test_schema.moc"
