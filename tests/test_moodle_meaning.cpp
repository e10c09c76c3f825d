// What a question means on its way in and out of Moodle XML: the key as Moodle grades it, pictures
// of every format, texts and characters, the limits of one element, and imports cut short.
#include "domain/ThemeCatalogue.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "interchange/BankExport.h"
#include "interchange/BankImport.h"
#include "interchange/MoodlePictures.h"
#include "interchange/MoodleReader.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "domain/AnswerSheet.h"
#include "demo/DemoDatabase.h"
#include "demo/DemoQuestions.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

QByteArray quizOf(const QByteArray &type, const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"" + type + "\">\n" + body
        + "\n</question>\n</quiz>\n";
}

// Reads only the first question of the document. The buffer holds the data while the reader pulls
// from it, so both stay local, and the entry is returned by value.
MoodleEntry readOne(const QByteArray &xml, QString *fault = nullptr)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    MoodleReader reader(&buffer);
    MoodleEntry entry;
    // An entry that could not be read gets a skip reason, so summary prints it as skipped instead
    // of as an empty question.
    if (!reader.readNext(entry))
        entry.skipReason = QStringLiteral("не прочитан");
    // Copied whether or not the read succeeded, so a caller can check the message on its own and
    // ignore the entry.
    if (fault)
        *fault = reader.fault();
    return entry;
}

// The entry in one line: text | answers marked + or - | picture size | losses; or why it was skipped.
QString summary(const MoodleEntry &entry)
{
    // A skip reason takes precedence: whatever text, answers or losses the entry also holds are
    // left out of the line.
    if (!entry.skipReason.isEmpty())
        return QStringLiteral("пропущен: ") + entry.skipReason
            + (entry.skipDetail.isEmpty() ? QString() : QStringLiteral(" — ") + entry.skipDetail);
    QStringList answers;
    // The right flags run parallel to the answers, index by index. A right "Реле" and a wrong
    // "Трансформатор" give "+Реле / -Трансформатор".
    for (int i = 0; i < entry.question.answers.size(); ++i)
        answers << (entry.question.right.at(i) ? u'+' : u'-') + entry.question.answers.at(i);
    QString line = entry.question.text + QStringLiteral(" | ") + answers.join(QStringLiteral(" / "));
    if (!entry.question.picture.isEmpty()) {
        // The size comes from decoding the stored bytes, while the format is told by the first two
        // bytes, "BM". Bytes that begin right but cannot be decoded therefore show up as 0x0.
        QImage image;
        image.loadFromData(entry.question.picture);
        line += QStringLiteral(" | %1 %2x%3").arg(entry.question.picture.startsWith("BM") ? "BMP" : "не BMP")
                    .arg(image.width()).arg(image.height());
    }
    // Losses are appended in the order the reader recorded them, so the expected strings of the
    // tests fix that order as well.
    for (const QString &loss : entry.losses)
        line += QStringLiteral(" | ") + loss;
    return line;
}

// Encodes a small picture in the given Qt format. The sides differ, 8 by 6, so that swapped width
// and height would show in the summary.
QByteArray imageBytes(const char *format)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setPixel(0, 0, qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt reads GIF but has no writer for it, so imageBytes cannot make this one and the bytes are kept
// ready.
const QByteArray gif1x1 = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
const QByteArray svgSized = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="red"/></svg>)";
// Has only a viewBox, in the proportion 2:1, and no width or height. The reading table expects it
// drawn at 800x400, which keeps that proportion.
const QByteArray svgUnsized = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100"><circle cx="50" cy="50" r="40"/></svg>)";

// The usual answers of the helpers below: the first right at 100 %, the second wrong at 0. The
// expected strings ending in "+Реле / -Трансформатор" depend on these texts and their order.
const QByteArray twoAnswers = "<answer fraction=\"100\"><text>Реле</text></answer>\n"
                              "<answer fraction=\"0\"><text>Трансформатор</text></answer>";
// The summary of a withPictures question up to its answers; the tests append the picture size and
// the losses. Change it together with the question text in withPictures and with twoAnswers.
const QString pictureQuestion = QStringLiteral("Что изображено на рисунке? | +Реле / -Трансформатор");
// The closing loss of a question that ends up with no picture at all. It follows the loss that
// names the picture, and is absent when another picture of the question was kept.
const QString textOnly = QStringLiteral(" | вопрос сохранён как текст, без рисунка");

// A question whose text shows the pictures at the addresses, with the files given.
QByteArray withPictures(const QByteArray &addresses, const QList<QPair<QByteArray, QByteArray>> &files = {})
{
    QByteArray body = "<name><text>Рисунок</text></name>\n<questiontext format=\"html\"><text><![CDATA[<p>Что изображено на рисунке?</p>";
    // The addresses are separated by spaces, so none may contain one. This is why a data: address
    // with SVG is percent-encoded by its caller, which also keeps its quotes from ending the src
    // attribute.
    for (const QByteArray &address : addresses.split(' '))
        body += "<img src=\"" + address + "\" alt=\"\">";
    body += "]]></text>\n";
    // The files stand beside the text element, inside questiontext. An address with no matching
    // file here gives the case of a missing picture.
    for (const auto &file : files)
        body += "<file name=\"" + file.first + "\" path=\"/\" encoding=\"base64\">" + file.second.toBase64() + "</file>\n";
    return body + "</questiontext>\n" + twoAnswers;
}

// One name serves as both the address and the file name, unescaped, so it must be free of spaces
// and of characters that need encoding.
QByteArray withPicture(const QByteArray &name, const QByteArray &bytes)
{
    return withPictures("@@PLUGINFILE@@/" + name, {{name, bytes}});
}

// CDATA keeps the XML parser from touching the text, so tags and entities reach the HTML stage as
// written. The answers argument is simply the rest of the question body and may also carry the
// single element.
QByteArray withText(const QByteArray &html, const QByteArray &answers = twoAnswers)
{
    return "<name><text>Текст</text></name>\n<questiontext format=\"html\"><text><![CDATA[" + html
        + "]]></text></questiontext>\n" + answers;
}

QList<QVariantList> questionRows(Connection &connection, const QString &table)
{
    // The column order is a contract with the callers, who use indexes: 1 is the text, 2 to 5 the
    // answers, 7 to 10 their marks, 11 BOOLG and 12 the picture. ID only sorts the rows and is not
    // returned, so two tables can be compared row by row.
    Statement rows(connection, QStringLiteral("select NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, "
                                              "OT1, OT2, OT3, OT4, BOOLG, IMAG from ") + table + QStringLiteral(" order by ID"));
    rows.execute();
    QList<QVariantList> result = rows.rows();
    for (QVariantList &row : result) {
        // The marks become plain booleans, so two rows are equal when they mean the same key, even
        // if the mark is written differently.
        for (int i = 7; i < 11; ++i)
            row[i] = isRightAnswerMark(row.at(i).toString());
        // A value that does not decode as a picture stays in the row as it was read. Converting to
        // RGB32 puts both sides into one pixel format, since QImage compares images of different
        // formats as unequal.
        QImage picture;  // pictures are compared by their points
        if (picture.loadFromData(row.at(12).toByteArray()))
            row[12] = picture.convertToFormat(QImage::Format_RGB32);
    }
    return result;
}

// Moodle's multiple-choice grading as its grader has it: a single-choice question scores the
// fraction of the one chosen answer; a multiple-answer one the sum of the ticked answers'
// fractions, held between 0 and 1. Full marks when the result is above 0.999999.
bool moodleFullMarks(bool single, const QList<double> &fractions, const QList<bool> &ticked)
{
    // The fractions arrive in percent. Three ticked answers of 33.33333 sum to 0.9999999, which
    // passes the threshold, while two of them reach only 0.6666666.
    double sum = 0;
    int count = 0;
    for (int i = 0; i < fractions.size(); ++i)
        if (ticked.at(i)) {
            sum += fractions.at(i) / 100;
            ++count;
        }
    if (single && count != 1)
        return false;  // radio buttons: one answer or none
    // The lower bound makes penalties stop at zero: 33.33333 three times with one -100 gives
    // slightly less than 0 and counts as 0.
    return qBound(0.0, sum, 1.0) > 0.999999;
}

// What an exported question says about its grading. A question without a single element counts as
// single choice, as it does for the reader in the reading table. The fractions are in percent, in
// file order.
struct ExportedQuestion {
    bool single = true;
    QList<double> fractions;
};

// Collects the multiple-choice questions of an exported file with a parser of its own, not
// MoodleReader, so that a mistake shared by export and import cannot hide here.
QList<ExportedQuestion> exportedQuestions(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&file);
    QList<ExportedQuestion> questions;
    // atEnd also becomes true after a parse error, so a damaged file yields the questions read up
    // to that point.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Only a multichoice question opens a record. The single and answer elements go to the
        // last record, so at least one must exist before they appear, and questions of other types
        // must not carry answers.
        if (xml.name() == u"question" && xml.attributes().value(QLatin1String("type")) == u"multichoice")
            questions << ExportedQuestion();
        else if (xml.name() == u"single")
            questions.last().single = xml.readElementText() == u"true";
        else if (xml.name() == u"answer")
            questions.last().fractions << xml.attributes().value(QLatin1String("fraction")).toDouble();
    }
    return questions;
}

// Used by the tests and by the child process alike. The path and the account are set before the
// connection is opened, and the caller owns the result.
std::unique_ptr<Connection> attach(const QString &path)
{
    auto connection = std::make_unique<Connection>();
    connection->setDatabase(path);
    connection->setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection->open();
    return connection;
}

// The demo database is built once per run; each test works on a copy of its own in dir.
QString demoDatabaseCopy(const QTemporaryDir &dir)
{
    // Declared before the path so that the directory exists when the initialiser below runs. Being
    // static, it lasts until the process ends and outlives the test that first asked for it.
    static QTemporaryDir built;
    static const QString original = [] {
        const QString path = built.filePath(QStringLiteral("DEMO.GDB"));
        createDemoDatabase(path, QStringLiteral("секрет"));
        return path;
    }();
    // QFile::copy does not overwrite, so the directory must not hold a copy yet. A failed copy
    // gives an empty path, which the callers check before attaching.
    const QString copy = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
    if (!QFile::copy(original, copy))
        return {};
    return copy;
}

} // namespace

// Qt Test runs the private slots in turn and feeds a test from the slot of the same name ending in
// _data. Since the class is declared in a source file, its moc output has to be included at the
// end of that file.
class MoodleMeaningTest : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void invalidUtf8Position();
    void oversizedPicture();
    void importReport();
    void exportGradesAsHere();
    void roundTrip_data();
    void roundTrip();
    void killedImportLeavesNothing();
    void toolNamesAMissingFile();
};

// Each row gives the question type, the question body and the line summary must produce. The
// values have to follow the order of the columns.
void MoodleMeaningTest::reading_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // In single choice only the answer at 100 % is right. The 50 % one becomes wrong, and the
    // expected line demands a note about it because credit is lost.
    const QByteArray relays = "<answer fraction=\"100\"><text>РТ-40</text></answer>\n"
                              "<answer fraction=\"50\"><text>РН-54</text></answer>\n"
                              "<answer fraction=\"0\"><text>РП-23</text></answer>";
    QTest::newRow("single with partial credit") << QByteArray("multichoice")
        << withText("Какое реле?", "<single>true</single>\n" + relays)
        << "Какое реле? | +РТ-40 / -РН-54 / -РП-23 | частичная оценка ответа 2 (50 %) стала «неверно»";
    QTest::newRow("no single element is single choice") << QByteArray("multichoice") << withText("Какое реле?", relays)
        << "Какое реле? | +РТ-40 / -РН-54 / -РП-23 | частичная оценка ответа 2 (50 %) стала «неверно»";
    // The two halves would make full marks together, but single choice allows one answer, and
    // neither reaches 100 % alone.
    QTest::newRow("single without full marks") << QByteArray("multichoice")
        << withText("Q", "<single>true</single><answer fraction=\"50\"><text>a</text></answer><answer fraction=\"50\"><text>b</text></answer>")
        << "пропущен: нет правильного ответа — одиночный выбор без ответа на 100 %";
    // With several answers allowed, any positive fraction makes an answer right, while 0 and -100
    // make it wrong. Here 50 and 50 add up to full marks, so no partial credit is reported.
    QTest::newRow("multiple, positive fractions right") << QByteArray("multichoice")
        << withText("Q", "<single>false</single><answer fraction=\"50\"><text>a</text></answer><answer fraction=\"50\"><text>b</text></answer>"
                         "<answer fraction=\"-100\"><text>c</text></answer><answer fraction=\"0\"><text>d</text></answer>")
        << "Q | +a / +b / -c / -d";
    QTest::newRow("multiple in thirds") << QByteArray("multichoice")
        << withText("Q", "<single>false</single><answer fraction=\"33.33333\"><text>a</text></answer><answer fraction=\"33.33333\"><text>b</text></answer>"
                         "<answer fraction=\"33.33333\"><text>c</text></answer><answer fraction=\"-100\"><text>d</text></answer>")
        << "Q | +a / +b / +c / -d";
    QTest::newRow("all zero") << QByteArray("multichoice")
        << withText("Q", "<single>false</single><answer fraction=\"0\"><text>a</text></answer><answer fraction=\"0\"><text>b</text></answer>")
        << "пропущен: нет правильного ответа";
    QTest::newRow("true/false") << QByteArray("truefalse")
        << withText("Реле РТ-40 — токовое?", "<answer fraction=\"100\"><text>true</text></answer><answer fraction=\"0\"><text>false</text></answer>")
        << "Реле РТ-40 — токовое? | +Верно / -Неверно";
    // Dropping the right answer would leave the question without its key, so the whole question is
    // skipped. The next row shows that a wrong answer is dropped alone, with a loss noted.
    QTest::newRow("right answer only a picture") << QByteArray("multichoice")
        << withText("Q", "<answer fraction=\"100\" format=\"html\"><text><![CDATA[<img src=\"@@PLUGINFILE@@/a.png\">]]></text></answer>"
                         "<answer fraction=\"0\"><text>b</text></answer>")
        << "пропущен: правильный ответ без текста — ответ 1 — только рисунок или разметка";
    QTest::newRow("wrong answer only a picture") << QByteArray("multichoice")
        << withText("Q", "<answer fraction=\"100\"><text>Да</text></answer><answer fraction=\"0\"><text>Нет</text></answer>"
                         "<answer fraction=\"0\" format=\"html\"><text><![CDATA[<p><img src=\"@@PLUGINFILE@@/a.png\"></p>]]></text></answer>")
        << "Q | +Да / -Нет | неверный ответ 3 без текста (только рисунок или разметка) не перенесён";
    // Six answer elements, two of them empty or blank, leave four, which fit the four answer
    // columns. The right mark must stay with "b", now second, and the dropped blanks are not
    // reported as losses.
    QTest::newRow("empty answers dropped before counting") << QByteArray("multichoice")
        << withText("Q", "<answer fraction=\"0\"><text>a</text></answer><answer fraction=\"0\"><text></text></answer>"
                         "<answer fraction=\"100\"><text>b</text></answer><answer fraction=\"0\"><text>  </text></answer>"
                         "<answer fraction=\"0\"><text>c</text></answer><answer fraction=\"0\"><text>d</text></answer>")
        << "Q | -a / +b / -c / -d";
    // The answers carry no format of their own and take plain_text from the question, so the tags
    // in "x" stay as visible characters instead of being stripped.
    QTest::newRow("missing format: text HTML, answers in the question's format") << QByteArray("multichoice")
        << QByteArray("<questiontext format=\"plain_text\"><text>a &lt;b&gt; b</text></questiontext>"
                      "<answer fraction=\"100\"><text>&lt;i&gt;x&lt;/i&gt;</text></answer><answer fraction=\"0\"><text>y</text></answer>")
        << "a <b> b | +<i>x</i> / -y";
    // After XML decoding the text holds a real b tag. Read as HTML, it loses the tag, and the line
    // break becomes a space.
    QTest::newRow("question text without format is HTML") << QByteArray("multichoice")
        << QByteArray("<questiontext><text>строка\nвторая &lt;b&gt;жирно&lt;/b&gt;</text></questiontext>" + twoAnswers)
        << "строка вторая жирно | +Реле / -Трансформатор";
    // Decoded characters then go through the same substitution as typed ones: Ω becomes "Ом", φ
    // becomes "ф", ½ becomes "1/2". An unknown entity stays as it was written.
    QTest::newRow("named and numeric entities") << QByteArray("multichoice")
        << withText("10&thinsp;кВ&hellip; &frac12; &laquo;x&raquo; &#937; &#x3C6; &NotEqual; &unknown;")
        << "10 кВ… 1/2 «x» Ом ф <> &unknown; | +Реле / -Трансформатор";
    // An exponent of one digit is written bare, U^2, while -3 gets brackets, 10^(-3), so that the
    // sign stays with the exponent. The subscript "ср" needs none.
    QTest::newRow("sup and sub") << QByteArray("multichoice") << withText("U<sup>2</sup> и I<sub>ср</sub>, 10<sup>-3</sup>")
        << "U^2 и I_ср, 10^(-3) | +Реле / -Трансформатор";
    // Superscript and subscript characters must give the same notation as the sup and sub tags.
    // The signs ° and ± exist in Windows-1251 and pass unchanged.
    QTest::newRow("every substitute") << QByteArray("multichoice")
        << withText("φ ≥ √ Ω − × ≈ ≤ ° α Δ π U² I₁ 10⁻³ ±5")
        << "ф >= корень Ом - x ~ <= ° альфа Дельта пи U^2 I_1 10^(-3) ±5 | +Реле / -Трансформатор";
    QTest::newRow("no substitute") << QByteArray("multichoice") << withText("Снеговик ☃")
        << "пропущен: символ, которого нет в кодировке Windows-1251 — «☃» (U+2603) в тексте вопроса";
    // Whatever the source format, the stored picture is a BMP of the same size. Qt handles WebP
    // and TIFF through its additional image format plugins, so these two rows need them installed.
    for (const char *format : {"png", "jpg", "bmp", "webp", "tiff"})
        QTest::addRow("picture %s", format) << QByteArray("multichoice")
            << withPicture(QByteArray("p.") + format, imageBytes(format)) << pictureQuestion + " | BMP 8x6";
    QTest::newRow("picture gif") << QByteArray("multichoice") << withPicture("p.gif", gif1x1) << pictureQuestion + " | BMP 1x1";
    QTest::newRow("svg at its size") << QByteArray("multichoice") << withPicture("s.svg", svgSized) << pictureQuestion + " | BMP 40x30";
    QTest::newRow("svg without size") << QByteArray("multichoice") << withPicture("s.svg", svgUnsized) << pictureQuestion + " | BMP 800x400";
    QTest::newRow("data: base64") << QByteArray("multichoice")
        << withPictures("data:image/png;base64," + imageBytes("png").toBase64()) << pictureQuestion + " | BMP 8x6";
    QTest::newRow("data: svg") << QByteArray("multichoice")
        << withPictures("data:image/svg+xml," + svgSized.toPercentEncoding()) << pictureQuestion + " | BMP 40x30";
    // The percent-encoded address decodes to "схема.png", and the loss has to show the decoded
    // name.
    QTest::newRow("missing file") << QByteArray("multichoice") << withPictures("@@PLUGINFILE@@/%D1%81%D1%85%D0%B5%D0%BC%D0%B0.png")
        << pictureQuestion + " | рисунок «схема.png» потерян: файла рисунка нет в вопросе" + textOnly;
    QTest::newRow("no picture") << QByteArray("multichoice") << withPicture("x.png", "не рисунок")
        << pictureQuestion + " | рисунок «x.png» потерян: это не рисунок известного формата" + textOnly;
    QTest::newRow("external address") << QByteArray("multichoice") << withPictures("http://example.org/s.png")
        << pictureQuestion + " | рисунок «http://example.org/s.png» потерян: рисунок по внешней ссылке не переносится" + textOnly;
    // The first picture is kept and the second only noted, so the line about saving the question
    // as text is not expected.
    QTest::newRow("second picture") << QByteArray("multichoice")
        << withPictures("@@PLUGINFILE@@/a.png @@PLUGINFILE@@/b.gif", {{"a.png", imageBytes("png")}, {"b.gif", gif1x1}})
        << pictureQuestion + " | BMP 8x6 | ещё один рисунок «b.gif» не перенесён: у вопроса может быть один рисунок";
    // A picture that cannot be loaded does not use up the single place: the next one is taken, and
    // the loss of the first is still reported.
    QTest::newRow("first picture lost, second kept") << QByteArray("multichoice")
        << withPictures("@@PLUGINFILE@@/a.png @@PLUGINFILE@@/b.gif", {{"b.gif", gif1x1}})
        << pictureQuestion + " | BMP 1x1 | рисунок «a.png» потерян: файла рисунка нет в вопросе";
    // One byte past the limit. The letters are ASCII, so the bytes and the characters count the
    // same.
    QTest::newRow("text over 1 MB") << QByteArray("multichoice") << withText(QByteArray(MaxTextSize + 1, 'a'))
        << "пропущен: текст больше 1 МБ — текст вопроса";
    // Far over the limit, so that the text is cut while it is being read. The refusal must still
    // name the answer, even though valid answers follow it.
    QTest::newRow("answer cut off while read") << QByteArray("multichoice")
        << withText("Q", "<answer fraction=\"100\"><text>" + QByteArray(4 * MaxTextSize, 'a') + "</text></answer>" + twoAnswers)
        << "пропущен: текст больше 1 МБ — ответ 1";
}

void MoodleMeaningTest::reading()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(summary(readOne(quizOf(type, body))), expected);
}

void MoodleMeaningTest::invalidUtf8Position()
{
    QString fault;
    // The hex escape ends at "<", which is no hex digit, so exactly one stray byte precedes the
    // closing tag.
    const QByteArray xml = quizOf("multichoice", "<questiontext format=\"html\">\n<text>Ток «Iсз»\xff</text></questiontext>" + twoAnswers);
    // Only the fault matters here. The column is counted in characters: the Cyrillic letters and
    // the quotation marks take two bytes each, so a count in bytes would give a larger number.
    readOne(xml, &fault);
    // "Ток «Iсз»" is nine characters after "<text>": the byte is the sixteenth of line 5.
    QCOMPARE(fault, QStringLiteral("Файл не принят: строка 5, столбец 16: байт 0xFF не входит ни в один знак кодировки UTF-8, "
                                   "в которой читается файл. Сохраните файл в UTF-8 или укажите его кодировку в заголовке XML."));
}

void MoodleMeaningTest::oversizedPicture()
{
    QString why;
    // The bytes are no picture either, yet the reason given is the size, so the limit has to be
    // checked before any decoding.
    QVERIFY(!storablePicture(QByteArray(MaxPictureSize + 1, 'x'), &why));
    QCOMPARE(why, QStringLiteral("рисунок больше 20 МБ"));
}

void MoodleMeaningTest::importReport()
{
    TestDatabase db;
    const QString path = db.directory() + QStringLiteral("/bank.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Four questions: a picture that is kept, a picture without its file, a partial credit, and a
    // key with no right answer. Three are stored, two of them with losses, and the last is
    // skipped.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"multichoice\">"
               + withPicture("p.webp", imageBytes("webp")) + "</question>\n<question type=\"multichoice\">"
               + withPictures("@@PLUGINFILE@@/gone.png") + "</question>\n<question type=\"multichoice\">"
               + withText("U² ≥ 1", "<single>true</single><answer fraction=\"100\"><text>a</text></answer>"
                                     "<answer fraction=\"50\"><text>b</text></answer>")
               + "</question>\n<question type=\"multichoice\">"
               + withText("Q", "<answer fraction=\"0\"><text>a</text></answer><answer fraction=\"0\"><text>b</text></answer>")
               + "</question>\n</quiz>\n");
    // Closing writes out the buffered data, without which the import could see a shorter file.
    file.close();
    const BankReport report = importBank(db.connection(), path, {true, QStringLiteral("MEANING"), QStringLiteral("Смысл")});
    QCOMPARE(report.stored, 3);
    const QStringList lines = report.lines();
    // Each line must match in full, but their order in the report is not checked.
    for (const QString &line : {QStringLiteral("Пропущено: 1"), QStringLiteral("Сохранено с потерями: 2 (что потеряно — ниже)"),
                                QStringLiteral("Пропущено (нет правильного ответа): 1"),
                                QStringLiteral("Вопрос 2 «Рисунок»: рисунок «gone.png» потерян: файла рисунка нет в вопросе."),
                                QStringLiteral("Вопрос 2 «Рисунок»: вопрос сохранён как текст, без рисунка."),
                                QStringLiteral("Вопрос 3 «Текст»: частичная оценка ответа 2 (50 %) стала «неверно».")})
        QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.filter(QStringLiteral("в вопросах: 1")).size() == 1, qPrintable(lines.join(u'\n')));

    const QList<QVariantList> rows = questionRows(db.connection(), QStringLiteral("MEANING"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].at(11).toString(), QStringLiteral("T"));  // shown as picture, its text above it
    QCOMPARE(rows[0].at(1).toString(), QStringLiteral("Что изображено на рисунке?"));
    // questionRows has replaced the bytes in this column by a decoded image, which is why the
    // value can be taken as a QImage.
    QCOMPARE(rows[0].at(12).value<QImage>().size(), QSize(8, 6));
    // The question whose picture was lost must not be marked as a picture question.
    QCOMPARE(rows[1].at(11).toString(), QStringLiteral("F"));
    QCOMPARE(rows[2].at(1).toString(), QStringLiteral("U^2 >= 1"));
    // The answer with 50 % is stored as wrong, and the two unused answer columns read as wrong as
    // well.
    QCOMPARE(rows[2].mid(7, 4), QVariantList({true, false, false, false}));
}

// Exports each demo theme and checks that Moodle's grading gives full marks for exactly the sets
// of ticks that match the key in the database.
void MoodleMeaningTest::exportGradesAsHere()
{
    QTemporaryDir dir;
    const QString database = demoDatabaseCopy(dir);
    QVERIFY(!database.isEmpty());
    auto connection = attach(database);
    // Counts the multiple-answer questions. Without one the test would pass having exercised only
    // single choice, so the count is checked at the end.
    int multiple = 0;
    for (const DemoTheme &theme : demoThemes()) {
        const QString &table = theme.table;
        const QString &title = theme.title;
        const QString path = dir.filePath(QStringLiteral("demo.xml"));
        QCOMPARE(exportTheme(*connection, table, title, path).outcome, BankReport::Outcome::Done);
        const QList<QVariantList> rows = questionRows(*connection, table);
        const QList<ExportedQuestion> questions = exportedQuestions(path);
        QCOMPARE(questions.size(), rows.size());
        for (int q = 0; q < questions.size(); ++q) {
            const ExportedQuestion &question = questions.at(q);
            QList<bool> key;
            // Unused answer columns are left out, because the exported file is expected to hold
            // only answers with text. The key then lines up with the fractions by index.
            for (int i = 0; i < 4; ++i)
                if (!rows[q].at(2 + i).toString().isEmpty())
                    key << rows[q].at(7 + i).toBool();
            QCOMPARE(question.fractions.size(), key.size());
            // A question is single choice exactly when its key has one right answer; with two or
            // more, Moodle has to offer check boxes.
            QCOMPARE(question.single, key.count(true) == 1);
            multiple += question.single ? 0 : 1;
            // Every way of ticking, the exact set, all boxes and every subset among them.
            for (int ticks = 1; ticks < (1 << key.size()); ++ticks) {
                // The bits of the counter are the boxes: with three answers it runs from 1 to 7,
                // and 5, binary 101, ticks the first and the third. Zero, nothing ticked, is left
                // out.
                QList<bool> ticked;
                for (int i = 0; i < key.size(); ++i)
                    ticked << bool(ticks & (1 << i));
                // The equality works both ways: the exact key must score full marks and any other
                // set must not. The message prints the ticks in binary, with the first answer as
                // the rightmost digit.
                QVERIFY2(moodleFullMarks(question.single, question.fractions, ticked) == (ticked == key),
                         qPrintable(QStringLiteral("вопрос %1, отмечено %2").arg(q + 1).arg(ticks, 0, 2)));
            }
        }
    }
    QVERIFY(multiple > 0);
}

void MoodleMeaningTest::roundTrip_data()
{
    QTest::addColumn<int>("generated");  // 0: the demo bank
    QTest::newRow("demo bank") << 0;
    QTest::newRow("20,000 questions") << 20000;
}

void MoodleMeaningTest::roundTrip()
{
    QFETCH(int, generated);
    // Declared before the connections, so it is destroyed after them and the directory is not
    // removed while the demo copy is still attached.
    QTemporaryDir dir;
    // The generated bank goes into a test database, written without forced writes.
    std::unique_ptr<TestDatabase> generatedBank;
    std::unique_ptr<Connection> demoBank;
    if (generated) {
        generatedBank = std::make_unique<TestDatabase>(generated);
    } else {
        const QString database = demoDatabaseCopy(dir);
        QVERIFY(!database.isEmpty());
        demoBank = attach(database);
    }
    // Borrowed from whichever owner was filled above. Both owners live to the end of the test, so
    // the pointer stays valid.
    Connection *connection = generated ? &generatedBank->connection() : demoBank.get();
    const QString path = dir.filePath(QStringLiteral("bank.xml"));
    QCOMPARE(exportTheme(*connection, DefaultQuestionTable, DefaultThemeTitle, path).outcome, BankReport::Outcome::Done);
    // Imports into a second table of the same database, so that the original and the copy can be
    // read over one connection.
    const BankReport back = importBank(*connection, path, {true, QStringLiteral("BACK"), DefaultThemeTitle});
    // Questions that came from this bank have to return without a skip or a note; equal rows alone
    // would not show a needless warning.
    QVERIFY2(back.skipped.isEmpty() && back.notes.isEmpty(), qPrintable(back.lines().join(u'\n')));
    const QList<QVariantList> before = questionRows(*connection, DefaultQuestionTable);
    const QList<QVariantList> after = questionRows(*connection, QStringLiteral("BACK"));
    // Two empty tables would compare equal, so the source must have rows.
    QVERIFY(!before.isEmpty());
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(after.at(i), before.at(i));
}

// The child of killedImportLeavesNothing: imports into a new theme and is killed halfway.
int importAndDie(const QString &database, const QString &file)
{
    auto connection = attach(database);
    int calls = 0;
    importBank(*connection, file, {true, QStringLiteral("KILLED"), QStringLiteral("Убитый импорт")},
               [&calls](qint64, qint64) {
                   // SIGKILL cannot be caught: no destructor runs and nothing is rolled back by
                   // the program itself, which is the state the parent test examines.
                   if (++calls == 3)
                       ::kill(::getpid(), SIGKILL);
                   return true;
               });
    // Reached only when the import made fewer than three progress calls. The child then exits
    // normally, and the parent's check for a crash fails.
    return 0;
}

void MoodleMeaningTest::killedImportLeavesNothing()
{
    TestDatabase db(6);
    const QString file = db.directory() + QStringLiteral("/bank.xml");
    QCOMPARE(exportTheme(db.connection(), DefaultQuestionTable, DefaultThemeTitle, file).stored, 6);
    // The child attaches to the same database file, so this process lets go of it first and
    // reopens it once the child is gone.
    db.connection().close();
    QProcess child;
    // Starts this same test program again. Its main function recognises the first argument and
    // runs the import instead of the tests.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import-and-die"), db.path(), file});
    QVERIFY(child.waitForFinished(60000));
    // Proves that the child really was killed; otherwise the checks below would be looking at a
    // finished import.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    db.connection().open();
    // The statement is kept for a second reading after the repeated import, when the count must
    // have gone from 0 to 1.
    Statement listed(db.connection(), QStringLiteral("select count(*) from TARVO_T where FAIL = 'KILLED'"));
    QCOMPARE(listed.scalar().toInt(), 0);
    // What the killed process had committed is its empty table at most, which no theme lists.
    if (tableKind(db.connection(), QStringLiteral("KILLED")) != TableKind::Missing)
        QCOMPARE(countRows(db.connection(), QStringLiteral("KILLED")).value, 0);
    // The same table name again: an empty table left by the killed import must not stand in the
    // way of a new one.
    const BankReport again = importBank(db.connection(), file, {true, QStringLiteral("KILLED"), QStringLiteral("Убитый импорт")});
    QCOMPARE(again.outcome, BankReport::Outcome::Done);
    QCOMPARE(again.stored, 6);
    QCOMPARE(listed.scalar().toInt(), 1);
}

void MoodleMeaningTest::toolNamesAMissingFile()
{
    // Refused before the database or the password is asked for.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("нет.xml"));
    QProcess tool;
    tool.start(binaryDirectory() + QStringLiteral("/merovalix-bank"), {QStringLiteral("import"), missing, QStringLiteral("--theme"), QStringLiteral("NEW")});
    // With its input closed, the tool meets the end of input instead of waiting should it ask for
    // a password.
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    // The whole output is compared, so any prompt or extra line printed there before the refusal
    // would fail the test.
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()),
             QStringLiteral("Файл «%1» не найден.\nНичего не сохранено.\n").arg(missing));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Must come before qExec, which would reject the unknown option. The exact argument count
    // leaves ordinary Qt Test arguments to the test run.
    if (argc == 4 && QByteArray(argv[1]) == "--import-and-die")
        return importAndDie(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    MoodleMeaningTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_moodle_meaning.moc"
