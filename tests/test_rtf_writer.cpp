// Writing RTF: a document or the protocol's lines written and read back keep what a reader sees;
// the bytes are ASCII with Windows-1251 escapes; unrtf reads what the writer wrote.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"
#include "support/TextDocumentLook.h"
#include "support/UnrtfText.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// Each case builds its own documents, so no state passes between them. Two readers check the
// writer: the program's own reader, which can be asked about fonts and colours as well as text,
// and unrtf, which is compared on text alone. A mistake that the writer and the program's reader
// share can cancel out in a round trip, but still shows up in unrtf's text.
class TestRtfWriter : public QObject
{
    Q_OBJECT
private slots:
    void documentRoundTrip_data();
    void documentRoundTrip();
    void writesAsciiWithWindows1251Escapes();
    void linesRoundTrip();
    void unrtfReadsLines_data();
    void unrtfReadsLines();
    void unrtfReadsDocument();
};

// Each row fills at most one of the two columns. The test takes html when it isn't empty and plain
// otherwise, so the last row, with both empty, ends in setPlainText with an empty string.
void TestRtfWriter::documentRoundTrip_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");

    QTest::newRow("fonts, sizes, styles, colours")
        << R"(<p style="font-family:'Times New Roman'; font-size:26pt; color:#008080"><b><i>Перед работой</i></b> проверьте</p>
              <p style="font-family:'Liberation Sans'; font-size:10pt"><u>схему</u>, <s>зачёркнуто</s> и <span style="color:#ff0000">красное</span></p>)"
        << QString();
    QTest::newRow("alignment and line breaks")
        << R"(<p align="center">Первая строка<br/>вторая</p><p align="right">справа</p><p align="justify">по ширине</p>)"
        << QString();
    // ≥, α, Ω and the emoji have no Windows-1251 byte, while · and ° do, so both ways of writing a
    // character meet in one line. The emoji also takes two UTF-16 units in a QString.
    QTest::newRow("outside Windows-1251") << R"(<p>U ≥ 0,9·Uн; α = 30°; 😀; Ω</p>)" << QString();
    // Given as plain text because HTML would collapse the runs of blanks. The four newlines make
    // five paragraphs, and the second, fourth and fifth are empty.
    QTest::newRow("blanks, tabs, empty paragraphs")
        << QString() << QString("   три пробела  впереди\n\n\tтаб и  два пробела  \n\n");
    QTest::newRow("RTF's own characters") << QString() << QString("{скобки} и \\обратная\\ черта; точка с запятой");
    QTest::newRow("empty document") << QString() << QString();
}

void TestRtfWriter::documentRoundTrip()
{
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QTextDocument original;
    if (html.isEmpty())
        original.setPlainText(plain);
    else
        original.setHtml(html);

    QTextDocument copy;
    QVERIFY(readRtf(rtfFromDocument(original), copy));
    // Text comes first: QCOMPARE leaves the test at the first mismatch, so lost characters are
    // reported as such and not as a difference in look.
    QCOMPARE(textOf(copy), textOf(original));
    QCOMPARE(lookOf(copy), lookOf(original));
}

void TestRtfWriter::writesAsciiWithWindows1251Escapes()
{
    QTextDocument document;
    document.setPlainText("Щит ≥");
    const QByteArray rtf = rtfFromDocument(document);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    // char may be signed, and then a byte such as 0xD9 is negative and would pass a plain "<
    // 0x80"; hence the cast to uchar in the check.
    for (char c : rtf)
        QVERIFY2(uchar(c) < 0x80, rtf.constData());
    // Щ, и, т as \u with their Windows-1251 bytes; ≥ has none and falls back to "?".
    QVERIFY2(rtf.contains("\\u1065\\'d9\\u1080\\'e8\\u1090\\'f2 \\u8805?"), rtf.constData());
}

void TestRtfWriter::linesRoundTrip()
{
    // Five entries give four newlines in the joined text, so a dropped empty first line or lost
    // blanks at the end of the last one fail the comparison.
    const QStringList lines = {"", "   Фамилие:    Иванов", "", "{x} \\y", "конец  "};
    QTextDocument document;
    QVERIFY(readRtf(rtfFromLines(lines, "Courier New", 10), document));
    QCOMPARE(document.toPlainText(), lines.join('\n'));
    // An empty paragraph has no fragments, so the font is checked only where there is text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // value(0) yields an empty string when no family is set, which fails the comparison
            // instead of reading past the end of the list.
            QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList().value(0), QString("Courier New"));
            QCOMPARE(it.fragment().charFormat().fontPointSize(), 10.0);
        }
    }
}

void TestRtfWriter::unrtfReadsLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("protocol-like")
        << QStringList{"", "", "", "", "",
                       "                                               П Р О Т О К О Л",
                       "",
                       "                                 ТЕСТИРОВАНИЯ ЗНАНИЙ ПО ТЕМЕ:",
                       "",
                       "                Релейная защита",
                       "       " + QString(61, '_'),
                       "            Фамилие:                       Иванов",
                       "            Отчество:                      ",
                       "            Время тестирования (Мин.):         7:5",
                       "                Председатель комиссии:"};
    QTest::newRow("RTF's own characters") << QStringList{"{скобки}", "\\черта\\", "a;b"};
    QTest::newRow("single line") << QStringList{"ё Ё № «»"};
}

void TestRtfWriter::unrtfReadsLines()
{
    QFETCH(QStringList, lines);
    QCOMPARE(unrtfTextLines(rtfFromLines(lines, "Courier New", 10)), lines);
}

void TestRtfWriter::unrtfReadsDocument()
{
    QTextDocument document;
    document.setHtml(R"(<p><b>Жирный</b> и <i>курсив</i>,  <span style="font-size:20pt; color:#ff0000">крупно</span></p><p>вторая</p>)");
    // Expected lines come from the document, not from the HTML source, because setHtml has already
    // collapsed the two blanks after the comma into one.
    QCOMPARE(unrtfTextLines(rtfFromDocument(document)), document.toPlainText().split('\n'));
}

QTEST_MAIN(TestRtfWriter)
#include "test_rtf_writer.moc"
