#include "interchange/MoodleReader.h"

#include "data/Windows1251.h"
#include "interchange/MoodleText.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString defaultFormat = QStringLiteral("moodle_auto_format");

struct RawText {
    QString text;
    QString format;
};

struct EmbeddedFile {
    QString path;  // "/name" or "/folder/name"
    QByteArray bytes;
};

bool isPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

// The first file that the question text shows by an @@PLUGINFILE@@ reference and that is a picture.
QByteArray referencedPicture(const QString &html, const QList<EmbeddedFile> &files)
{
    static const QRegularExpression reference(QStringLiteral(R"(@@PLUGINFILE@@(/[^"'\s<>?#]+))"));
    for (auto match = reference.globalMatch(html); match.hasNext();) {
        const QString path = QUrl::fromPercentEncoding(match.next().captured(1).toUtf8())
                                 .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        for (const EmbeddedFile &file : files)
            if (file.path == path && isPicture(file.bytes))
                return file.bytes;
    }
    return {};
}

// Where a text holds a character that Windows-1251 lacks: the character as the report shows it.
QString characterOutsideWindows1251(const QString &text)
{
    if (fitsWindows1251(text))
        return {};
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        if (!fitsWindows1251(character))
            return QStringLiteral("«%1» (U+%2)")
                .arg(character, QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
    }
    return {};
}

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

} // namespace

MoodleReader::MoodleReader(QIODevice *device)
    : m_xml(device), m_device(device)
{
}

void MoodleReader::setFault(const QString &what)
{
    m_fault = QStringLiteral("Файл не принят: строка %1, столбец %2: %3.")
                  .arg(m_xml.lineNumber()).arg(m_xml.columnNumber()).arg(what);
}

void MoodleReader::setFaultFromXml()
{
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
    if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !sawContent
        && m_device->pos() == m_device->size() && m_xml.characterOffset() <= 0) {
        m_fault = QStringLiteral("Файл не принят: он пуст, в нём нет ни одного вопроса.");
        return false;
    }
    setFaultFromXml();
    return false;
}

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
            entry = MoodleEntry();
            entry.position = ++m_position;
            entry.type = type;
            readQuestion(entry);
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

void MoodleReader::readCategory()
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"category")
            m_categoryPath = childText().trimmed();
        else
            m_xml.skipCurrentElement();
    }
}

void MoodleReader::readQuestion(MoodleEntry &entry)
{
    RawText questionText{QString(), defaultFormat};
    QList<EmbeddedFile> files;
    QByteArray oldStylePicture;
    QList<RawText> answers;
    QList<bool> right;
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"name") {
            entry.question.name = childText().simplified();
        } else if (name == u"questiontext") {
            questionText.format = m_xml.attributes().value(QLatin1String("format")).toString();
            if (questionText.format.isEmpty())
                questionText.format = defaultFormat;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"text") {
                    questionText.text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (m_xml.name() == u"file") {
                    const QXmlStreamAttributes attributes = m_xml.attributes();
                    QString path = attributes.value(QLatin1String("path")).toString();
                    if (!path.endsWith(u'/'))
                        path += u'/';
                    const QString fileName = path + attributes.value(QLatin1String("name")).toString();
                    const bool base64 = attributes.value(QLatin1String("encoding")) == u"base64";
                    const QString content = m_xml.readElementText();
                    if (base64)
                        files.append({fileName, QByteArray::fromBase64(content.toLatin1())});
                } else {
                    m_xml.skipCurrentElement();
                }
            }
        } else if (name == u"image_base64") {
            oldStylePicture = QByteArray::fromBase64(m_xml.readElementText().toLatin1());
        } else if (name == u"answer") {
            const QXmlStreamAttributes attributes = m_xml.attributes();
            QString format = attributes.value(QLatin1String("format")).toString();
            right.append(attributes.value(QLatin1String("fraction")).toDouble() > 0);
            answers.append({childText(), format.isEmpty() ? defaultFormat : format});
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (m_xml.hasError())
        return;

    if (entry.type != u"multichoice" && entry.type != u"truefalse") {
        entry.skipReason = QStringLiteral("тип вопроса «%1» не переносится")
                               .arg(entry.type.isEmpty() ? QStringLiteral("без типа") : entry.type);
        return;
    }
    if (answers.size() > 4) {
        entry.skipReason = QStringLiteral("больше четырёх ответов");
        entry.skipDetail = QStringLiteral("%1 ответов").arg(answers.size());
        return;
    }
    if (answers.size() < 2) {
        entry.skipReason = QStringLiteral("меньше двух ответов");
        entry.skipDetail = QStringLiteral("ответов: %1").arg(answers.size());
        return;
    }

    BankQuestion &question = entry.question;
    question.text = plainTextOf(questionText.text, questionText.format);
    for (const RawText &answer : answers)
        question.answers << answerText(entry.type, plainTextOf(answer.text, answer.format));
    question.right = right;
    question.picture = referencedPicture(questionText.text, files);
    if (question.picture.isEmpty() && isPicture(oldStylePicture))
        question.picture = oldStylePicture;

    const auto outside = [&](const QString &text, const QString &where) {
        const QString character = characterOutsideWindows1251(text);
        if (character.isEmpty())
            return false;
        entry.skipReason = QStringLiteral("символ, которого нет в кодировке Windows-1251");
        entry.skipDetail = character + u' ' + where;
        return true;
    };
    if (outside(question.text, QStringLiteral("в тексте вопроса")) || outside(question.name, QStringLiteral("в названии")))
        return;
    for (int i = 0; i < question.answers.size(); ++i)
        if (outside(question.answers.at(i), QStringLiteral("в ответе %1").arg(i + 1)))
            return;
}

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

QString lastCategoryPathOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    MoodleReader reader(&file);
    MoodleEntry entry;
    while (reader.readNext(entry)) {
    }
    return reader.lastCategoryPath();
}
