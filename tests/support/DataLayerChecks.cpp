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

namespace {

std::unique_ptr<Dataset> questionView(Connection &connection)
{
    auto view = std::make_unique<Dataset>(connection);
    view->setTableName("MEROVALIX1");
    view->setOrderBy("ID");
    view->open();
    return view;
}

QString storedAuthor(Connection &connection, const QString &number)
{
    return Statement(connection, "SELECT AUTOR FROM MEROVALIX1 WHERE NOM = ?").scalar({number}).toString();
}

} // namespace

// Two seats open one question; each post is committed at once. What the first seat stored after
// the second seat began its edit is never overwritten unseen: the second post is refused in
// Russian, the second seat then shows the stored values and can edit again from them.
void DataLayerChecks::secondSeatNeverOverwritesUnseen_data()
{
    QTest::addColumn<bool>("firstEditsBlob");
    QTest::newRow("short column") << false;
    QTest::newRow("question text") << true;
}

void DataLayerChecks::secondSeatNeverOverwritesUnseen()
{
    QFETCH(bool, firstEditsBlob);
    TestDatabase db(3);
    std::unique_ptr<Connection> other = db.openConnection();
    auto first = questionView(db.connection());
    auto second = questionView(*other);

    second->setValue("AUTOR", QStringLiteral("Второй"));  // editing starts from the stored row
    if (firstEditsBlob)
        first->setValue("VOPROS", QStringLiteral("Новый текст"));
    else
        first->setValue("AUTOR", QStringLiteral("Первый"));
    first->post();
    try {
        second->post();
        QFAIL("the second seat overwrote the first one's change");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("изменена на другом рабочем месте")), qPrintable(error.message()));
        QVERIFY(error.message().contains(QStringLiteral("не записаны")));
    }
    QCOMPARE(second->state(), Dataset::State::Browse);
    QCOMPARE(second->value("AUTOR").toString(), firstEditsBlob ? QStringLiteral("Автор 1") : QStringLiteral("Первый"));
    QCOMPARE(second->value("VOPROS").toString(), firstEditsBlob ? QStringLiteral("Новый текст") : QStringLiteral("Вопрос 1"));
    std::unique_ptr<Connection> reader = db.openConnection();
    QCOMPARE(storedAuthor(*reader, "1"), firstEditsBlob ? QStringLiteral("Автор 1") : QStringLiteral("Первый"));

    // Now that the second seat has seen the change, its edit goes through.
    second->setValue("AUTOR", QStringLiteral("Второй"));
    second->post();
    QCOMPARE(storedAuthor(*reader, "1"), QStringLiteral("Второй"));

    // The first seat's view is stale now: starting an edit shows the fresh row and refuses.
    try {
        first->setValue("AUTOR", QStringLiteral("Третий"));
        QFAIL("an edit started from a stale row");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("правка не начата")), qPrintable(error.message()));
    }
    QCOMPARE(first->state(), Dataset::State::Browse);
    QCOMPARE(first->value("AUTOR").toString(), QStringLiteral("Второй"));
}

// A row that another seat deleted: editing, posting and deleting it say so, in Russian, and the
// row leaves the view; a new row that took the deleted row's key is never changed in its place.
void DataLayerChecks::rowDeletedByAnotherSeat_data()
{
    QTest::addColumn<QString>("action");  // what the second seat does with the deleted row
    QTest::newRow("post of an edit begun before") << "post";
    QTest::newRow("edit") << "edit";
    QTest::newRow("delete") << "delete";
}

void DataLayerChecks::rowDeletedByAnotherSeat()
{
    QFETCH(QString, action);
    TestDatabase db(3);
    std::unique_ptr<Connection> other = db.openConnection();
    auto first = questionView(db.connection());
    auto second = questionView(*other);
    if (action == "post")
        second->setValue("AUTOR", QStringLiteral("Второй"));
    first->remove();
    // The freed place may be taken by a new row at once.
    Statement(db.connection(), "INSERT INTO MEROVALIX1 (ID, NOM, AUTOR) VALUES ('2612169', '9', 'Новый')").execute();
    db.connection().commit();
    try {
        if (action == "post")
            second->post();
        else if (action == "edit")
            second->setValue("AUTOR", QStringLiteral("Второй"));
        else
            second->remove();
        QFAIL("the deleted row was written");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("удалена на другом рабочем месте")), qPrintable(error.message()));
    }
    QCOMPARE(second->state(), Dataset::State::Browse);
    QCOMPARE(second->recordCount(), 2);
    QCOMPARE(second->value("NOM").toString(), QStringLiteral("2"));
    std::unique_ptr<Connection> reader = db.openConnection();
    QCOMPARE(countRows(*reader, "MEROVALIX1").value, 3);
    QCOMPARE(storedAuthor(*reader, "9"), QStringLiteral("Новый"));
}

namespace {

// A picture as large as a camera's photo in a tip, its bytes all different in pattern.
QByteArray largePicture(char mark)
{
    QByteArray bytes(1300 * 1024, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + i / 7) & 0xff);
    bytes[bytes.size() / 2] = mark;
    return bytes;
}

// The row as the view shows it is the row as stored, picture included.
void compareWithStored(const Dataset &view, Connection &reader)
{
    Statement stored(reader, "SELECT AUTOR, VOPROS, IMAG FROM MEROVALIX1 WHERE NOM = '1'");
    stored.execute();
    QCOMPARE(view.value("AUTOR"), stored.rows().at(0).at(0));
    QCOMPARE(view.value("VOPROS"), stored.rows().at(0).at(1));
    QCOMPARE(view.value("IMAG"), stored.rows().at(0).at(2));
}

} // namespace

// Starting an edit does not read again the blobs of a row nobody changed, so a keystroke that
// starts it is not held up by a large picture; what another seat wrote is still caught and shown,
// and a blob written again with the same contents is no change.
void DataLayerChecks::editStartReadsNoBlobOfAnUnchangedRow_data()
{
    QTest::addColumn<QString>("otherSeat");  // run on question 1 by another seat; "?" takes the picture
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("whileEditing");  // the other seat acts after the edit began; nothing is typed
    QTest::addColumn<bool>("refused");
    const QString replace = "UPDATE MEROVALIX1 SET IMAG = ? WHERE NOM = '1'";
    QTest::newRow("nothing changed") << "" << QByteArray() << false << false;
    QTest::newRow("picture replaced") << replace << largePicture('B') << false << true;
    QTest::newRow("same picture written again") << replace << largePicture('A') << false << false;
    QTest::newRow("question text changed") << "UPDATE MEROVALIX1 SET VOPROS = 'Другой вопрос' WHERE NOM = '1'"
                                           << QByteArray() << false << true;
    QTest::newRow("author changed") << "UPDATE MEROVALIX1 SET AUTOR = 'Другой' WHERE NOM = '1'" << QByteArray() << false << true;
    QTest::newRow("picture replaced during an edit with nothing typed") << replace << largePicture('B') << true << false;
}

void DataLayerChecks::editStartReadsNoBlobOfAnUnchangedRow()
{
    QFETCH(QString, otherSeat);
    QFETCH(QByteArray, picture);
    QFETCH(bool, whileEditing);
    QFETCH(bool, refused);
    TestDatabase db(3);
    const QByteArray shown = largePicture('A');
    Statement(db.connection(), "UPDATE MEROVALIX1 SET IMAG = ? WHERE NOM = '1'").execute({shown});
    db.connection().commit();
    auto view = questionView(db.connection());
    QCOMPARE(view->value("IMAG").toByteArray(), shown);
    std::unique_ptr<Connection> reader = db.openConnection();

    const qint64 readsBefore = view->blobReads();
    if (whileEditing) {
        view->edit();
        QCOMPARE(view->blobReads(), readsBefore);
    }
    if (!otherSeat.isEmpty()) {
        std::unique_ptr<Connection> other = db.openConnection();
        Statement(*other, otherSeat).execute(picture.isNull() ? QVariantList() : QVariantList{picture});
        other->commit();
    }
    if (whileEditing) {
        view->post();  // nothing to write; the view then shows what is stored
        compareWithStored(*view, *reader);
    } else if (refused) {
        try {
            view->edit();
            QFAIL("an edit started from a stale row");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("изменена на другом рабочем месте")), qPrintable(error.message()));
        }
        QCOMPARE(view->state(), Dataset::State::Browse);
        compareWithStored(*view, *reader);
        return;
    } else {
        view->edit();
        QCOMPARE(view->state(), Dataset::State::Edit);
        QCOMPARE(view->value("IMAG").toByteArray(), shown);
        if (otherSeat.isEmpty())
            QCOMPARE(view->blobReads(), readsBefore);
    }

    // Once the view shows the stored row, after its own post too, editing reads no picture.
    const QByteArray stored = picture.isNull() ? shown : picture;
    view->setValue("AUTOR", QStringLiteral("Свой"));
    view->post();
    const qint64 readsAfterPost = view->blobReads();
    view->edit();
    QCOMPARE(view->blobReads(), readsAfterPost);
    QCOMPARE(view->value("IMAG").toByteArray(), stored);
    view->cancel();
    QCOMPARE(Statement(*reader, "SELECT IMAG FROM MEROVALIX1 WHERE NOM = '1'").scalar().toByteArray(), stored);
    QCOMPARE(storedAuthor(*reader, "1"), QStringLiteral("Свой"));
}

// A row locked by another seat's change that is not committed yet fails at once, in Russian,
// with the engine's words under the details, and the edit stays for a later post.
void DataLayerChecks::lockedRowFailsAtOnceAndNothingIsLost()
{
    TestDatabase db(3);
    std::unique_ptr<Connection> other = db.openConnection();
    auto second = questionView(*other);
    second->setValue("AUTOR", QStringLiteral("Второй"));

    Statement(db.connection(), "UPDATE MEROVALIX1 SET VOPROS = 'Занято' WHERE NOM = '2'").execute();
    Statement(db.connection(), "UPDATE MEROVALIX1 SET VOPROS = VOPROS WHERE NOM = '1'").execute();
    try {
        second->post();
        QFAIL("the locked row was updated");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("другое рабочее место")), qPrintable(error.message()));
        QVERIFY2(error.details().contains(QStringLiteral("conflict"), Qt::CaseInsensitive), qPrintable(error.details()));
    }
    QCOMPARE(second->state(), Dataset::State::Edit);
    QCOMPARE(second->value("AUTOR").toString(), QStringLiteral("Второй"));

    db.connection().commit();
    second->post();
    std::unique_ptr<Connection> reader = db.openConnection();
    QCOMPARE(storedAuthor(*reader, "1"), QStringLiteral("Второй"));
}

// A post or delete that fails after the row was locked leaves the row free: another seat can
// change it at once, while the first seat's transaction is still running.
void DataLayerChecks::refusedChangeLeavesTheRowUnlocked_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("author");  // what the first seat types before posting
    QTest::newRow("post of a text outside Windows-1251") << "post" << QStringLiteral("Иванов 中");
    QTest::newRow("post the database refuses") << "post" << QStringLiteral("Refused");
    QTest::newRow("delete the database refuses") << "delete" << QString();
}

void DataLayerChecks::refusedChangeLeavesTheRowUnlocked()
{
    QFETCH(QString, action);
    QFETCH(QString, author);
    TestDatabase db(3);
    Statement(db.connection(), "CREATE EXCEPTION ROW_KEPT 'kept'").execute();
    Statement(db.connection(), "CREATE TRIGGER KEEP_ROWS FOR MEROVALIX1 BEFORE UPDATE OR DELETE AS BEGIN "
                               "IF (DELETING) THEN EXCEPTION ROW_KEPT; IF (NEW.AUTOR = 'Refused') THEN EXCEPTION ROW_KEPT; END").execute();
    db.connection().commit();
    std::unique_ptr<Connection> other = db.openConnection();
    auto first = questionView(db.connection());
    try {
        if (action == "post") {
            first->setValue("AUTOR", author);
            first->post();
        } else {
            first->remove();
        }
        QFAIL("the change was stored");
    } catch (const DatabaseError &) {
    }
    first->cancel();

    try {
        Statement(*other, "UPDATE MEROVALIX1 SET AUTOR = 'Второй' WHERE NOM = '1'").execute();
    } catch (const DatabaseError &error) {
        QFAIL(qPrintable(QStringLiteral("the row stayed locked: ") + error.message()));
    }
    other->commit();
    QCOMPARE(storedAuthor(*other, "1"), QStringLiteral("Второй"));
    QCOMPARE(countRows(*other, "MEROVALIX1").value, 3);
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
