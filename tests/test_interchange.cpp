// Question-bank interchange in Moodle XML: reading every question type, text format and picture
// form, refusing malformed files, one transaction per import, export and the way back.
#include "admin/PasswordHash.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "interchange/BankExport.h"
#include "interchange/BankImport.h"
#include "interchange/MoodleReader.h"
#include "interchange/MoodleText.h"
#include "interchange/MoodleWriter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "domain/AnswerSheet.h"
#include "widgets/BmpPicture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Fixtures are read from the source tree, so they need not be copied to the build folder.
QString fixture(const QString &name)
{
    return sourceDirectory() + QStringLiteral("/tests/fixtures/moodle/") + name;
}

// One row of a question table as the tests compare it. Answers and right marks run in parallel
// with four entries each, unused answers being empty text.
struct StoredQuestion {
    QString number, text, author, kind;
    QStringList answers;
    QList<bool> right;
    QByteArray picture;
};

// Reads the theme back in ID order, which is a text order and must agree with the numbering. The
// table name is joined into the statement because SQL takes no parameter in its place.
QList<StoredQuestion> storedQuestions(Connection &connection, const QString &table)
{
    Statement rows(connection, QStringLiteral("select NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, "
                                              "OT1, OT2, OT3, OT4, BOOLG, IMAG from ") + table + QStringLiteral(" order by ID"));
    rows.execute();
    QList<StoredQuestion> questions;
    for (const QVariantList &row : rows.rows()) {
        // Columns follow the select list: 0 number, 1 text, 2 to 5 answers, 6 author, 7 to 10
        // marks, 11 kind, 12 picture. For i = 2 the loop below thus pairs column 4 with column 9.
        StoredQuestion question{row.at(0).toString(), row.at(1).toString(), row.at(6).toString(),
                                row.at(11).toString(), {}, {}, row.at(12).toByteArray()};
        for (int i = 0; i < 4; ++i) {
            question.answers << row.at(2 + i).toString();
            question.right << isRightAnswerMark(row.at(7 + i).toString());
        }
        questions << question;
    }
    return questions;
}

// Tables, catalogue rows and the default theme's questions: what an import must leave alone.
QString databaseState(Connection &connection)
{
    // The sorted inner select fixes the order of the names, so that two snapshots of the same
    // database compare equal as text.
    Statement tables(connection, QStringLiteral(
        "select list(trim(rdb$relation_name), ',') from (select rdb$relation_name from rdb$relations "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1)"));
    Statement catalogue(connection, QStringLiteral(
        "select list(trim(FAIL) || '=' || TEMA, ';') from (select FAIL, TEMA from TARVO_T order by FAIL)"));
    // The three parts are joined by bars into one string, and a single comparison then shows a
    // table left behind, a stray catalogue row or a changed number of questions.
    return tables.scalar().toString() + u'|' + catalogue.scalar().toString() + u'|'
        + countRows(connection, DefaultQuestionTable).text;
}

// Puts position, name, reason and detail of a skipped question on one line. Trimming removes the
// blank left at the end when there is no detail.
QStringList skippedLines(const BankReport &report)
{
    QStringList lines;
    for (const SkippedQuestion &question : report.skipped)
        lines << QStringLiteral("%1 %2: %3 %4").arg(question.position).arg(question.name, question.reason, question.detail).trimmed();
    return lines;
}

// The leading true asks for a new theme; tests that append build the target themselves with false
// and the name of an existing table.
ImportTarget newTheme(const QString &table, const QString &title = QStringLiteral("Импорт"))
{
    return {true, table, title};
}

// Brings pictures to one pixel format, so that comparing two of them is about pixels and not about
// how each file stored them.
QImage imageOf(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Makes a repeatable pattern in which neighbouring pixels differ, so shifted or flipped rows would
// show. The mask wraps values into a byte: x = 39 with seed 7 gives red 1450, which becomes 170.
QByteArray bmpOfPixels(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + seed) & 0xFF, (y * 91 + seed) & 0xFF, (x * y + seed) & 0xFF));
    return bmpBytesOfImage(image);
}

} // namespace

// Each test that needs a database makes its own, so the tests do not depend on their order. Import
// results are read back from the tables, besides checking the report the import returns.
class InterchangeTest : public QObject {
    Q_OBJECT
private slots:
    void plainText_data();
    void plainText();
    void categoryTitle_data();
    void categoryTitle();
    void questionTypes();
    void textFormats();
    void pictures();
    void windows1251();
    void refusals_data();
    void refusals();
    void newThemeRefusals_data();
    void newThemeRefusals();
    void appendToTheme();
    void cancelHalfway_data();
    void cancelHalfway();
    void exportedFile();
    void exportCancelKeepsEarlierFile();
    void roundTrip();
    void commandLineTool_data();
    void commandLineTool();
};

void InterchangeTest::plainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // The newline between the two paragraphs adds nothing: the paragraph ends already give one
    // break.
    QTest::newRow("paragraphs") << "<p>Один</p>\n<p>Два</p>" << "html" << "Один\nДва";
    // Two breaks in a row leave one empty line, in whichever of the three spellings they are
    // written.
    QTest::newRow("line breaks") << "а<br>б<br/><br />в" << "html" << "а\nб\n\nв";
    // The two numeric entities are the same character, since decimal 8470 is hexadecimal 2116;
    // both forms must be read.
    QTest::newRow("entities") << "&laquo;A&raquo;&nbsp;&amp;&#8470;&#x2116; &lt;&gt;&quot;" << "html" << "«A» &№№ <>\"";
    QTest::newRow("unknown entity kept") << "a &unknown; b & c" << "html" << "a &unknown; b & c";
    QTest::newRow("blanks tidied") << "  <p>  много    пробелов\t </p>" << "html" << "много пробелов";
    QTest::newRow("html newline is a blank") << "строка\nпродолжается" << "html" << "строка продолжается";
    QTest::newRow("script, style, comment") << "<style>p{}</style>a<!-- b -->c<script>d</script>" << "html" << "ac";
    // A less-than sign followed by a blank opens no tag. Were it taken for one, the text up to the
    // greater-than sign would vanish.
    QTest::newRow("comparison is not a tag") << "a < b и c > d" << "html" << "a < b и c > d";
    // Cells of a row are parted by a blank and rows by a line break; without that the digits would
    // run together as 123.
    QTest::newRow("table cells") << "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>" << "html" << "1 2\n3";
    // Here a newline in the source is a line break, unlike in the html row above, while tags are
    // still removed.
    QTest::newRow("auto format newline") << "раз\nдва <b>три</b>" << "moodle_auto_format" << "раз\nдва три";
    // Tags and entities stay as typed in plain text, yet the two blanks before y still become one.
    QTest::newRow("plain text literal") << "<b>x</b> &amp;  y" << "plain_text" << "<b>x</b> &amp; y";
    // A single newline inside a paragraph joins its lines with a blank, the empty line after the
    // heading leaves one break, and both list signs come out as a hyphen.
    QTest::newRow("markdown") << "# Тема\n\n**жирно** и _курсив_\nдальше\n\n* один\n- два" << "markdown"
                              << "Тема\nжирно и курсив дальше\n- один\n- два";
    QTest::newRow("markdown link") << "[текст](http://x.org) \\*звёздочка\\*" << "markdown" << "текст *звёздочка*";
    // Three breaks between paragraphs shrink to one empty line.
    QTest::newRow("empty lines collapsed") << "<p>a</p><br><br><br><p>b</p>" << "html" << "a\n\nb";
    QTest::newRow("missing format is html") << "<p>a</p><p>b</p>" << "" << "a\nb";
}

void InterchangeTest::plainText()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(plainTextOf(text, format), expected);
}

void InterchangeTest::categoryTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // The context and the top category are dropped, which leaves the course's own category as the
    // title.
    QTest::newRow("course top") << "$course$/top/Релейная защита" << "Релейная защита";
    QTest::newRow("old style") << "$course$/Default for РЗА" << "Default for РЗА";
    // A doubled slash stands for a slash within a name. The path therefore ends in one category,
    // 6/10 kV lines, and is not split between 6 and 10; of the nested names the last one is taken.
    QTest::newRow("nested, doubled slash") << "$course$/top/РЗА/Линии 6//10 кВ" << "Линии 6/10 кВ";
    // With nothing below the top category there is no title to offer, and the result is empty.
    QTest::newRow("only top") << "$system$/top" << "";
}

void InterchangeTest::categoryTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(MoodleReader::titleOfCategoryPath(path), title);
}

void InterchangeTest::questionTypes()
{
    TestDatabase db;
    QCOMPARE(MoodleReader::titleOfCategoryPath(lastCategoryPathOfFile(fixture("types.xml"))),
             QStringLiteral("Защиты линий 6/10 кВ"));
    // The title passed here differs from the one in the file, and the catalogue check below shows
    // that the passed one is used.
    const BankReport report = importBank(db.connection(), fixture("types.xml"), newTheme("MOODLE1", "Защиты линий"));
    QCOMPARE(report.outcome, BankReport::Outcome::Done);
    // The twelve questions read are the four stored and the eight listed as skipped.
    QCOMPARE(report.read, 12);
    QCOMPARE(report.stored, 4);
    QCOMPARE(report.firstNumber, 1);
    // The leading numbers are positions in the file, counted over skipped questions as well.
    // Positions 1, 2, 3 and 12 are missing here because those questions were stored.
    QCOMPARE(skippedLines(report), QStringList({
        "4 Эссе о защите: тип вопроса «essay» не переносится",
        "5 Короткий ответ: тип вопроса «shortanswer» не переносится",
        "6 Числовой: тип вопроса «numerical» не переносится",
        "7 Соответствие: тип вопроса «matching» не переносится",
        "8 Вложенные ответы: тип вопроса «cloze» не переносится",
        "9 Пояснение: тип вопроса «description» не переносится",
        "10 Пять ответов: больше четырёх ответов 5 ответов",
        "11 Один ответ: меньше двух ответов ответов: 1"}));
    const QStringList lines = report.lines();
    QVERIFY(lines.contains(QStringLiteral("Прочитано вопросов: 12")));
    // Numbers are given to stored questions without gaps, so the question at position 12 of the
    // file becomes number 4.
    QVERIFY(lines.contains(QStringLiteral("Сохранено: 4 (номера 1–4)")));
    QVERIFY(lines.contains(QStringLiteral("Пропущено (больше четырёх ответов): 1")));
    QVERIFY(lines.contains(QStringLiteral("  10. Пять ответов — 5 ответов")));

    Statement catalogue(db.connection(), QStringLiteral("select TEMA from TARVO_T where FAIL = 'MOODLE1'"));
    QCOMPARE(catalogue.scalar().toString(), QStringLiteral("Защиты линий"));
    const QList<StoredQuestion> stored = storedQuestions(db.connection(), "MOODLE1");
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored[0].number, QStringLiteral("1"));
    QCOMPARE(stored[0].text, QStringLiteral("Какое реле реагирует на повышение тока?"));
    // Three answers in the file leave the fourth column empty.
    QCOMPARE(stored[0].answers, QStringList({"Реле минимального напряжения", "Максимальное реле тока", "Реле времени", ""}));
    QCOMPARE(stored[0].right, QList<bool>({false, true, false, false}));
    // The table has no column for a question's name, so the import keeps the name in the author
    // column.
    QCOMPARE(stored[0].author, QStringLiteral("Одна правильная"));
    // The kind is F for a question without a picture and T for one with a picture, as the picture
    // test shows.
    QCOMPARE(stored[0].kind, QStringLiteral("F"));
    QCOMPARE(stored[1].right, QList<bool>({true, false, true, false}));  // negative fraction is wrong
    // A true-or-false question is stored as an ordinary one with two answers, and its right mark
    // may fall on either of them.
    QCOMPARE(stored[2].answers, QStringList({"Верно", "Неверно", "", ""}));
    QCOMPARE(stored[2].right, QList<bool>({false, true, false, false}));
    QCOMPARE(stored[3].number, QStringLiteral("4"));
    QCOMPARE(stored[3].right, QList<bool>({false, false, false, true}));
    QCOMPARE(stored[3].text, QStringLiteral("Выдержка времени МТЗ выбирается по условию..."));
}

void InterchangeTest::textFormats()
{
    TestDatabase db;
    const BankReport report = importBank(db.connection(), fixture("formats.xml"), newTheme("FORMATS"));
    QCOMPARE(report.stored, 4);
    const QList<StoredQuestion> stored = storedQuestions(db.connection(), "FORMATS");
    QCOMPARE(stored[0].text, QStringLiteral("Ток срабатывания «I_сз» & реле № 1\nВторая строка\nтретья строка — конец"));
    // The first two answers are compared; what follows them is left out of this test.
    QCOMPARE(stored[0].answers.mid(0, 2), QStringList({"U < U_ном", "Экранированный HTML"}));
    QCOMPARE(stored[1].text, QStringLiteral("Первая строка\nВторая строка с жирным словом"));
    QCOMPARE(stored[1].answers.mid(0, 2), QStringList({"Ответ без формата\nна двух строках", "Лишние пробелы"}));
    // This question is in plain text, so its entity stays undecoded and the comparison signs do
    // not swallow the words between them.
    QCOMPARE(stored[2].text, QStringLiteral("Если a < b и c > d, то &amp; остаётся как есть"));
    QCOMPARE(stored[2].answers.mid(0, 2), QStringList({"a и b", "<b>не тег</b>"}));
    QCOMPARE(stored[3].text, QStringLiteral("Заголовок\nТекст жирный и курсив, продолжение строки.\n- первый пункт\n- второй пункт"));
    QCOMPARE(stored[3].answers.mid(0, 2), QStringList({"да", "ссылка и код"}));
}

void InterchangeTest::pictures()
{
    TestDatabase db;
    const BankReport report = importBank(db.connection(), fixture("pictures.xml"), newTheme("PICTURES"));
    QCOMPARE(report.stored, 3);
    // Notes stay empty when no picture gave the import a reason to remark on it.
    QVERIFY(report.notes.isEmpty());
    const QList<StoredQuestion> stored = storedQuestions(db.connection(), "PICTURES");

    // The picture named in the text, not the text file referenced before it; kept as BMP.
    QVERIFY(stored[0].picture.startsWith("BM"));
    QCOMPARE(stored[0].kind, QStringLiteral("T"));
    QCOMPARE(stored[0].text, QStringLiteral("См. пояснение.\nПо схеме определите реле."));
    const QImage scheme = imageOf(stored[0].picture);
    QCOMPARE(scheme.size(), QSize(6, 4));
    // Three pixels of different colours in the top and bottom rows tell whether the picture was
    // turned over or mirrored on its way into BMP, a format that usually stores its rows from the
    // bottom up.
    QCOMPARE(scheme.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(scheme.pixel(2, 3), qRgb(255, 0, 0));
    QCOMPARE(scheme.pixel(5, 3), qRgb(0, 0, 255));

    // The old image_base64 element.
    QVERIFY(stored[1].picture.startsWith("BM"));
    QCOMPARE(stored[1].kind, QStringLiteral("T"));
    const QImage diagonal = imageOf(stored[1].picture);
    QCOMPARE(diagonal.size(), QSize(5, 5));
    // A black pixel on the diagonal and a yellow one next to it show that the content arrived,
    // beyond the right size.
    QCOMPARE(diagonal.pixel(3, 3), qRgb(0, 0, 0));
    QCOMPARE(diagonal.pixel(3, 2), qRgb(255, 255, 0));

    // A file that the text does not show is no picture of the question.
    QVERIFY(stored[2].picture.isEmpty());
    QCOMPARE(stored[2].kind, QStringLiteral("F"));
}

void InterchangeTest::windows1251()
{
    TestDatabase db;
    const BankReport report = importBank(db.connection(), fixture("cp1251.xml"), newTheme("CYR"));
    QCOMPARE(report.read, 4);
    // One unsuitable character costs its own question; the other three are stored.
    QCOMPARE(report.stored, 3);
    QCOMPARE(report.substituted, 2);  // Ω and ≤ have substitutes
    // The character is reported with its code point and the place where it stood, here the name of
    // the question, so that it can be found in the source file.
    QCOMPARE(skippedLines(report), QStringList({
        "4 Вопрос 😀: символ, которого нет в кодировке Windows-1251 «😀» (U+1F600) в названии"}));
    const QList<StoredQuestion> stored = storedQuestions(db.connection(), "CYR");
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[0].text, QStringLiteral("Сопротивление 5 Ом?"));
    // One character may be replaced by several: the sign for less or equal becomes two characters,
    // the ohm sign in the question before it two letters.
    QCOMPARE(stored[1].answers[1], QStringLiteral("<= тока нагрузки"));
    QCOMPARE(stored[2].text, QStringLiteral("Реле № 5 — «ёлка» ±5° 10 µА"));
    // A question mark is what a lossy conversion commonly leaves. This text has none of its own,
    // so finding one would mean a lost character.
    QVERIFY(!stored[2].text.contains(u'?'));
}

void InterchangeTest::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("intoNewTheme");
    QTest::addColumn<QString>("fault");
    // The fault texts are used as regular expressions. Columns are matched loosely as digits,
    // whereas the line is fixed where the test is about it. Entries without the .xml ending are
    // not fixtures; the test writes those files itself.
    const struct {
        const char *file;
        const char *fault;
    } files[] = {
        {"empty.xml", "Файл не принят: он пуст, в нём нет ни одного вопроса."},
        {"truncated.xml", R"(^Файл не принят: строка \d+, столбец \d+: файл обрывается, документ XML не закончен\.$)"},
        {"notxml.xml", R"(^Файл не принят: строка 1, столбец \d+: это не правильный документ XML \(.+\)\.$)"},
        {"html", R"(^Файл не принят: строка 2, столбец \d+: это не файл вопросов Moodle XML: первый элемент «html», а не «quiz»\.$)"},
        {"broken tag", R"(^Файл не принят: строка 4, столбец \d+: это не правильный документ XML)"},
    };
    // Five files with two targets each give ten rows, since a refusal must leave the database
    // alone whether a table was to be created or rows were to be added.
    for (const auto &file : files)
        for (const bool intoNewTheme : {true, false})
            QTest::addRow("%s, %s", file.file, intoNewTheme ? "new theme" : "appended")
                << QString::fromLatin1(file.file) << intoNewTheme << QString::fromUtf8(file.fault);
}

void InterchangeTest::refusals()
{
    QFETCH(QString, file);
    QFETCH(bool, intoNewTheme);
    QFETCH(QString, fault);
    TestDatabase db(3);
    QString path = fixture(file);
    if (!file.endsWith(u".xml")) {
        path = db.directory() + QStringLiteral("/made.xml");
        QFile made(path);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.write(file == u"html" ? "<?xml version=\"1.0\"?>\n<html><body/></html>\n"
                                   : "<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"multichoice\">\n"
                                     "<name><text>a</text></name><answer fraction=\"100\"></question>\n</quiz>\n");
    }
    // Taken before the import, to be compared with what is there after the refusal.
    const QString before = databaseState(db.connection());
    const ImportTarget target = intoNewTheme ? newTheme("BROKEN") : ImportTarget{false, DefaultQuestionTable, QString()};
    const BankReport report = importBank(db.connection(), path, target);
    QCOMPARE(report.outcome, BankReport::Outcome::Refused);
    QVERIFY2(QRegularExpression(fault).match(report.refusal).hasMatch(), qPrintable(report.refusal));
    QVERIFY(report.lines().contains(QStringLiteral("Ничего не сохранено.")));
    // A second connection sees what has been committed, so the state is compared as another user
    // of the database would find it.
    auto fresh = db.openConnection();
    QCOMPARE(databaseState(*fresh), before);
}

void InterchangeTest::newThemeRefusals_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no name") << "" << "Тема" << "Вы не ввели название таблицы или название темы вопросов !";
    QTest::newRow("no title") << "IMPORT1" << "" << "Вы не ввели название таблицы или название темы вопросов !";
    // The name begins with a digit and has Cyrillic letters. The empty refusal tells the test to
    // look for the word about Latin letters instead of comparing a whole message.
    QTest::newRow("not an identifier") << "1ТЕМА" << "Тема" << "";
    // The name is given in lower case and still meets the existing table, and the message shows it
    // in capitals.
    QTest::newRow("existing table") << "merovalix1" << "Тема" << "Таблица MEROVALIX1 уже есть в базе данных. Введите другое название таблицы.";
    // The catalogue is not a question table, but its name is taken all the same.
    QTest::newRow("other existing table") << "TARVO_T" << "Тема" << "Таблица TARVO_T уже есть в базе данных. Введите другое название таблицы.";
}

void InterchangeTest::newThemeRefusals()
{
    QFETCH(QString, table);
    QFETCH(QString, title);
    QFETCH(QString, refusal);
    TestDatabase db(2);
    const QString before = databaseState(db.connection());
    // The file is a good one, so the refusal can come from the table name or the title alone.
    const BankReport report = importBank(db.connection(), fixture("types.xml"), newTheme(table, title));
    QCOMPARE(report.outcome, BankReport::Outcome::Refused);
    if (refusal.isEmpty())  // the identifier rule's own wording
        QVERIFY2(report.refusal.contains(QStringLiteral("латинск"), Qt::CaseInsensitive), qPrintable(report.refusal));
    else
        QCOMPARE(report.refusal, refusal);
    QCOMPARE(databaseState(db.connection()), before);
}

void InterchangeTest::appendToTheme()
{
    TestDatabase db(3);
    const BankReport report = importBank(db.connection(), fixture("types.xml"),
                                         {false, DefaultQuestionTable, DefaultThemeTitle});
    QCOMPARE(report.stored, 4);
    // The theme starts with three questions, so the appended ones take numbers 4 to 7.
    QCOMPARE(report.firstNumber, 4);
    auto fresh = db.openConnection();
    // Rows come in ID order while the numbers are compared below. An appended question whose ID
    // sorted before an older one would break the sequence 1 to 7.
    const QList<StoredQuestion> stored = storedQuestions(*fresh, DefaultQuestionTable);
    QCOMPARE(stored.size(), 7);
    QStringList numbers;
    for (const StoredQuestion &question : stored)
        numbers << question.number;
    QCOMPARE(numbers, QStringList({"1", "2", "3", "4", "5", "6", "7"}));  // ID order is number order
    QCOMPARE(stored[3].author, QStringLiteral("Одна правильная"));
    QCOMPARE(stored[6].author, QStringLiteral("Четыре ответа"));
    // The ordinal is written in base 36 and padded with zeros to fill 16 characters. 10000 is 7 *
    // 1296 + 25 * 36 + 28, digits 7, P and S, so four places after the twelve digits hold 07PS.
    QCOMPARE(importedQuestionId(QStringLiteral("261216235959"), 10000), QStringLiteral("26121623595907PS"));
    // A shorter base leaves more places: eight characters are followed by eight digits. The fixed
    // length keeps text order and number order the same.
    QCOMPARE(importedQuestionId(QStringLiteral("26121695"), 1), QStringLiteral("2612169500000001"));
}

void InterchangeTest::cancelHalfway_data()
{
    QTest::addColumn<bool>("intoNewTheme");
    QTest::newRow("new theme") << true;
    QTest::newRow("appended") << false;
}

void InterchangeTest::cancelHalfway()
{
    QFETCH(bool, intoNewTheme);
    TestDatabase db(3);
    const QString before = databaseState(db.connection());
    int calls = 0;
    // The callback's result says whether to go on. It is true for the first two calls and false
    // for the third.
    const auto cancelAtThird = [&calls](qint64 done, qint64 total) {
        Q_ASSERT(done <= total);
        return ++calls < 3;
    };
    const ImportTarget target = intoNewTheme ? newTheme("HALF") : ImportTarget{false, DefaultQuestionTable, QString()};
    const BankReport report = importBank(db.connection(), fixture("types.xml"), target, cancelAtThird);
    QCOMPARE(report.outcome, BankReport::Outcome::Cancelled);
    // Exactly three calls mean that the import did not ask again once it had been told to stop.
    QCOMPARE(calls, 3);
    QVERIFY(report.lines().contains(QStringLiteral("Импорт отменён. Ничего не сохранено.")));
    auto fresh = db.openConnection();
    // Work done before the third call must be undone as well: for a new theme neither the table
    // nor its catalogue row may remain.
    QCOMPARE(databaseState(*fresh), before);
}

void InterchangeTest::exportedFile()
{
    TestDatabase db;
    // The four rows cover the cases of the export: one right answer, several right answers, none,
    // and a picture without any question text.
    Statement insert(db.connection(), QStringLiteral(
        "INSERT INTO MEROVALIX1 (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, OT1, OT2, OT3, OT4, BOOLG, IMAG) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString mark = rightAnswerMark;
    insert.execute({"1", "1", "Один правильный", "а", "б", "в", "г", "Иванов", QVariant(), mark, QVariant(), QVariant(), "F", QVariant()});
    insert.execute({"2", "2", "Три правильных", "а", "б", "в", "г", QVariant(), mark, mark, mark, QVariant(), "F", QVariant()});
    insert.execute({"3", "3", "Без правильного", "а", "б", QVariant(), QVariant(), "Петров", QVariant(), QVariant(), QVariant(), QVariant(), "F", QVariant()});
    insert.execute({"4", "4", "", "да", "нет", QVariant(), QVariant(), "С рисунком", mark, QVariant(), QVariant(), QVariant(), "T", bmpOfPixels(3, 2, 5)});
    db.connection().commit();

    const QString path = db.directory() + QStringLiteral("/out.xml");
    // The table name is passed in lower case, and the title contains a slash to see how it is
    // written into the category path.
    const BankReport report = exportTheme(db.connection(), "merovalix1", "РЗА / простые", path);
    QCOMPARE(report.outcome, BankReport::Outcome::Done);
    QCOMPARE(report.read, 4);
    QCOMPARE(report.stored, 3);
    // Without a right answer the question is left out and reported under its position in the theme
    // and its author.
    QCOMPARE(skippedLines(report), QStringList({"3 Петров: нет правильного ответа"}));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QXmlStreamReader xml(bytes);
    // Each question element starts a new entry, to which later elements append their values; the
    // entries thus also record the order of elements in the file.
    QStringList seen;  // question type, then single, fractions, and what else matters, per question
    QString category;
    while (!xml.atEnd()) {
        // End tags, text and the document's start and end are passed over here; the element's text
        // is read in the branches that need it.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"question") {
            // The category is itself written as a question element, which is why the first
            // expected entry is the word category.
            seen << xml.attributes().value(QLatin1String("type")).toString();
        } else if (name == u"category") {
            // Steps into the text element inside the category and reads it here, so the branch for
            // text below does not meet it.
            xml.readNextStartElement();
            category = xml.readElementText();
        } else if (name == u"single" || name == u"shuffleanswers") {
            seen.last() += u' ' + name.toString() + u'=' + xml.readElementText();
        } else if (name == u"answer") {
            seen.last() += u' ' + xml.attributes().value(QLatin1String("fraction")).toString();
        } else if (name == u"file") {
            // Copied before the element's text is read, because reading moves the parser on to the
            // end tag, which has no attributes.
            const QXmlStreamAttributes attributes = xml.attributes();
            const QByteArray png = QByteArray::fromBase64(xml.readElementText().toLatin1());
            // The stored picture is BMP; the check for the PNG signature shows that the export
            // converts it. A match is printed as 1.
            seen.last() += QStringLiteral(" file=%1,%2,png:%3").arg(attributes.value(QLatin1String("name")), attributes.value(QLatin1String("encoding")))
                               .arg(png.startsWith("\x89PNG"));
        } else if (name == u"text" && seen.size() > 1 && seen.last().endsWith(u"multichoice")) {
            // The entry ends with multichoice just until its first text is added. After
            // "multichoice Иванов" the condition fails, and the texts of the question and its
            // answers are not collected.
            seen.last() += u' ' + xml.readElementText();  // the name
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The slash in the title is doubled, so that a reader does not take it for the border between
    // two categories.
    QCOMPARE(category, QStringLiteral("$course$/top/РЗА // простые"));
    // The second question has no author and is named by its number. Its three right answers get
    // 100 / 3 = 33.33333 each and the wrong one -100, while a single-answer question gives 0 for
    // wrong ones. The last question has two fractions because its empty answers are not written.
    QCOMPARE(seen, QStringList({
        "category",
        "multichoice Иванов single=true shuffleanswers=0 0 100 0 0",
        "multichoice 2 single=false shuffleanswers=0 33.33333 33.33333 33.33333 -100",
        "multichoice С рисунком file=picture.png,base64,png:1 single=true shuffleanswers=0 100 0"}));
    QVERIFY(bytes.contains("<img src=\"@@PLUGINFILE@@/picture.png\""));
    // The full mark is divided among the right answers: 100 / 2 is 50 and 100 / 4 is 25.
    QCOMPARE(MoodleWriter::rightFraction(2), QStringLiteral("50"));
    QCOMPARE(MoodleWriter::rightFraction(4), QStringLiteral("25"));
}

void InterchangeTest::exportCancelKeepsEarlierFile()
{
    TestDatabase db(5);
    const QString path = db.directory() + QStringLiteral("/earlier.xml");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // The division is in whole numbers: with a total of 5 the limit is 2, and the export is told
    // to stop as soon as 2 are done.
    const BankReport report = exportTheme(db.connection(), DefaultQuestionTable, DefaultThemeTitle, path,
                                          [](qint64 done, qint64 total) { return done < total / 2; });
    QCOMPARE(report.outcome, BankReport::Outcome::Cancelled);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    // The path named an existing file, and a cancelled export must leave its contents as they
    // were.
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));

    // The catalogue exists in the database but holds no questions, so it is refused by name rather
    // than exported.
    const BankReport refused = exportTheme(db.connection(), "TARVO_T", "Каталог", path);
    QCOMPARE(refused.outcome, BankReport::Outcome::Refused);
    QCOMPARE(refused.refusal, QStringLiteral("Таблица TARVO_T не является таблицей вопросов."));
}

void InterchangeTest::roundTrip()
{
    TestDatabase db;
    // Brings three questions with and without pictures into the empty default theme; the two
    // inserted below continue with numbers 4 and 5.
    importBank(db.connection(), fixture("pictures.xml"), {false, DefaultQuestionTable, QString()});
    Statement insert(db.connection(), QStringLiteral(
        "INSERT INTO MEROVALIX1 (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, OT1, OT2, OT3, OT4, BOOLG, IMAG) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString mark = rightAnswerMark;
    // The empty third answer stands before a right fourth one, to see whether the marks move along
    // with their answers. IDs are compared as text, so 9 and 99 sort after imported ones such as
    // 26121623595907PS.
    insert.execute({"9", "4", "Строка 1\nСтрока <2> & «3»\n\nпосле пустой", "x < y", "a & b", "", "г", "Сидоров",
                    mark, QVariant(), QVariant(), mark, "T", bmpOfPixels(40, 30, 7)});
    // All four answers are right and there is no author, so the name in the file has to come from
    // the number.
    insert.execute({"99", "5", "Без автора", "один", "два", "три", "четыре", QVariant(),
                    mark, mark, mark, mark, "F", QVariant()});
    db.connection().commit();
    const QList<StoredQuestion> original = storedQuestions(db.connection(), DefaultQuestionTable);
    QCOMPARE(original.size(), 5);

    const QString path = db.directory() + QStringLiteral("/bank.xml");
    QCOMPARE(exportTheme(db.connection(), DefaultQuestionTable, DefaultThemeTitle, path).stored, 5);
    // The title passes through the category path and comes back unchanged.
    QCOMPARE(MoodleReader::titleOfCategoryPath(lastCategoryPathOfFile(path)), DefaultThemeTitle);
    // The copy goes into a new table, which keeps the original rows for comparison.
    const BankReport back = importBank(db.connection(), path, newTheme("BACK", DefaultThemeTitle));
    QCOMPARE(back.stored, 5);
    QVERIFY(back.skipped.isEmpty());
    const QList<StoredQuestion> again = storedQuestions(db.connection(), "BACK");
    QCOMPARE(again.size(), original.size());
    for (int i = 0; i < original.size(); ++i) {
        const StoredQuestion &was = original[i];
        const StoredQuestion &is = again[i];
        QCOMPARE(is.number, was.number);
        QCOMPARE(is.text, was.text);
        QCOMPARE(is.author, was.author.isEmpty() ? was.number : was.author);  // Moodle needs a name
        QStringList answers = was.answers;
        QList<bool> right = was.right;
        // An empty answer is not carried: the ones after it move up.
        for (int k = 3; k >= 0; --k)
            if (answers[k].isEmpty()) {
                // Going from the last index down leaves the indexes still to be visited unchanged.
                // Text and mark leave together: marks true, false, false, true with the third
                // answer empty become true, false, true.
                answers.removeAt(k);
                right.removeAt(k);
            }
        // Fills up to the four columns a row has, as the import does with answers that are absent.
        while (answers.size() < 4) {
            answers << QString();
            right << false;
        }
        QCOMPARE(is.answers, answers);
        QCOMPARE(is.right, right);
        QCOMPARE(is.picture.isEmpty(), was.picture.isEmpty());
        if (!was.picture.isEmpty()) {
            QCOMPARE(is.kind, QStringLiteral("T"));
            // Bytes may differ after the way through PNG and back to BMP, so the decoded pictures
            // are compared.
            QCOMPARE(imageOf(is.picture), imageOf(was.picture));  // pixels equal
        }
    }
}

void InterchangeTest::commandLineTool_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input");        // standard input
    QTest::addColumn<QString>("environment");  // the password variable, when set
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");       // a line that standard output holds
    const QString types = fixture("types.xml");
    // No title is given, so the last category in the file supplies it; the table name is shown in
    // capitals.
    QTest::newRow("new theme, title from the file")
        << QStringList{"import", types, "--theme", "moodle2"} << "секрет\n" << "" << 0
        << "Тема: Защиты линий 6/10 кВ (таблица MOODLE2), новая";
    // Without a theme option the questions go to the default theme, after the three already there.
    QTest::newRow("default theme appended") << QStringList{"import", types} << "секрет\n" << "" << 0
                                            << "Сохранено: 4 (номера 4–7)";
    // Standard input is empty here, so the run can succeed only through the variable.
    QTest::newRow("password from the environment") << QStringList{"export", "merovalix1", "out.xml"} << ""
                                                   << "секрет" << 0 << "Записано в файл: 3";
    QTest::newRow("malformed file") << QStringList{"import", fixture("notxml.xml"), "--theme", "BAD"} << "секрет\n"
                                    << "" << 1 << "Ничего не сохранено.";
    QTest::newRow("wrong password") << QStringList{"import", types} << "не тот\n" << "" << 1
                                    << "Пароль редактирования базы данных введён неправильно. Ничего не сделано.";
    // The title option belongs to a new theme. For an existing one it is an error, not something
    // to be passed over silently.
    QTest::newRow("title for an existing theme") << QStringList{"import", types, "--theme", "MEROVALIX1", "--title", "X"}
                                                 << "секрет\n" << "" << 1
                                                 << "Тема с таблицей MEROVALIX1 уже есть; --title задаётся только для новой темы.";
    QTest::newRow("unknown theme") << QStringList{"export", "NOSUCH", "out.xml"} << "секрет\n" << "" << 1
                                   << "Темы «NOSUCH» нет в каталоге тем.";
    // The command line does not take the password. The exit status is 2, unlike the 1 of the other
    // failures, and the empty output column means that no printed line is checked.
    QTest::newRow("password on the command line") << QStringList{"import", types, "--password", "секрет"} << "" << ""
                                                  << 2 << "";
}

void InterchangeTest::commandLineTool()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QString, environment);
    QFETCH(int, status);
    QFETCH(QString, output);
    TestDatabase db(3);
    // The table gets the stored form of the password, not its text; the tool has to accept the
    // plain text it reads against this row.
    Statement(db.connection(), QStringLiteral("INSERT INTO PSWRD (PSWRD) VALUES (?)"))
        .execute({passwordStoredForm(passwordCandidate(QStringLiteral("секрет")))});
    db.connection().commit();
    const QString before = databaseState(db.connection());
    // The tool finds the database beside itself, as the program does; the embedded engine lets one
    // process at a time have the file.
    const QString tool = db.directory() + QStringLiteral("/merovalix-bank");
    // Copying keeps the file's permissions, so the copy can be run.
    QVERIFY(QFile::copy(binaryDirectory() + QStringLiteral("/merovalix-bank"), tool));
    db.connection().close();
    QProcess process;
    // The export rows name out.xml without a folder, and this makes it land beside the database,
    // where the last check looks.
    process.setWorkingDirectory(db.directory());
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // A value set in the environment of the test run would otherwise reach the tool and hide what
    // the rows about standard input check.
    variables.remove(QStringLiteral("MEROVALIX_EDITING_PASSWORD"));
    if (!environment.isEmpty())
        variables.insert(QStringLiteral("MEROVALIX_EDITING_PASSWORD"), environment);
    process.setProcessEnvironment(variables);
    process.start(tool, arguments);
    process.write(input.toUtf8());
    // The end of input lets a tool that reads on get an end of file instead of waiting for more.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    const QString printed = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The error channel is kept apart from the checked output and appears just in the failure
    // message.
    QVERIFY2(process.exitCode() == status, qPrintable(printed + QString::fromUtf8(process.readAllStandardError())));
    // The expected text has to be a whole line of the output, not a part of one.
    QVERIFY2(output.isEmpty() || printed.split(u'\n').contains(output), qPrintable(printed));
    // The tool has ended by now, so the file is free to be opened again.
    db.connection().open();
    // After a failed run the database must be as it was before, whatever the reason for the
    // failure.
    if (status != 0)
        QCOMPARE(databaseState(db.connection()), before);
    if (arguments.first() == u"export" && status == 0)
        QVERIFY(QFile::exists(db.directory() + QStringLiteral("/out.xml")));
}

QTEST_MAIN(InterchangeTest)
#include "test_interchange.moc"
