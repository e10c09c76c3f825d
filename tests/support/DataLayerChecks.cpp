#include "support/DataLayerChecks.h"

#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

namespace {

const QString Sample = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю! ЁЖИК №7 «ъ» — 5 € … Ґґ Ўў");

// Column name and declared width (0: text blob).
using Columns = QList<std::pair<QString, int>>;

QString sampleFor(int width)
{
    return width > 0 ? Sample.left(width) : Sample.repeated(20);
}

QVariant storedValue(Connection &connection, const QString &table, const QString &column)
{
    return Statement(connection, QStringLiteral("SELECT %1 FROM %2").arg(column, table)).scalar();
}

} // namespace

void DataLayerChecks::russianTextRoundTrip_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Columns>("columns");
    QTest::newRow("question table") << "MEROVALIX1"
        << Columns{{"ID", 16}, {"NOM", 8}, {"VOPROS", 0}, {"OTVET1", 0}, {"OTVET2", 0}, {"OTVET3", 0}, {"OTVET4", 0},
                   {"AUTOR", 128}, {"OT1", 16}, {"OT2", 16}, {"OT3", 16}, {"OT4", 16}, {"BOOLG", 1}};
    QTest::newRow("catalogue") << "TARVO_T" << Columns{{"FAIL", 16}, {"TEMA", 64}, {"ID", 16}};
    QTest::newRow("exercises") << "TTOKA"
        << Columns{{"N", 8}, {"TT1", 16}, {"TT2", 16}, {"INAG", 16}, {"IA", 16}, {"IB", 16}, {"IC", 16}, {"IO", 16}};
    QTest::newRow("password") << "PSWRD" << Columns{{"PSWRD", 16}};
}

// What the program writes through a view comes back the same through a new view, a statement,
// and isql-fb, which reads the file with its own Windows-1251 conversion.
void DataLayerChecks::russianTextRoundTrip()
{
    QFETCH(QString, table);
    QFETCH(Columns, columns);
    TestDatabase db;
    Statement(db.connection(), QStringLiteral("DELETE FROM ") + table).execute();
    {
        Dataset view(db.connection());
        view.setTableName(table);
        view.open();
        view.insert();
        for (const auto &[column, width] : columns)
            view.setValue(column, sampleFor(width));
        view.post();
    }
    db.connection().commit();

    Dataset reread(db.connection());
    reread.setTableName(table);
    reread.open();
    QCOMPARE(reread.recordCount(), 1);
    QStringList selectList;
    for (const auto &[column, width] : columns) {
        QCOMPARE(reread.value(column).toString(), sampleFor(width));
        QCOMPARE(storedValue(db.connection(), table, column).toString(), sampleFor(width));
        selectList.append(QStringLiteral("'<<' || CAST(%1 AS VARCHAR(8000)) || '>>' AS V_%1").arg(column));
    }
    reread.close();

    const QByteArray printed = db.isql(QStringLiteral("SET LIST ON;\nSELECT %1 FROM %2;\n").arg(selectList.join(", "), table));
    QStringDecoder windows1251("windows-1251");
    const QString output = windows1251.decode(printed);
    for (const auto &[column, width] : columns) {
        const QRegularExpression line(QStringLiteral("V_%1\\s+<<(.*)>>").arg(column));
        const QRegularExpressionMatch match = line.match(output);
        QVERIFY2(match.hasMatch(), qPrintable(column + QStringLiteral(" missing in: ") + output));
        QCOMPARE(match.captured(1), sampleFor(width));
    }
}

void DataLayerChecks::binaryBlobRoundTrip()
{
    TestDatabase db(1);
    QByteArray picture(150000, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 7 + i / 256) & 0xFF);
    {
        Dataset view(db.connection());
        view.setTableName("MEROVALIX1");
        view.open();
        view.setValue("IMAG", picture);
        view.post();
        QCOMPARE(view.value("IMAG").toByteArray(), picture);
    }
    Dataset reread(db.connection());
    reread.setTableName("MEROVALIX1");
    reread.open();
    QVERIFY(reread.isBinaryField("IMAG"));
    QCOMPARE(reread.value("IMAG").toByteArray(), picture);
}

void DataLayerChecks::textIsCutToColumnWidth_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("mark fills 16 exactly") << "OT1" << "Правильный ответ" << "Правильный ответ";
    QTest::newRow("longer mark is cut") << "OT2" << "Правильный ответ!!" << "Правильный ответ";
    QTest::newRow("empty mark") << "OT3" << "" << "";
    QTest::newRow("author of 130") << "AUTOR" << QString(130, u'Ж') << QString(128, u'Ж');
    QTest::newRow("number of 9") << "NOM" << "123456789" << "12345678";
    QTest::newRow("display kind") << "BOOLG" << "TF" << "T";
    QTest::newRow("text blob not cut") << "VOPROS" << QString(70000, u'щ') << QString(70000, u'щ');
}

void DataLayerChecks::textIsCutToColumnWidth()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TestDatabase db(1);
    Dataset view(db.connection());
    view.setTableName("MEROVALIX1");
    view.open();
    view.setValue(column, typed);
    view.post();
    QCOMPARE(view.value(column).toString(), stored);
    QCOMPARE(storedValue(db.connection(), "MEROVALIX1", column).toString(), stored);
}

void DataLayerChecks::textOutsideWindows1251IsRefused_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("character");
    QTest::newRow("Chinese in a short column") << "AUTOR" << "Иванов 中" << "中";
    QTest::newRow("emoji in a text blob") << "VOPROS" << "Вопрос 😀?" << "😀";
    QTest::newRow("Hungarian letter in a mark") << "OT1" << "Ő" << "Ő";
}

// Nothing is turned into "?": the post fails with a Russian message naming the character, and
// the stored row keeps its text.
void DataLayerChecks::textOutsideWindows1251IsRefused()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, character);
    TestDatabase db(1);
    const QString before = storedValue(db.connection(), "MEROVALIX1", column).toString();
    Dataset view(db.connection());
    view.setTableName("MEROVALIX1");
    view.open();
    view.setValue(column, typed);
    try {
        view.post();
        QFAIL("the text was stored");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("Windows-1251")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(character), qPrintable(error.message()));
        QVERIFY(error.message().contains(QStringLiteral("сохранить такой текст нельзя")));
    }
    QCOMPARE(view.state(), Dataset::State::Edit);
    view.cancel();
    db.connection().commit();
    QCOMPARE(storedValue(db.connection(), "MEROVALIX1", column).toString(), before);
}

void DataLayerChecks::rowConditionSelectsThoseQuestionsInIdOrder()
{
    TestDatabase db(15);
    // Question 12 gets the earliest ID, so ID order differs from number order.
    Statement(db.connection(), "UPDATE MEROVALIX1 SET ID = '10101000001' WHERE NOM = '12'").execute();
    db.connection().commit();
    Dataset view(db.connection());
    view.setTableName("MEROVALIX1");
    view.setOrderBy("ID");
    view.setFilter(QStringLiteral("NOM=") + "7" + QStringLiteral("or NOM =") + "3" + QStringLiteral("or NOM =") + "12");
    view.open();
    QStringList numbers;
    for (view.first(); !view.isEof(); view.next())
        numbers.append(view.value("NOM").toString());
    QCOMPARE(numbers, QStringList({"12", "3", "7"}));
    QCOMPARE(view.recordCount(), 3);
}

void DataLayerChecks::oneOfTwoIdenticalRowsChanges_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("edit") << false;
    QTest::newRow("delete") << true;
}

void DataLayerChecks::oneOfTwoIdenticalRowsChanges()
{
    QFETCH(bool, remove);
    TestDatabase db;
    Statement insert(db.connection(), "INSERT INTO MEROVALIX1 (ID, NOM, VOPROS, AUTOR, IMAG) VALUES (?, ?, ?, ?, ?)");
    for (int copy = 0; copy < 2; ++copy)
        insert.execute({"2612161", "1", "Одинаковый вопрос", "Сидоров", QByteArray("BM\x01\x02", 4)});
    db.connection().commit();

    Dataset view(db.connection());
    view.setTableName("MEROVALIX1");
    view.setOrderBy("ID");
    view.open();
    view.last();
    if (remove) {
        view.remove();
    } else {
        view.setValue("AUTOR", QStringLiteral("Петров"));
        view.post();
    }
    db.connection().commit();

    Statement rows(db.connection(), "SELECT AUTOR, VOPROS FROM MEROVALIX1 ORDER BY AUTOR");
    rows.execute();
    QCOMPARE(rows.rows().size(), remove ? 1 : 2);
    QCOMPARE(rows.rows().at(0).at(0).toString(), remove ? QStringLiteral("Сидоров") : QStringLiteral("Петров"));
    if (!remove)
        QCOMPARE(rows.rows().at(1).at(0).toString(), QStringLiteral("Сидоров"));
    for (const QVariantList &row : rows.rows())
        QCOMPARE(row.at(1).toString(), QStringLiteral("Одинаковый вопрос"));
}

void DataLayerChecks::blobsAreReadOnlyForRowsThatBecomeCurrent()
{
    TestDatabase db(40);
    Dataset view(db.connection());
    view.setTableName("MEROVALIX1");
    view.setOrderBy("ID");
    view.open();
    // Five text blobs per question; the picture is NULL and needs no read.
    QCOMPARE(view.blobReads(), 5);
    QCOMPARE(view.value("VOPROS").toString(), QStringLiteral("Вопрос 1"));
    QCOMPARE(view.data(view.index(20, view.fieldIndex("VOPROS"))), QVariant());
    view.moveTo(20);
    QCOMPARE(view.value("OTVET3").toString(), QStringLiteral("Ответ 3 вопроса 21"));
    QCOMPARE(view.blobReads(), 10);
    view.first();
    QCOMPARE(view.value("VOPROS").toString(), QStringLiteral("Вопрос 1"));
    QCOMPARE(view.blobReads(), 10);  // from the cache
}

// Two users of one file: the second update of a row locked by an uncommitted change fails at
// once (no wait) with the server's message; after the first commits, both changes are kept in turn.
void DataLayerChecks::lockedRowFailsAtOnceAndNothingIsLost()
{
    TestDatabase db(3);
    std::unique_ptr<Connection> other = db.openConnection();

    Dataset first(db.connection());
    first.setTableName("MEROVALIX1");
    first.setOrderBy("ID");
    first.open();
    first.setValue("AUTOR", QStringLiteral("Первый"));
    first.post();

    Dataset second(*other);
    second.setTableName("MEROVALIX1");
    second.setOrderBy("ID");
    second.open();
    QCOMPARE(second.value("AUTOR").toString(), QStringLiteral("Автор 1"));  // the committed version
    second.setValue("AUTOR", QStringLiteral("Второй"));
    try {
        second.post();
        QFAIL("the locked row was updated");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("conflict"), Qt::CaseInsensitive), qPrintable(error.message()));
    }
    QCOMPARE(second.state(), Dataset::State::Edit);
    QCOMPARE(second.value("AUTOR").toString(), QStringLiteral("Второй"));

    db.connection().commit();
    second.cancel();
    other->commit();
    second.refresh();
    QCOMPARE(second.value("AUTOR").toString(), QStringLiteral("Первый"));
    second.setValue("AUTOR", QStringLiteral("Второй"));
    second.post();
    other->commit();

    first.refresh();
    QCOMPARE(first.value("AUTOR").toString(), QStringLiteral("Второй"));
    QCOMPARE(first.recordCount(), 3);
}

void DataLayerChecks::tableNameThatIsNotPlainNeverReachesServer_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("alias after the name") << "TARVO_T T";
    QTest::newRow("condition after the name") << "MEROVALIX1 WHERE 1=0";
    QTest::newRow("statement separator") << "PSWRD;";
    QTest::newRow("quote") << "PSWRD\"";
    QTest::newRow("Cyrillic") << "ТЕМЫ";
    QTest::newRow("leading digit") << "1THEME";
    QTest::newRow("seventeen characters") << "ABCDEFGHIJKLMNOPQ";
    QTest::newRow("empty") << "";
}

// Each name would run on the server if it got there (the first two even successfully); the
// refusal is ours, in Russian, before any SQL is sent.
void DataLayerChecks::tableNameThatIsNotPlainNeverReachesServer()
{
    QFETCH(QString, name);
    TestDatabase db(2);
    const auto refused = [](const auto &operation) {
        try {
            operation();
        } catch (const DatabaseError &error) {
            return error.message().startsWith(QStringLiteral("Недопустимое имя таблицы"));
        }
        return false;
    };
    QVERIFY(refused([&] { countRows(db.connection(), name); }));
    QVERIFY(refused([&] {
        Dataset view(db.connection());
        view.setTableName(name);
    }));
    QVERIFY(refused([&] { questionTableCreateStatement(name); }));
    QCOMPARE(countRows(db.connection(), "MEROVALIX1").value, 2);
    QCOMPARE(countRows(db.connection(), "PSWRD").value, 0);
}
