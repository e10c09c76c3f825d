/*
 * Reads a Moodle XML file question by question and turns each into a BankQuestion or a reason for
 * leaving it out. The caller repeats readNext until it answers false, then asks fault() to tell
 * the end of the file from a failure. Bytes come through the bounded device, readQuestion gathers
 * the raw parts of one question, and takeQuestion judges and converts them. The category path read
 * last is kept between calls, so right after a question it is the category the question stands
 * under. A fault rejects the file; a skipped question does not stop the reading.
 */
#include "interchange/MoodleReader.h"

#include "interchange/BankReport.h"
#include "interchange/MoodleAnswers.h"
#include "interchange/MoodlePictures.h"
#include "interchange/MoodleText.h"
#include "interchange/Windows1251Substitutes.h"

#include <QFile>

namespace {

QString answerText(const QString &type, const QString &text)
{
    // Moodle keeps the two answers of a true/false question as the words "true" and "false".
    if (type == u"truefalse") {
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return QStringLiteral("Верно");
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return QStringLiteral("Неверно");
    }
    return text;
}

bool oversized(const QString &text)
{
    return text.contains(QChar(BoundedXmlDevice::oversizeMark));
}

bool showsPicture(const QString &html)
{
    return html.contains(QStringLiteral("<img"), Qt::CaseInsensitive);
}

} // namespace

MoodleReader::MoodleReader(QIODevice *device)
    : m_device(device)
{
    m_xml.setDevice(&m_device);
}

void MoodleReader::setFault(const QString &what)
{
    m_fault = QStringLiteral("Файл не принят: строка %1, столбец %2: %3.")
                  .arg(m_xml.lineNumber()).arg(m_xml.columnNumber()).arg(what);
}

void MoodleReader::setFaultFromXml()
{
    // When the device stops early, the XML reader sees no more than a document cut short. The
    // device knows the real cause and its position, so its message comes first.
    if (!m_device.fault().isEmpty()) {
        m_fault = m_device.fault();
        return;
    }
    switch (m_xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        setFault(QStringLiteral("файл обрывается, документ XML не закончен"));
        break;
    case QXmlStreamReader::NotWellFormedError:
        setFault(QStringLiteral("это не правильный документ XML (%1)").arg(m_xml.errorString()));
        break;
    default:
        setFault(m_xml.errorString());
        break;
    }
}

// Reads up to the first element, which has to be quiz, and notes in m_inQuiz that it was entered,
// so that later calls of readNext go straight on to the questions.
bool MoodleReader::enterQuiz()
{
    bool sawContent = false;
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (m_xml.name() != u"quiz") {
                setFault(QStringLiteral("это не файл вопросов Moodle XML: первый элемент «%1», а не «quiz»")
                             .arg(m_xml.name().toString()));
                return false;
            }
            m_inQuiz = true;
            return true;
        }
        if (token != QXmlStreamReader::StartDocument && token != QXmlStreamReader::Invalid
            && !(token == QXmlStreamReader::Characters && m_xml.isWhitespace()))
            sawContent = true;
    }
    // An empty file ends as prematurely as a truncated one; what sets it apart is that nothing was
    // seen and no character was read.
    if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !sawContent
        && m_device.atEnd() && m_xml.characterOffset() <= 0) {
        m_fault = QStringLiteral("Файл не принят: он пуст, в нём нет ни одного вопроса.");
        return false;
    }
    setFaultFromXml();
    return false;
}

// Answers true with one question, taken or skipped as entry.skipReason tells, and false at the end
// or on a fault, after which each call answers false at once. A category changes m_categoryPath
// and is not counted: category, question, category, question give positions 1 and 2.
bool MoodleReader::readNext(MoodleEntry &entry)
{
    if (m_finished || failed())
        return false;
    if (!m_inQuiz && !enterQuiz())
        return false;
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (m_xml.name() != u"question") {
                m_xml.skipCurrentElement();
                continue;
            }
            const QString type = m_xml.attributes().value(QLatin1String("type")).toString();
            if (type == u"category") {
                readCategory();
                continue;
            }
            if (m_categoriesOnly) {
                m_xml.skipCurrentElement();
                continue;
            }
            entry = MoodleEntry();
            entry.position = ++m_position;
            entry.type = type;
            readQuestion(entry);
            // The error may have struck in the middle of the question, so its half-filled entry is
            // not given out.
            if (m_xml.hasError())
                break;
            return true;
        }
        if (token == QXmlStreamReader::EndElement) {  // </quiz>: the rest must still be sound
            while (!m_xml.atEnd())
                m_xml.readNext();
            if (m_xml.hasError())
                break;
            m_finished = true;
            return false;
        }
    }
    setFaultFromXml();
    return false;
}

// Must be called on the start tag of the parent, and leaves the reader on its end tag. Direct
// children count: a text inside an answer's feedback is skipped with the feedback. Of several
// texts the last one stays; with none the result is empty.
QString MoodleReader::childText()
{
    QString text;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"text")
            text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            m_xml.skipCurrentElement();
    }
    return text;
}

QByteArray MoodleReader::base64Element()
{
    // Taken token by token, so that the text is not held twice as wide characters.
    QByteArray base64;
    bool cut = false;
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            const QStringView text = m_xml.text();
            // The mark can come in any of several Characters tokens, so cut stays set once found
            // and nothing is added after it. The caller then gets OversizedPicture, which
            // storablePicture reports as too large, not as broken.
            cut = cut || text.contains(QChar(BoundedXmlDevice::oversizeMark));
            if (!cut)
                base64 += text.toLatin1();
        } else if (token == QXmlStreamReader::StartElement) {
            m_xml.skipCurrentElement();
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    return cut ? OversizedPicture : QByteArray::fromBase64(base64);
}

void MoodleReader::readCategory()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"category")
            m_categoryPath = childText().trimmed();
        else
            m_xml.skipCurrentElement();
    }
}

// Everything is gathered before it is judged, because the elements may come in any order and the
// value of single decides how the fractions are read.
void MoodleReader::readQuestion(MoodleEntry &entry)
{
    RawText questionText;
    QHash<QString, QByteArray> files;
    QByteArray oldStylePicture;
    QList<RawText> answers;
    QList<double> fractions;
    QString single = QStringLiteral("true");  // Moodle's own default
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"name") {
            entry.question.name = childText().simplified();
        } else if (name == u"questiontext") {
            questionText.format = m_xml.attributes().value(QLatin1String("format")).toString();
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"text") {
                    questionText.text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (m_xml.name() == u"file") {
                    const QXmlStreamAttributes attributes = m_xml.attributes();
                    QString path = attributes.value(QLatin1String("path")).toString();
                    // Keys take the form in which picturesOfHtml looks them up: with the name
                    // a.png, a missing path and "/" both give "/a.png", and "/img" gives
                    // "/img/a.png".
                    if (!path.endsWith(u'/'))
                        path += u'/';
                    const QString fileName = path + attributes.value(QLatin1String("name")).toString();
                    if (attributes.value(QLatin1String("encoding")) == u"base64")
                        files.insert(fileName, base64Element());
                    else
                        m_xml.skipCurrentElement();
                } else {
                    m_xml.skipCurrentElement();
                }
            }
        } else if (name == u"image_base64") {
            oldStylePicture = base64Element();
        } else if (name == u"answer") {
            // The attributes are copied before childText moves the reader on. A fraction that is
            // missing or not a number becomes 0, a wrong answer.
            const QXmlStreamAttributes attributes = m_xml.attributes();
            fractions << attributes.value(QLatin1String("fraction")).toDouble();
            answers.append({childText(), attributes.value(QLatin1String("format")).toString()});
        } else if (name == u"single") {
            single = m_xml.readElementText().trimmed();
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (m_xml.hasError())
        return;
    takeQuestion(entry, questionText, answers, fractions, single, files, oldStylePicture);
}

// The checks of type, size and answers come before the costly decoding of pictures. A refusal sets
// skipReason and returns at once, which can leave the question partly filled, so use it only while
// skipReason is empty.
void MoodleReader::takeQuestion(MoodleEntry &entry, const RawText &questionText, const QList<RawText> &answers,
                                const QList<double> &fractions, const QString &single,
                                const QHash<QString, QByteArray> &files, const QByteArray &oldStylePicture)
{
    if (entry.type != u"multichoice" && entry.type != u"truefalse") {
        entry.skipReason = QStringLiteral("тип вопроса «%1» не переносится")
                               .arg(entry.type.isEmpty() ? QStringLiteral("без типа") : entry.type);
        return;
    }
    // Refuses a text that the device has cut or that is over the limit in characters. A question
    // text already cut is tested as it stands, since removing its data: addresses could remove the
    // mark with them.
    const auto tooLarge = [&](const QString &text, const QString &where) {
        if (!oversized(text) && text.size() <= MaxTextSize)
            return false;
        entry.skipReason = QStringLiteral("текст больше 1 МБ");
        entry.skipDetail = where;
        return true;
    };
    // The data: addresses of pictures in the text do not count as its text.
    if (tooLarge(entry.question.name, QStringLiteral("название"))
        || tooLarge(oversized(questionText.text) ? questionText.text : withoutDataAddresses(questionText.text),
                    QStringLiteral("текст вопроса")))
        return;
    for (int i = 0; i < answers.size(); ++i)
        if (tooLarge(answers.at(i).text, QStringLiteral("ответ %1").arg(i + 1)))
            return;

    // Moodle reads a text without a format as HTML, and an answer without one in the question's format.
    const QString format = questionText.format.isEmpty() ? QStringLiteral("html") : questionText.format;
    QList<MoodleAnswer> raw;
    for (int i = 0; i < answers.size(); ++i) {
        const RawText &answer = answers.at(i);
        const QString answerFormat = answer.format.isEmpty() ? format : answer.format;
        // Blankness is judged by the source, before conversion: an answer that holds nothing but a
        // picture is not blank, so it still takes a number in answerKeyOf.
        raw << MoodleAnswer{answerText(entry.type, plainTextOf(answer.text, answerFormat)), fractions.at(i),
                            answer.text.trimmed().isEmpty(), answerFormat != u"plain_text" && showsPicture(answer.text)};
    }
    // A single element that is present but empty means several right answers are possible, while a
    // question without the element keeps the default "true". True/false questions are single
    // whatever the element says.
    const bool singleChoice = entry.type == u"truefalse" || !(single == u"false" || single == u"0" || single.isEmpty());
    AnswerKey key = answerKeyOf(raw, singleChoice);
    if (!key.skipReason.isEmpty()) {
        entry.skipReason = key.skipReason;
        entry.skipDetail = key.skipDetail;
        return;
    }

    BankQuestion &question = entry.question;
    question.text = plainTextOf(questionText.text, format);
    question.answers = key.answers;
    question.right = key.right;
    entry.losses = key.losses;
    // Comes after losses is set, for takePicture appends to it. In the plain_text format a typed
    // img tag is mere characters, so no HTML is searched, but the old-style picture is still
    // tried.
    takePicture(entry, format == u"plain_text" ? QString() : questionText.text, files, oldStylePicture);
    if (question.picture.isEmpty() && question.text.isEmpty()) {
        entry.skipReason = QStringLiteral("нет ни текста, ни рисунка");
        entry.skipDetail = entry.losses.join(QStringLiteral("; "));
        return;
    }

    // Replaces the text in place, or refuses the whole question at the first text with a character
    // that has no substitute. entry.substituted is never lowered, so one changed text is enough to
    // mark the question.
    const auto substituted = [&](QString &text, const QString &where) {
        const SubstitutedText result = substituteForWindows1251(text);
        if (!result.missing.isEmpty()) {
            entry.skipReason = QStringLiteral("символ, которого нет в кодировке Windows-1251");
            entry.skipDetail = result.missing + u' ' + where;
            return false;
        }
        entry.substituted = entry.substituted || result.substituted;
        text = result.text;
        return true;
    };
    if (!substituted(question.text, QStringLiteral("в тексте вопроса")) || !substituted(question.name, QStringLiteral("в названии")))
        return;
    for (int i = 0; i < question.answers.size(); ++i)
        if (!substituted(question.answers[i], QStringLiteral("в ответе %1").arg(i + 1)))
            return;
}

// The first picture that can be stored wins. Of three, the first broken and the second good, the
// first is reported lost with its reason, the second is kept and the third is reported as one too
// many. The old-style picture comes last, so it serves when the HTML gave none.
void MoodleReader::takePicture(MoodleEntry &entry, const QString &html, const QHash<QString, QByteArray> &files,
                               const QByteArray &oldStylePicture)
{
    QList<PictureSource> pictures = picturesOfHtml(html, files);
    if (!oldStylePicture.isEmpty())
        pictures << PictureSource{QStringLiteral("image_base64"), oldStylePicture, {}};
    for (const PictureSource &picture : pictures) {
        if (!entry.question.picture.isEmpty()) {
            entry.losses << QStringLiteral("ещё один рисунок «%1» не перенесён: у вопроса может быть один рисунок").arg(picture.name);
            continue;
        }
        QString why = picture.missing;
        if (why.isEmpty()) {
            if (const std::optional<QByteArray> bmp = storablePicture(picture.bytes, &why)) {
                entry.question.picture = *bmp;
                continue;
            }
        }
        entry.losses << QStringLiteral("рисунок «%1» потерян: %2").arg(picture.name, why);
    }
    if (entry.question.picture.isEmpty() && !pictures.isEmpty())
        entry.losses << QStringLiteral("вопрос сохранён как текст, без рисунка");
}

// Takes the last part that names a category, passing over empty parts, "top" and contexts between
// dollar signs: "$course$/top/Физика/Оптика" gives "Оптика", "top/Ток 1//2" gives "Ток 1/2", and
// "$course$/top" gives an empty string.
QString MoodleReader::titleOfCategoryPath(const QString &path)
{
    // "/" separates the parts; "//" is a slash inside a part.
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path.at(i) != u'/') {
            part += path.at(i);
        } else if (i + 1 < path.size() && path.at(i + 1) == u'/') {
            part += u'/';
            ++i;
        } else {
            parts << part.trimmed();
            part.clear();
        }
    }
    parts << part.trimmed();
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        const QString &candidate = parts.at(i);
        const bool context = candidate.startsWith(u'$') && candidate.endsWith(u'$');
        if (!candidate.isEmpty() && !context && candidate != u"top")
            return candidate;
    }
    return {};
}

// The whole file is read, since a later category replaces an earlier one and a fault may lie at
// the very end. After a fault the path read before it is still returned, so look at fault before
// using it; the pointer itself may be null.
QString lastCategoryPathOfFile(const QString &path, QString *fault)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (fault)
            *fault = fileOpenRefusal(path, FileUse::Read);
        return {};
    }
    MoodleReader reader(&file);
    reader.m_categoriesOnly = true;
    MoodleEntry entry;
    // The body is empty because in this mode readNext skips the questions and never answers true:
    // one call runs to the end of the file or to a fault.
    while (reader.readNext(entry)) {
    }
    if (fault)
        *fault = reader.fault();
    return reader.lastCategoryPath();
}
