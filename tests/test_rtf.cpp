/*
 * Feeds RTF to the reader and checks the text document that comes out. The input comes from
 * fixture files, from a RichEdit sample held as a constant and from short strings written in
 * place. Text is compared as a whole, while formats and pictures are looked up by the fragment
 * that carries them. The writer is tested by writing a document and reading the result back. The
 * last tests give cut, random and oversized input: the reader must still return, keep what it read
 * so far and, where a limit stopped it, say which.
 */
#include "rtf/RtfPicture.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "support/TestEnvironment.h"
#include "support/TextDocumentLook.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// qFatal() ends the whole run, because a missing fixture would make the rows built from it
// meaningless. QVERIFY is no choice here: it returns without a value.
QByteArray fixture(const QString &name)
{
    QFile file(sourceDirectory() + "/tests/fixtures/rtf/" + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(file.fileName()));
    return file.readAll();
}

// A tip as the Russian RichEdit of the old desktop writes it: Windows-1251 bytes, \fcharset204 fonts.
const QByteArray richEditTip = R"({\rtf1\ansi\ansicpg1251\deff0\deflang1049{\fonttbl{\f0\fnil\fcharset204 Times New Roman;}{\f1\fswiss\fcharset204{\*\fname Arial;}Arial CYR;}}
{\colortbl ;\red0\green128\blue128;\red255\green0\blue0;}
{\*\generator Msftedit 5.41.21.2510;}\viewkind4\uc1\pard\cf1\b\i\f0\fs52\'cf\'e5\'f0\'e5\'e4 \'f0\'e0\'e1\'ee\'f2\'ee\'e9\cf2\b0\i0\fs28  \'ef\'f0\'ee\'e2\'e5\'f0\'fc\'f2\'e5\par
\cf0\ul\f1\fs20\'f1\'f5\'e5\'ec\'f3\ulnone .\par
}
)";

// The fragment of the document whose text contains the given text.
QTextFragment fragmentWith(const QTextDocument &document, const QString &text)
{
    // A fragment holds characters of one format, so the text looked for must lie within one run.
    // The first hit in document order wins; with none the caller gets an invalid fragment.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment();
    return {};
}

QByteArray encoded(QImage image, const char *format)
{
    // A new QImage has undefined pixels, so it is filled first. One plain colour also comes
    // through JPEG compression nearly unchanged, which lets a test check it.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Numbers in messages are grouped with no-break blanks.
QString withPlainBlanks(QString text)
{
    for (QChar &c : text)
        if (c.isSpace())
            c = u' ';
    return text;
}

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void readsText_data();
    void readsText();
    void readsFormats_data();
    void readsFormats();
    void readsAlignment_data();
    void readsAlignment();
    void readsPictures_data();
    void readsPictures();
    void pictureRoundTrip();
    void largePictureShownReduced();
    void refusesWhatIsNotRtf_data();
    void refusesWhatIsNotRtf();
    void showsOtherBytesAsPlainText_data();
    void showsOtherBytesAsPlainText();
    void loadingIsNoEdit_data();
    void loadingIsNoEdit();
    void survivesMalformedInput();
    void boundsHostileInput_data();
    void boundsHostileInput();
    void boundsHugePictures();
};

// In the expected texts a newline separates paragraphs, U+2028 is a line break inside one, U+FFFC
// stands for a picture and a tab separates table cells.
void TestRtf::readsText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("LibreOffice, formatted tip") << fixture("tip_formats.rtf")
        << QString("Перед проверкой отключите цепи отключения выключателя.\nНе торопитесь!\n"
                   "Мелкий шрифт и обычный.\nПервая строка\u2028вторая строка");
    QTest::newRow("LibreOffice, plain tip") << fixture("tip_plain.rtf")
        << QString("Совет без оформления.\nВторая строка — с тире и «кавычками».");
    QTest::newRow("LibreOffice, picture and table") << fixture("tip_picture_table.rtf")
        << QString("Схема: \uFFFC конец.\nТок\t5 А\nНапряжение\t100 В\nПосле таблицы.");
    QTest::newRow("RichEdit, Windows-1251 escapes") << richEditTip << QString("Перед работой проверьте\nсхему.");
    QTest::newRow("no code page means Windows-1251")
        << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2})") << QString("Привет");
    // The document says 1252, but the current font decides: e9 is é under \f0 with character set
    // 0, while e4 e0 are "да" under \f1 with 204.
    QTest::newRow("font character set beats the document's")
        << QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial;}}\f0 caf\'e9 \f1\'e4\'e0})")
        << QString("café да");
    QTest::newRow("\\u skips one fallback by default")
        << QByteArray(R"({\rtf1 \u1044?\u1072\'e0})") << QString("Да");
    QTest::newRow("\\uc0 has no fallback") << QByteArray(R"({\rtf1\uc0\u1044\u1072 !})") << QString("Да!");
    QTest::newRow("\\uc2 skips two") << QByteArray(R"({\rtf1\uc2\u8364\'80\'80x})") << QString("€x");
    QTest::newRow("surrogate pair from negative \\u")
        << QByteArray(R"({\rtf1 \u-10179?\u-8704?})") << QString::fromUcs4(U"\U0001F600");
    // The closing brace ends the wait for a substitute, so the question mark outside the group is
    // shown.
    QTest::newRow("skipping stops at the group's end") << QByteArray(R"({\rtf1{\u1044}?})") << QString("Д?");
    QTest::newRow("ignorable destination")
        << QByteArray(R"({\rtf1{\*\unknownthing junk {nested junk}}text})") << QString("text");
    QTest::newRow("tables and info are no text")
        << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}Body})")
        << QString("Body");
    // After \bin4 and its blank come four bytes of data, so the braces among them neither open nor
    // close a group.
    QTest::newRow("pictures, hex and binary")
        << QByteArray(R"({\rtf1 a{\pict\wmetafile8 89504e47}b{\pict\bin4 {{}}}c})") << QString("abc");
    QTest::newRow("embedded object shows its result")
        << QByteArray(R"({\rtf1 a{\object\objemb{\*\objclass Paint.Picture}{\objname x}{\*\objdata 0105}{\result b}}c})")
        << QString("abc");
    QTest::newRow("special characters")
        << QByteArray(R"({\rtf1 a\line b\tab c\~d\emdash e\endash f\lquote g\rdblquote})")
        << QString("a\u2028b\tc\u00a0d—e–f‘g”");
    QTest::newRow("escaped braces and backslash") << QByteArray(R"({\rtf1 \{x\}\\y})") << QString("{x}\\y");
    // \par ends a paragraph. The last one opens no further paragraph, but a second \par in a row
    // does leave an empty one, as the rows below show.
    QTest::newRow("closing \\par adds no empty line") << QByteArray(R"({\rtf1 a\par b\par})") << QString("a\nb");
    QTest::newRow("empty paragraph between") << QByteArray(R"({\rtf1 a\par\par b})") << QString("a\n\nb");
    QTest::newRow("empty paragraph at the end") << QByteArray(R"({\rtf1 a\par\par})") << QString("a\n");
    QTest::newRow("line ends are no text, escaped line end is \\par")
        << QByteArray("{\\rtf1 a\r\nb\\\nc}") << QString("ab\nc");
    QTest::newRow("font table without entry groups")
        << QByteArray(R"({\rtf1{\fonttbl\f0\fswiss Helvetica;\f1\fcharset204 Arial;}\f1\'c0})") << QString("А");
    QTest::newRow("field shows its result")
        << QByteArray(R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} {\field{\fldinst PAGE}{\fldrslt 1}}})")
        << QString("link 1");
    QTest::newRow("hidden text") << QByteArray(R"({\rtf1 a{\v hidden}b})") << QString("ab");
    QTest::newRow("ANSI alternative of \\upr")
        << QByteArray(R"({\rtf1{\upr{ansi}{\*\ud{unicode}}}})") << QString("ansi");
    QTest::newRow("blanks and a byte order mark before the group")
        << QByteArray("\xEF\xBB\xBF\r\n  {\\rtf1 x}") << QString("x");
    QTest::newRow("truncated inside an escape")
        << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'d2\'e5\'ea\'f1\'f2\')") << QString("Текст");
    QTest::newRow("text after the document's end") << QByteArray(R"({\rtf1 a}}b})") << QString("a");
    QTest::newRow("unclosed groups") << QByteArray(R"({\rtf1 {\b a)") << QString("a");
    // The last \cell of a row adds no tab; \row starts the new line.
    QTest::newRow("table cells read as tabs")
        << QByteArray(R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row\pard c\par})") << QString("a\tb\nc");
    // One blank after \f0 ends the control word and is no text: of the three before the a, two
    // remain.
    QTest::newRow("runs of blanks") << QByteArray(R"({\rtf1\f0   a   b\'20\'20})") << QString("  a   b  ");
}

void TestRtf::readsText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    QVERIFY(readRtf(rtf, document));
    QCOMPARE(textOf(document), text);
}

// The points are half the \fs number: \fs52 is 26. The strings written here without \fs expect 12,
// the size RTF takes by default.
void TestRtf::readsFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("color");

    const QByteArray lo = fixture("tip_formats.rtf");
    // An invalid colour stands for automatic: readsFormats() then expects no foreground in the
    // format at all, rather than black.
    const QColor automatic;
    QTest::newRow("LibreOffice plain run") << lo << "Перед проверкой" << "Liberation Serif" << 14.0 << false << false << false << automatic;
    QTest::newRow("LibreOffice bold run") << lo << "отключите" << "Liberation Serif" << 14.0 << true << false << false << automatic;
    QTest::newRow("LibreOffice italic run") << lo << "отключения" << "Liberation Serif" << 14.0 << false << true << false << automatic;
    QTest::newRow("LibreOffice large red") << lo << "Не торопитесь!" << "Liberation Sans" << 20.0 << true << true << false << QColor(255, 0, 0);
    QTest::newRow("LibreOffice small underlined teal") << lo << "Мелкий шрифт" << "Liberation Serif" << 10.0 << false << false << true << QColor(0, 128, 128);
    QTest::newRow("LibreOffice underline ends") << lo << " и обычный." << "Liberation Serif" << 10.0 << false << false << false << QColor(0, 128, 128);
    QTest::newRow("LibreOffice default size") << fixture("tip_plain.rtf") << "Совет" << "Liberation Mono" << 10.0 << false << false << false << automatic;

    QTest::newRow("RichEdit bold italic teal") << richEditTip << "Перед работой" << "Times New Roman" << 26.0 << true << true << false << QColor(0, 128, 128);
    QTest::newRow("RichEdit switched off, red") << richEditTip << "проверьте" << "Times New Roman" << 14.0 << false << false << false << QColor(255, 0, 0);
    // The font entry holds a group with \fname and Arial inside it; the name used is the Arial CYR
    // that follows the group.
    QTest::newRow("RichEdit alternate font name skipped") << richEditTip << "схему" << "Arial CYR" << 10.0 << false << false << true << automatic;
    QTest::newRow("\\ulnone") << richEditTip << "." << "Arial CYR" << 10.0 << false << false << false << automatic;

    // The beginning shared by the rows below leaves its group open. Each row adds its own text and
    // the closing brace.
    const QByteArray fonts = R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;}\deff0)";
    QTest::newRow("\\plain resets to the default font")
        << fonts + R"(\f1\fs40\b\i\ul\cf1 x\plain y})" << "y" << "Arial" << 12.0 << false << false << false << automatic;
    // Italic and \f1 end with the inner group, while the bold set outside it goes on for c.
    QTest::newRow("group end restores")
        << fonts + R"(\b a{\i\f1 b}c})" << "c" << "Arial" << 12.0 << true << false << false << automatic;
    QTest::newRow("\\b0 ends bold only") << fonts + R"(\b\i a\b0 b})" << "b" << "Arial" << 12.0 << false << true << false << automatic;
    QTest::newRow("\\cf0 is the automatic colour") << fonts + R"(\cf1 a\cf0 b})" << "b" << "Arial" << 12.0 << false << false << false << automatic;
    // Numbers missing from the tables leave the family empty and the colour automatic; the text is
    // kept.
    QTest::newRow("unknown colour and font") << fonts + R"(\cf9\f7 c})" << "c" << "" << 12.0 << false << false << false << automatic;
    // The number fits no 32-bit integer. The size has to stop at 1638 points, not wrap round.
    QTest::newRow("absurd size is bounded") << fonts + R"(\fs99999999999999999 z})" << "z" << "Arial" << 1638.0 << false << false << false << automatic;
}

void TestRtf::readsFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QColor, color);

    QTextDocument document;
    QVERIFY(readRtf(rtf, document));
    const QTextFragment fragment = fragmentWith(document, text);
    QVERIFY2(fragment.isValid(), qPrintable(document.toPlainText()));
    const QTextCharFormat format = fragment.charFormat();
    QCOMPARE(format.fontFamilies().toStringList().value(0), family);
    QCOMPARE(format.fontPointSize(), points);
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), color.isValid());
    if (color.isValid())
        QCOMPARE(format.foreground().color(), color);
}

void TestRtf::readsAlignment_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("alignment");

    QTest::newRow("LibreOffice centred") << fixture("tip_formats.rtf") << 3 << int(Qt::AlignHCenter);
    QTest::newRow("LibreOffice left") << fixture("tip_formats.rtf") << 0 << int(Qt::AlignLeft);
    QTest::newRow("\\pard resets") << QByteArray(R"({\rtf1\qr a\par\pard b\par})") << 1 << int(Qt::AlignLeft);
    // \qj comes after the text but before \par, and holds for the whole paragraph: what counts is
    // the alignment in force when the paragraph ends.
    QTest::newRow("set at the paragraph's end") << QByteArray(R"({\rtf1 a\qj\par})") << 0 << int(Qt::AlignJustify);
    QTest::newRow("last paragraph without \\par") << QByteArray(R"({\rtf1 a\par\qr b})") << 1 << int(Qt::AlignRight);
}

void TestRtf::readsAlignment()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, block);
    QFETCH(int, alignment);
    QTextDocument document;
    QVERIFY(readRtf(rtf, document));
    QVERIFY(document.findBlockByNumber(block).isValid());
    QCOMPARE(int(document.findBlockByNumber(block).blockFormat().alignment() & Qt::AlignHorizontal_Mask), alignment);
}

void TestRtf::readsPictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("shown");
    QTest::addColumn<QColor>("topLeft");

    QTest::newRow("LibreOffice PNG beside a metafile")
        << fixture("tip_picture_table.rtf") << QSize(4, 4) << QSizeF(16, 16) << QColor(255, 0, 0);

    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::blue);
    image.setPixelColor(1, 0, Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Goal sizes are in twips, 1440 to the inch or 15 to a pixel at 96 dpi. 300 twips are 20
    // pixels, doubled to 40 by \picscalex200; 150 twips are 10. The byte count after \bin has to
    // be exact, since the PNG may hold braces.
    QTest::newRow("binary PNG, scaled")
        << "{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal150\\picscalex200\\bin" + QByteArray::number(png.size()) + " " + png + "}b}"
        << QSize(2, 1) << QSizeF(40, 10) << QColor(Qt::blue);
}

void TestRtf::readsPictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, shown);
    QFETCH(QColor, topLeft);

    QTextDocument document;
    QVERIFY(readRtf(rtf, document));
    // A picture takes one character, U+FFFC, in the text; its format gives the shown size and the
    // name under which the document keeps the image.
    const QTextFragment fragment = fragmentWith(document, QString(QChar::ObjectReplacementCharacter));
    QVERIFY(fragment.isValid());
    QVERIFY(fragment.charFormat().isImageFormat());
    const QTextImageFormat format = fragment.charFormat().toImageFormat();
    QCOMPARE(QSizeF(format.width(), format.height()), shown);
    const QImage image = document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QCOMPARE(image.size(), pixels);
    QCOMPARE(image.pixelColor(0, 0), topLeft);
}

// A tip with a picture, edited and posted, keeps its picture.
void TestRtf::pictureRoundTrip()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Two marked pixels in opposite corners would show a flipped image, and the half-transparent
    // one a lost alpha channel.
    image.setPixelColor(0, 0, QColor(10, 20, 30));
    image.setPixelColor(2, 1, QColor(200, 100, 50, 128));
    QTextDocument original;
    original.addResource(QTextDocument::ImageResource, QUrl("picture"), image);
    QTextCursor cursor(&original);
    cursor.insertText("до ");
    QTextImageFormat format;
    format.setName("picture");
    // Only the width is given. The picture is 3 by 2 pixels, so a width of 30 means a height of
    // 20.
    format.setWidth(30);
    cursor.insertImage(format);
    cursor.insertText(" после");

    QTextDocument copy;
    QVERIFY(readRtf(rtfFromDocument(original), copy));
    QCOMPARE(textOf(copy), textOf(original));
    const QTextImageFormat read = fragmentWith(copy, QString(QChar::ObjectReplacementCharacter)).charFormat().toImageFormat();
    QCOMPARE(QSizeF(read.width(), read.height()), QSizeF(30, 20));
    const QImage readImage = copy.resource(QTextDocument::ImageResource, QUrl(read.name())).value<QImage>();
    // Images of different formats compare unequal, so the one read is converted first.
    QCOMPARE(readImage.convertToFormat(QImage::Format_ARGB32), image);
}

// A photo far larger than it is shown is held at its shown size; posting writes the original.
void TestRtf::largePictureShownReduced()
{
    const QByteArray jpeg = encoded(QImage(800, 600, QImage::Format_RGB32), "JPEG");
    QTextDocument document;
    // The goals of 1200 by 900 twips make 80 by 60 pixels, a tenth of the photo's own size in each
    // direction.
    QVERIFY(readRtf("{\\rtf1 a{\\pict\\jpegblip\\picw800\\pich600\\picwgoal1200\\pichgoal900 " + jpeg.toHex() + "}b}", document));
    const QTextImageFormat format = fragmentWith(document, QString(QChar::ObjectReplacementCharacter)).charFormat().toImageFormat();
    QCOMPARE(QSizeF(format.width(), format.height()), QSizeF(80, 60));
    const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QCOMPARE(shown.size(), QSize(80, 60));
    QVERIFY(shown.pixelColor(40, 30).red() > 240);

    const QByteArray written = rtfFromDocument(document);
    QVERIFY(written.contains("\\jpegblip\\picw800\\pich600\\picwgoal1200\\pichgoal900"));
    QTextDocument again;
    QVERIFY(readRtf(written, again));
    const QTextImageFormat reread = fragmentWith(again, QString(QChar::ObjectReplacementCharacter)).charFormat().toImageFormat();
    // The fragment carries the picture's own bytes beside the reduced image. Byte for byte
    // equality shows that writing copies them and does not compress the photo again.
    QCOMPARE(reread.property(rtfPictureBytesProperty).toByteArray(), jpeg);
}

// RTF has to start the data: a group further inside, as in the HTML and binary rows, does not
// count.
void TestRtf::refusesWhatIsNotRtf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain Russian text") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
    QTest::newRow("HTML") << QByteArray("<html><body>{\\rtf1 x}</body></html>");
    QTest::newRow("cut header") << QByteArray("{\\rt");
    QTest::newRow("group without rtf") << QByteArray("{\\ansi x}");
    // The length is given because the data begins with a zero byte, which would end a plain C
    // string at once.
    QTest::newRow("binary") << QByteArray("\x00\x01{\\rtf1", 8);
}

void TestRtf::refusesWhatIsNotRtf()
{
    QFETCH(QByteArray, bytes);
    QTextDocument document;
    // A refusal must leave the document as it was, so it holds some text to lose.
    document.setPlainText("kept");
    QVERIFY(!readRtf(bytes, document));
    QCOMPARE(document.toPlainText(), QString("kept"));
}

void TestRtf::showsOtherBytesAsPlainText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // These bytes are not valid UTF-8, so they are read as Windows-1251; the next row is valid
    // UTF-8 and is read as that. RTF marks in text that does not begin as RTF are shown as they
    // stand.
    QTest::newRow("Windows-1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2, {\\b1}") << QString("Привет, {\\b1}");
    QTest::newRow("UTF-8") << QString("Привет\nмир").toUtf8() << QString("Привет\nмир");
    QTest::newRow("RTF") << richEditTip << QString("Перед работой проверьте\nсхему.");
}

void TestRtf::showsOtherBytesAsPlainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTextDocument document;
    readRtfOrPlainText(bytes, document);
    QCOMPARE(document.toPlainText(), text);
}

void TestRtf::loadingIsNoEdit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("RTF") << richEditTip;
    QTest::newRow("plain text") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
}

// A tip just shown must not count as changed, nor be undone back to the previous tip.
void TestRtf::loadingIsNoEdit()
{
    QFETCH(QByteArray, bytes);
    QTextDocument document;
    document.setPlainText("previous tip");
    // The insertion gives the document a change and an undo step, both of which loading has to
    // clear.
    QTextCursor(&document).insertText("typed ");
    QVERIFY(document.isModified());
    readRtfOrPlainText(bytes, document);
    QVERIFY(!document.isModified());
    QVERIFY(!document.isUndoAvailable());
    // Undo must work again for what is typed next.
    QVERIFY(document.isUndoRedoEnabled());
}

// These inputs have no expected text. What is checked is that the reader returns and still takes
// the data for RTF, so the header is kept whole in each of them.
void TestRtf::survivesMalformedInput()
{
    const QList<QByteArray> samples = {fixture("tip_formats.rtf"), fixture("tip_plain.rtf"), fixture("tip_picture_table.rtf"), richEditTip};
    QTextDocument document;
    // Cuts every sample at each length. It starts at 5, the length of {\rtf, because a shorter
    // beginning is refused.
    for (const QByteArray &sample : samples)
        for (qsizetype length = 5; length <= sample.size(); ++length)
            QVERIFY(readRtf(sample.left(length), document));

    // A fixed seed repeats the same inputs on each run, so a failure can be found again.
    QRandomGenerator random(20240501);
    const QByteArray alphabet = "{}\\'*;0123456789abcdefuABC -\r\n\x80\xff";
    for (int round = 0; round < 3000; ++round) {
        QByteArray mutated = samples.at(round % samples.size());
        // From 1 to 20 bytes change, and may hit the header, which is why it is written back
        // below.
        const int changes = 1 + random.bounded(20);
        for (int i = 0; i < changes; ++i)
            mutated[random.bounded(int(mutated.size()))] = alphabet.at(random.bounded(int(alphabet.size())));
        mutated.replace(0, 5, "{\\rtf");
        QVERIFY(readRtf(mutated, document));

        QByteArray noise = "{\\rtf1";
        for (int i = 0; i < 200; ++i)
            noise += random.bounded(4) == 0 ? char(random.bounded(256)) : alphabet.at(random.bounded(int(alphabet.size())));
        QVERIFY(readRtf(noise, document));
    }
}

void TestRtf::boundsHostileInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stoppedBecause");

    const QString whole;
    QTest::newRow("deep nesting stops at the cap")
        << "{\\rtf1 a{b" + QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + "c}" << "ab"
        << "группы вложены глубже 1000 уровней";
    // The outer group and 998 inner ones make 999 levels.
    QTest::newRow("nesting just under the cap") << "{\\rtf1" + QByteArray(998, '{') + "deep" + QByteArray(999, '}') << "deep" << whole;
    QTest::newRow("huge \\bin skips to the end") << QByteArray("{\\rtf1 a\\bin999999999999 x}") << "a" << whole;
    QTest::newRow("negative \\bin is empty") << QByteArray("{\\rtf1 a\\bin-5 x}") << "ax" << whole;
    // The three bytes }{} are skipped as data, so x still belongs to the document.
    QTest::newRow("\\bin inside text skips its bytes") << QByteArray("{\\rtf1 a\\bin3 }{}x}") << "ax" << whole;
    // The count claims 70 MiB, but about a thousand bytes are there. The picture takes them all,
    // the word after it included.
    QTest::newRow("huge \\bin in a picture takes what the file holds")
        << "{\\rtf1 before{\\pict\\pngblip\\bin" + QByteArray::number(70LL * 1024 * 1024) + " " + QByteArray(1000, 'x') + "}after}"
        << "before" << whole;
    QTest::newRow("truncated in a control word") << QByteArray("{\\rtf1 abc\\par de\\b") << "abc\nde" << whole;
    QTest::newRow("truncated in \\'") << QByteArray("{\\rtf1 abc\\'c") << "abcc" << whole;
    QTest::newRow("truncated in a picture") << QByteArray("{\\rtf1 abc{\\pict\\pngblip 89504e") << "abc" << whole;
    // The huge count drops the rest of the group; the negative one in the next row drops nothing.
    QTest::newRow("huge \\uc") << QByteArray("{\\rtf1\\uc999999999\\u1044 abc}") << "Д" << whole;
    QTest::newRow("negative \\uc") << QByteArray("{\\rtf1\\uc-3\\u1044 abc}") << "Дabc" << whole;
    // Numbers that fit no 16-bit unit become the replacement character.
    QTest::newRow("\\u beyond 16 bits") << QByteArray("{\\rtf1\\u99999999?x\\u-99999999?y}") << "\uFFFDx\uFFFDy" << whole;
    QTest::newRow("\\u without number") << QByteArray("{\\rtf1 a\\u b}") << "ab" << whole;
    QTest::newRow("absurdly long control word") << "{\\rtf1\\" + QByteArray(100000, 'a') + " x}" << "x" << whole;
    // 1500 repeats would make 3000 runs. Reading stops at 2000, that is after 1000 pairs of x and
    // y.
    QTest::newRow("many runs in one paragraph")
        << "{\\rtf1 " + QByteArray("\\b x\\b0 y").repeated(1500) + "z}" << QString("xy").repeated(1000) << "в абзаце больше 2000 участков разного формата";
    // The cap on runs holds per paragraph: 3000 paragraphs of two runs pass.
    QTest::newRow("many runs over paragraphs")
        << "{\\rtf1 " + QByteArray("\\b x\\b0 y\\par ").repeated(3000) + "}" << QStringList(3000, "xy").join('\n') << whole;
    // The paragraph end counts as a character: 3,000,000 and 1 and 999,999 make the 4,000,000 that
    // are kept.
    QTest::newRow("text over the cap")
        << "{\\rtf1 " + QByteArray(3'000'000, 'a') + "\\par " + QByteArray(1'500'000, 'b') + "}"
        << QString(3'000'000, 'a') + '\n' + QString(999'999, 'b') << "текст длиннее 4 000 000 знаков";
}

// Each hostile input is read within its cap: the document holds what came before it and the
// reason is given in Russian.
void TestRtf::boundsHostileInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, stoppedBecause);
    QTextDocument document;
    const RtfReadResult read = readRtf(rtf, document);
    QVERIFY(read.isRtf);
    QCOMPARE(withPlainBlanks(read.stoppedBecause), stoppedBecause);
    QCOMPARE(textOf(document), text);
}

void TestRtf::boundsHugePictures()
{
    // JPEGs whose headers claim 12000 by 12000 and 65535 by 65535 pixels: refused before anything is decoded.
    const QByteArray jpeg = encoded(QImage(8, 8, QImage::Format_RGB32), "JPEG");
    // ff c0 opens the frame header of a baseline JPEG. Two bytes of length and one of precision
    // follow, so height and width, two bytes each, begin at offset 5.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    QVERIFY(frame > 0);
    QTextDocument document;
    QByteArray huge = jpeg;
    // 2ee0 is 12000, and 12000 by 12000 is 144 million pixels, above the 100 million allowed.
    huge.replace(frame + 5, 4, QByteArray("\x2e\xe0\x2e\xe0", 4));
    RtfReadResult read = readRtf("{\\rtf1 a{\\pict\\jpegblip " + huge.toHex() + "}b}", document);
    QCOMPARE(withPlainBlanks(read.stoppedBecause), QString("картинки больше 100 млн точек"));
    QCOMPARE(textOf(document), QString("a"));
    huge.replace(frame + 5, 4, QByteArray("\xff\xff\xff\xff", 4));
    read = readRtf("{\\rtf1 a{\\pict\\jpegblip " + huge.toHex() + "}b}", document);
    QCOMPARE(read.stoppedBecause, QString("картинка повреждена или не читается"));
    QCOMPARE(textOf(document), QString("a"));

    RtfLimits limits;
    limits.maxPictureBytes = 1024 * 1024;
    // 3 MiB of hex digits are 1.5 MiB of data, above the limit of 1 MiB.
    read = readRtf("{\\rtf1 a{\\pict\\pngblip " + QByteArray(3 * 1024 * 1024, '0') + "}b}", document, limits);
    QCOMPARE(read.stoppedBecause, QString("данные картинок больше 1 МБ"));
    QCOMPARE(textOf(document), QString("a"));

    const QByteArray png = encoded(QImage(1, 1, QImage::Format_RGB32), "PNG");

    // The pixel limit counts over the whole document: two pictures of one pixel fit, the third
    // stops the reading after c.
    limits.maxPicturePixels = 2;
    const QByteArray twoPictures = "{\\rtf1 a{\\pict\\pngblip " + png.toHex() + "}b{\\pict\\pngblip " + png.toHex() + "}c{\\pict\\pngblip " + png.toHex() + "}d}";
    QVERIFY(readRtf(twoPictures, document, limits).stoppedBecause.startsWith("картинки больше"));
    QCOMPARE(textOf(document), QString("a\uFFFCb\uFFFCc"));
}

QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
