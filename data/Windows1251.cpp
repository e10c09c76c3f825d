/*
 * Converts text between QString and Windows-1251 through one shared table. Decoding indexes the
 * table by byte; encoding passes ASCII straight through and looks up the rest in the reverse map.
 * Encoding throws at the first character without a byte, and fitsWindows1251() answers the same
 * question without throwing.
 */
#include "data/Windows1251.h"

#include "data/DatabaseError.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace {

// Qt's decoder fills a table of the 256 bytes once; the conversions themselves are then simple
// look-ups, which matters when a view of thousands of rows is opened.
struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    CodePage()
    {
        QStringDecoder decoder("windows-1251");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = char(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            const char16_t unit = decoded.size() == 1 ? decoded.at(0).unicode() : u'\uFFFD';
            toUnicode[byte] = unit;
            // ASCII is left out because the encoder never looks it up. The replacement character
            // is left out so that a U+FFFD in a text is refused and not matched to an undecodable
            // byte.
            if (byte >= 0x80 && unit != u'\uFFFD')
                fromUnicode.insert(unit, c);
        }
    }
};

const CodePage &codePage()
{
    // Built on first use; C++ makes this initialisation happen once even when several threads
    // arrive together.
    static const CodePage page;
    return page;
}

QString describe(const QString &text, qsizetype at)
{
    // A surrogate pair is joined so that the message names the whole character: D83D DE00 is
    // reported as U+1F600.
    const char32_t code = QChar::isHighSurrogate(text.at(at).unicode()) && at + 1 < text.size()
        ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
        : char32_t(text.at(at).unicode());
    const QString shown = QString::fromUcs4(&code, 1);
    return QStringLiteral("«%1» (U+%2)").arg(shown, QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
}

} // namespace

QByteArray toWindows1251(const QString &text)
{
    const CodePage &page = codePage();
    QByteArray bytes;
    // One byte per UTF-16 unit is enough, because a character that needs two units is refused
    // below.
    bytes.resize(text.size());
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            out[i] = char(unit);
            continue;
        }
        const auto found = page.fromUnicode.constFind(unit);
        if (found == page.fromUnicode.constEnd())
            throw DatabaseError(QStringLiteral("Текст содержит символ %1, которого нет в кодировке Windows-1251 базы данных. "
                                               "Замените или удалите этот символ: сохранить такой текст нельзя.")
                                    .arg(describe(text, i)));
        out[i] = *found;
    }
    return bytes;
}

QString fromWindows1251(const char *bytes, qsizetype length)
{
    const CodePage &page = codePage();
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    // The cast to uchar matters where char is signed: byte 0xC0 would otherwise index the table at
    // -64.
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(page.toUnicode[uchar(bytes[i])]);
    return text;
}

QString fromWindows1251(const QByteArray &bytes)
{
    return fromWindows1251(bytes.constData(), bytes.size());
}

bool fitsWindows1251(const QString &text)
{
    const CodePage &page = codePage();
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 && !page.fromUnicode.contains(c.unicode()))
            return false;
    }
    return true;
}
