/*
 * Filters XML byte by byte on its way from the source to the XML reader, following just enough of
 * the syntax to know which element a text belongs to. readData pulls chunks, filter hands their
 * bytes to take, and take runs a state machine whose output waits in m_out. endTag keeps the stack
 * of open elements and sets the limit for the text that follows, which passContent applies. A
 * fault sets m_ended: what was passed before it is still delivered, then the stream ends, so the
 * user must ask fault() to tell this from a plain end.
 */
#include "interchange/BoundedXmlDevice.h"

#include "interchange/MoodlePictures.h"

namespace {

constexpr qint64 chunkSize = 64 * 1024;
constexpr qint64 maxMarkup = 1 << 20;  // a tag, declaration or processing instruction
constexpr int maxEntity = 40;          // longer than any reference: the "&" stood alone
const QByteArray markBytes = QString(QChar(BoundedXmlDevice::oversizeMark)).toUtf8();

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

BoundedXmlDevice::BoundedXmlDevice(QIODevice *source)
    : m_source(source)
{
    m_contentLimit = contentLimit();
    open(QIODevice::ReadOnly);
}

qint64 BoundedXmlDevice::bytesAvailable() const
{
    if (m_ended)
        return m_out.size() + QIODevice::bytesAvailable();
    return m_out.size() + m_source->bytesAvailable() + QIODevice::bytesAvailable();
}

qint64 BoundedXmlDevice::readData(char *data, qint64 maxSize)
{
    // A chunk can shrink to nothing, as inside a long comment, so reading goes on until enough
    // filtered bytes are ready or the source gives no more.
    while (m_out.size() < maxSize && !m_ended) {
        const QByteArray chunk = m_source->read(chunkSize);
        if (chunk.isEmpty())
            break;
        filter(chunk);
    }
    if (m_out.isEmpty())
        return m_ended || m_source->atEnd() ? -1 : 0;
    const qint64 count = qMin(maxSize, qint64(m_out.size()));
    memcpy(data, m_out.constData(), size_t(count));
    m_out.remove(0, count);
    return count;
}

void BoundedXmlDevice::filter(const QByteArray &in)
{
    if (!m_started) {
        m_started = true;
        // The lexer knows byte encodings that keep ASCII as it is; UTF-16 goes through untouched.
        m_passThrough = in.startsWith("\xFF\xFE") || in.startsWith("\xFE\xFF") || in.startsWith(QByteArray("<\0", 2))
            || in.startsWith(QByteArray("\0<", 2));
    }
    if (m_passThrough) {
        m_out += in;
        return;
    }
    for (const char byte : in) {
        if (m_ended)
            return;
        take(byte);
    }
}

// The count of continuation bytes still due is kept between calls, so a character split between
// two chunks is followed across them. For "Я", bytes D0 AF, the first sets the count to 1 and the
// second brings it back to 0.
bool BoundedXmlDevice::checkUtf8(unsigned char byte)
{
    if (m_pendingContinuation > 0) {
        if (!isContinuation(byte))
            return false;
        --m_pendingContinuation;
        return true;
    }
    if (byte < 0x80)
        return true;
    if (byte >= 0xC2 && byte <= 0xDF)
        m_pendingContinuation = 1;
    else if (byte >= 0xE0 && byte <= 0xEF)
        m_pendingContinuation = 2;
    else if (byte >= 0xF0 && byte <= 0xF4)
        m_pendingContinuation = 3;
    else
        return false;
    return true;
}

void BoundedXmlDevice::take(char byte)
{
    const auto unsignedByte = static_cast<unsigned char>(byte);
    if (m_utf8 && !checkUtf8(unsignedByte)) {
        // A byte that is no continuation has not been counted in m_column yet, hence the 1 added:
        // after "ab" a byte FF is reported at column 3.
        m_fault = QStringLiteral("Файл не принят: строка %1, столбец %2: байт 0x%3 не входит ни в один знак кодировки UTF-8, "
                                 "в которой читается файл. Сохраните файл в UTF-8 или укажите его кодировку в заголовке XML.")
                      .arg(m_line).arg(m_column + (isContinuation(unsignedByte) ? 0 : 1))
                      .arg(QString::number(unsignedByte, 16).toUpper().rightJustified(2, u'0'));
        m_ended = true;
        return;
    }
    // Columns count characters: continuation bytes of UTF-8 add nothing, while in a one-byte
    // encoding the same values are characters of their own.
    if (byte == '\n') {
        ++m_line;
        m_column = 0;
    } else if (!isContinuation(unsignedByte) || !m_utf8) {
        ++m_column;
    }

    switch (m_state) {
    case State::Content:
        if (byte == '<') {
            m_state = State::Tag;
            m_tag = "<";
            m_tagLength = 1;
            m_quote = 0;
            m_previousTagByte = 0;
            m_out += byte;
        } else {
            passContent(byte);
        }
        return;
    case State::Tag: {
        const char previous = m_previousTagByte;
        m_previousTagByte = byte;
        m_out += byte;
        if (++m_tagLength <= 64)
            m_tag += byte;
        if (m_tagLength > maxMarkup) {
            m_fault = QStringLiteral("Файл не принят: строка %1: разметка длиннее 1 МБ.").arg(m_line);
            m_ended = true;
            return;
        }
        // The openers are tested after each byte, so a match comes at the moment the opener is
        // complete. m_tail starts at zero lest the opener's own bytes count towards the closing
        // mark.
        if (m_tag == "<!--") {
            m_state = State::Comment;
            m_tail = 0;
        } else if (m_tag == "<![CDATA[") {
            m_state = State::CData;
            m_tail = 0;
        } else if (m_tag == "<?") {
            m_state = State::Other;
            m_tail = 0;
        } else if (m_quote) {
            if (byte == m_quote)
                m_quote = 0;
        } else if ((byte == '"' || byte == '\'') && !m_tag.startsWith("<!")) {
            m_quote = byte;
        } else if (byte == '>') {
            endTag(previous == '/');
            m_state = State::Content;
        }
        return;
    }
    case State::CData: {
        const bool closes = byte == '>' && m_tail == (']' << 8 | ']');
        m_tail = quint16(m_tail << 8 | unsignedByte);
        if (closes) {
            // While cutting, the two closing brackets were dropped with the rest of the body, so
            // the whole mark is written; otherwise they are already in m_out and the last byte
            // completes it.
            m_out += m_cutting ? QByteArrayLiteral("]]>") : QByteArray(1, byte);
            m_state = State::Content;
        } else if (!m_cutting) {
            passContent(byte);
        }
        return;
    }
    case State::Comment: {
        // Comments carry nothing the reader needs: their bodies are left out whatever their length.
        const bool closes = byte == '>' && m_tail == ('-' << 8 | '-');
        m_tail = quint16(m_tail << 8 | unsignedByte);
        if (closes) {
            m_out += "-->";
            m_state = State::Content;
        }
        return;
    }
    case State::Other: {
        m_out += byte;
        if (++m_tagLength <= 256)
            m_tag += byte;
        if (m_tagLength > maxMarkup) {
            m_fault = QStringLiteral("Файл не принят: строка %1: разметка длиннее 1 МБ.").arg(m_line);
            m_ended = true;
            return;
        }
        const bool closes = byte == '>' && (m_tail & 0xFF) == '?';
        m_tail = quint16(m_tail << 8 | unsignedByte);
        if (closes) {
            // The declaration names the encoding; only a UTF-8 document is checked byte by byte.
            if (!m_declarationSeen && m_tag.startsWith("<?xml")) {
                m_declarationSeen = true;
                const QByteArray declaration = m_tag.toLower();
                const qsizetype at = declaration.indexOf("encoding");
                // A declaration without an encoding leaves the document as UTF-8, the default of
                // XML; windows-1251 here turns the byte check off. 8 is the length of "encoding".
                if (at >= 0) {
                    const QByteArray rest = declaration.mid(at + 8);
                    m_utf8 = rest.contains("utf-8") || rest.contains("utf8");
                }
            }
            m_state = State::Content;
        }
        return;
    }
    }
}

void BoundedXmlDevice::passContent(char byte)
{
    if (m_state == State::Content && m_cutting)
        return;  // dropped up to the next tag
    // A reference ("&amp;") is never cut in two; in CDATA "&" is only a character.
    if (m_state == State::Content && byte == '&')
        m_entityLength = 1;
    else if (m_entityLength > 0 && (byte == ';' || ++m_entityLength > maxEntity))
        m_entityLength = 0;
    // A reference that straddles the limit passes whole: with a limit of 10, a five-byte one at
    // bytes 8 to 12 goes through and the cut comes at byte 13.
    const bool inEntity = m_entityLength > 0 || byte == ';';
    ++m_contentLength;
    if (m_contentLength > m_contentLimit && !inEntity
        && !isContinuation(static_cast<unsigned char>(byte))) {
        // One mark stands for all that is dropped: m_cutting stays set until endTag clears it,
        // even past the end of a CDATA section.
        m_cutting = true;
        m_out += markBytes;
        return;
    }
    m_out += byte;
}

// Each tag starts the count of text afresh, with the limit of the element now innermost. Comments
// and CDATA sections do not come here, so the text around them is counted as one.
void BoundedXmlDevice::endTag(bool selfClosing)
{
    if (m_tag.startsWith("</")) {
        if (!m_elements.isEmpty())
            m_elements.removeLast();
    } else if (!m_tag.startsWith("<!") && !selfClosing) {
        qsizetype end = 1;
        while (end < m_tag.size() && !QByteArrayView(" \t\r\n/>").contains(m_tag.at(end)))
            ++end;
        m_elements << QString::fromUtf8(m_tag.mid(1, end - 1));
    }
    m_contentLength = 0;
    m_contentLimit = contentLimit();
    m_cutting = false;
    m_entityLength = 0;
}

// value() answers an empty string for an index outside the list, so the lookups hold with one open
// element or none. The general limit is in bytes and lets 3 MB of Latin letters by;
// MoodleReader::takeQuestion applies the limit in characters.
qint64 BoundedXmlDevice::contentLimit() const
{
    // Pictures come as base64 in <file> and <image_base64>, or as data: addresses in a question's text.
    const QString inner = m_elements.value(m_elements.size() - 1);
    const QString outer = m_elements.value(m_elements.size() - 2);
    if (inner == u"file" || inner == u"image_base64")
        return MaxPictureBase64;
    if (inner == u"text" && outer == u"questiontext")
        return MaxQuestionHtml;
    return qint64(MaxTextSize) * 3;  // in UTF-8, up to three bytes a character
}
