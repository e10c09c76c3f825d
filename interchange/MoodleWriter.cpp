/*
 * Writes a Moodle XML question file straight to a device, element by element. The constructor
 * opens the document and its quiz element, writeCategory and writeQuestion each add one complete
 * question element, and finish closes what the constructor opened. The methods share one XML
 * writer, so each must close just the elements it opened; writeText is the exception and leaves
 * its element open for the caller.
 */
#include "interchange/MoodleWriter.h"

#include "interchange/MoodleText.h"

namespace {

// The same name serves each question, as the file is embedded in the question's own text element.
// The image link and the file element must both use it, or the picture is not found.
const QString pictureName = QStringLiteral("picture.png");

// Control characters other than tab and line break may not appear in an XML document at all.
QString xmlSafe(QString text)
{
    // Carriage returns go as well, so "\r\n" ends up as one "<br>".
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return text;
}

} // namespace

MoodleWriter::MoodleWriter(QIODevice *device)
    : m_xml(device)
{
    // Output begins here, so the device must already be open for writing, and it must last as long
    // as the writer is used.
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
    m_xml.writeStartDocument();
    m_xml.writeStartElement(QStringLiteral("quiz"));
}

QString MoodleWriter::rightFraction(int rightCount)
{
    // Five decimals are cut to the shortest form: 3 right answers give "33.33333", 2 give
    // "50.00000" and then "50". The point stops the loop, so "100.00000" keeps the zeros of "100".
    // A count of 0 is taken as 1, which avoids dividing by zero.
    QString fraction = QString::number(100.0 / qMax(rightCount, 1), 'f', 5);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (fraction.endsWith(u'.'))
        fraction.chop(1);
    return fraction;
}

QString MoodleWriter::wrongFraction(int rightCount)
{
    // With several right answers a wrong choice takes away the full mark, so ticking everything
    // earns nothing. With a single choice a wrong answer simply earns 0.
    return rightCount > 1 ? QStringLiteral("-100") : QStringLiteral("0");
}

void MoodleWriter::writeText(const QString &element, const QString &html)
{
    // Only the inner text element is closed; the caller may add children, such as the picture
    // file, and must then end the outer element itself.
    m_xml.writeStartElement(element);
    m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    m_xml.writeStartElement(QStringLiteral("text"));
    if (!html.isEmpty())
        m_xml.writeCDATA(html);
    m_xml.writeEndElement();
}

void MoodleWriter::writeEmptyFeedback(const QString &element)
{
    writeText(element, QString());
    m_xml.writeEndElement();
}

void MoodleWriter::writeCategory(const QString &title)
{
    m_xml.writeComment(QStringLiteral(" category "));
    m_xml.writeStartElement(QStringLiteral("question"));
    m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
    m_xml.writeStartElement(QStringLiteral("category"));
    // A slash separates the parts of a category path, so one inside the title is doubled: "A/B"
    // becomes "$course$/top/A//B". Moodle puts the questions that follow into this category, so it
    // has to be written before them.
    m_xml.writeTextElement(QStringLiteral("text"),
                           QStringLiteral("$course$/top/") + xmlSafe(title).replace(u'/', QStringLiteral("//")));
    m_xml.writeEndElement();
    m_xml.writeStartElement(QStringLiteral("info"));
    m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("moodle_auto_format"));
    m_xml.writeTextElement(QStringLiteral("text"), QString());
    m_xml.writeEndElement();
    m_xml.writeEndElement();
}

void MoodleWriter::writeQuestion(const OutgoingQuestion &question)
{
    // This count decides both the single-choice flag, true for exactly one right answer, and the
    // fractions of the answers.
    const int rightCount = int(question.right.count(true));
    m_xml.writeStartElement(QStringLiteral("question"));
    m_xml.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));

    m_xml.writeStartElement(QStringLiteral("name"));
    m_xml.writeTextElement(QStringLiteral("text"), xmlSafe(question.name));
    m_xml.writeEndElement();

    // Either part may be missing: a question without text but with a picture gets just the image
    // paragraph.
    QString html;
    if (!question.text.isEmpty())
        html = QStringLiteral("<p>") + htmlOfPlainText(xmlSafe(question.text)) + QStringLiteral("</p>");
    if (!question.pngPicture.isEmpty())
        html += QStringLiteral("<p><img src=\"@@PLUGINFILE@@/%1\" alt=\"\"></p>").arg(pictureName);
    writeText(QStringLiteral("questiontext"), html);
    if (!question.pngPicture.isEmpty()) {
        m_xml.writeStartElement(QStringLiteral("file"));
        m_xml.writeAttribute(QStringLiteral("name"), pictureName);
        m_xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
        m_xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
        // Base64 needs no escaping: its bytes go to the file as they are, not through UTF-16 and the
        // writer's escaping, which cost more than the rest of the export.
        m_xml.writeCharacters(QString());  // closes the start tag
        m_xml.device()->write(question.pngPicture.toBase64());
        m_xml.writeEndElement();
    }
    // Ends the questiontext element that writeText left open; the picture file had to go inside
    // it.
    m_xml.writeEndElement();

    writeEmptyFeedback(QStringLiteral("generalfeedback"));
    m_xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1.0000000"));
    m_xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
    m_xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
    m_xml.writeTextElement(QStringLiteral("idnumber"), QString());
    m_xml.writeTextElement(QStringLiteral("single"), rightCount == 1 ? QStringLiteral("true") : QStringLiteral("false"));
    m_xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("0"));
    m_xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));
    m_xml.writeTextElement(QStringLiteral("showstandardinstruction"), QStringLiteral("0"));
    writeEmptyFeedback(QStringLiteral("correctfeedback"));
    writeEmptyFeedback(QStringLiteral("partiallycorrectfeedback"));
    writeEmptyFeedback(QStringLiteral("incorrectfeedback"));
    m_xml.writeEmptyElement(QStringLiteral("shownumcorrect"));

    const QString right = rightFraction(rightCount);
    const QString wrong = wrongFraction(rightCount);
    for (int i = 0; i < question.answers.size(); ++i) {
        m_xml.writeStartElement(QStringLiteral("answer"));
        // An answer with no entry in the list of right ones counts as wrong.
        m_xml.writeAttribute(QStringLiteral("fraction"), question.right.value(i) ? right : wrong);
        m_xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        m_xml.writeStartElement(QStringLiteral("text"));
        // htmlOfPlainText escapes ">", so an answer containing "]]>" cannot end the CDATA section
        // early.
        m_xml.writeCDATA(QStringLiteral("<p>") + htmlOfPlainText(xmlSafe(question.answers.at(i))) + QStringLiteral("</p>"));
        m_xml.writeEndElement();
        writeEmptyFeedback(QStringLiteral("feedback"));
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

void MoodleWriter::finish()
{
    // Must come last: it ends the quiz element, without which the file is not well-formed XML.
    m_xml.writeEndElement();
    m_xml.writeEndDocument();
}
