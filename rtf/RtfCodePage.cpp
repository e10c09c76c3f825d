/*
 * Turns RTF character set numbers into code pages, bytes of a code page into text, and single
 * characters back into Windows-1251 bytes. Decoding looks up a codec name and keeps the resulting
 * decoder for later calls on the same thread. The reverse lookup has no table of its own in the
 * source: it is built by decoding the upper half of 1251 through the same decoder path.
 */
#include "rtf/RtfCodePage.h"

#include <QHash>
#include <QStringDecoder>

#include <map>

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 2: return 1252;     // symbol fonts: the glyph table is the font's own, bytes read as Latin
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    // Unlisted sets give 0 too, so callers can test for zero and fall back to another code page.
    default: return 0;
    }
}

static const char *codecName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 1361: return "johab";
    case 10000: return "macintosh";
    case 20866: return "KOI8-R";
    case 28591: return "ISO-8859-1";
    case 28595: return "ISO-8859-5";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    // Decoders are costly to make; a document switches among a handful of code pages.
    static thread_local std::map<int, QStringDecoder> decoders;
    auto found = decoders.find(codePage);
    if (found == decoders.end()) {
        const char *name = codecName(codePage);
        // Stateless means no bytes are carried into the next call, so a multibyte character must
        // arrive whole in one call. A code page without a name gets an invalid decoder, which is
        // stored as well, so the failed lookup is not repeated.
        QStringDecoder decoder = name ? QStringDecoder(name, QStringDecoder::Flag::Stateless) : QStringDecoder();
        found = decoders.emplace(codePage, std::move(decoder)).first;
    }
    if (!found->second.isValid())
        return QString::fromLatin1(bytes);
    return found->second.decode(bytes);
}

int windows1251Byte(QChar character)
{
    // Built once, on the first call. For example, byte 0xC6 decodes to U+0416, so that character
    // later maps back to 0xC6.
    static const QHash<char16_t, unsigned char> table = [] {
        QHash<char16_t, unsigned char> bytes;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString decoded = decodeCodePage(QByteArray(1, char(b)), 1251);
            // Bytes that decode to no single real character get no entry, so U+FFFD cannot be
            // mapped to one of them.
            if (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter)
                bytes.insert(decoded.at(0).unicode(), static_cast<unsigned char>(b));
        }
        return bytes;
    }();
    // ASCII is the same in 1251, which is why the table starts at 0x80.
    if (character.unicode() < 0x80)
        return character.unicode();
    const auto found = table.constFind(character.unicode());
    return found == table.constEnd() ? -1 : *found;
}
