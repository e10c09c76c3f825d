/*
 * Collects what the non-text groups of an RTF document hold: fonts, colours and picture data, and
 * tells which groups to skip altogether. Each collector is fed control words and characters one at
 * a time and gathers them in members until something ends the entry: a semicolon in the tables,
 * take() for a picture. Finished fonts and colours are then looked up by number. Picture bytes are
 * counted against one cap that runs across all pictures of the reader.
 */
#include "rtf/RtfDestinations.h"

#include "rtf/RtfCodePage.h"
#include "rtf/RtfTokenizer.h"

#include <QSet>
#include <algorithm>
#include <utility>

bool isSkippedDestination(const QByteArray &word)
{
    static const QSet<QByteArray> names = {
        "info", "stylesheet", "objdata", "objclass", "objname", "objalias", "objsect", "objitem", "objtopic", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "listtable",
        "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "filetbl", "themedata",
        "colorschememapping", "latentstyles", "datastore", "generator", "pgdsctbl", "shpinst",
        "nonshppict", "private", "annotation", "atnid", "atnauthor", "atndate", "atnref", "comment",
        "doccomm", "author", "operator", "title", "subject", "keywords", "company", "category",
        "template", "txe", "xe", "tc", "userprops", "docvar", "fchars", "lchars", "mmathPr",
        "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "ftncn", "aftncn", "pntxta", "pntxtb",
        "listpicture", "bkmkstart", "bkmkend", "fonttbl_alt", "falt", "panose", "fname",
        "buptim", "creatim", "printim", "revtim", "hlinkbase", "manager", "version", "vern",
        "wgrffmtfilter", "passwordhash", "protusertbl", "blipuid", "sp", "sn", "sv", "picprop",
    };
    return names.contains(word);
}

void RtfFontTable::word(const QByteArray &word, int parameter)
{
    if (word == "f") {
        // A new \f also closes the entry before it, so a font whose semicolon is missing is still
        // stored under its own number.
        finishEntry();
        m_number = parameter;
    } else if (word == "fcharset") {
        m_codePage = codePageOfCharset(parameter);
    } else if (word == "cpg") {
        // Whichever of \fcharset and \cpg comes later decides. A \cpg of zero or less leaves the
        // earlier choice standing.
        m_codePage = parameter > 0 ? parameter : m_codePage;
    }
}

void RtfFontTable::byte(char c)
{
    if (c == ';')
        finishEntry();
    else
        m_name.append(c);
}

void RtfFontTable::nameByte(char c)
{
    // A hex byte may be 0x3B, the code of a semicolon, or half of a multibyte character, so it
    // must not go through byte(), which would end the entry there.
    m_name.append(c);
}

void RtfFontTable::finishEntry()
{
    // Without a number, as after a semicolon that already closed the entry, the gathered text is
    // dropped. This makes a second call harmless.
    if (m_number >= 0) {
        Font font;
        font.codePage = m_codePage;
        // The name is decoded only now because its code page is known once all words are read, and
        // multibyte names need their bytes together. A repeated font number replaces the earlier
        // font.
        font.family = decodeCodePage(m_name, m_codePage ? m_codePage : documentCodePage).trimmed();
        m_fonts.insert(m_number, font);
    }
    m_number = -1;
    m_codePage = 0;
    m_name.clear();
}

int RtfFontTable::codePageOf(int font) const
{
    const auto found = m_fonts.constFind(font);
    const int own = found != m_fonts.constEnd() ? found->codePage : 0;
    // Zero is resolved at lookup, so such fonts follow documentCodePage even if it changes after
    // the table was read.
    return own ? own : documentCodePage;
}

QString RtfFontTable::familyOf(int font) const
{
    return m_fonts.value(font).family;
}

void RtfColorTable::start()
{
    m_colors.clear();
}

void RtfColorTable::word(const QByteArray &word, int parameter)
{
    // Out-of-range components are clamped, so 300 becomes 255 and QColor stays valid.
    const int component = std::clamp(parameter, 0, 255);
    if (word == "red") {
        m_red = component;
        m_componentsSet = true;
    } else if (word == "green") {
        m_green = component;
        m_componentsSet = true;
    } else if (word == "blue") {
        m_blue = component;
        m_componentsSet = true;
    }
}

void RtfColorTable::byte(char c)
{
    if (c != ';')
        return;
    // An empty entry still takes up an index. For ";\red255;" index 0 is the invalid colour and
    // index 1 is (255, 0, 0).
    m_colors.push_back(m_componentsSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_componentsSet = false;
}

QColor RtfColorTable::color(int index) const
{
    // Index 0 gives the invalid colour even when the table defines components for it.
    return index > 0 && index < int(m_colors.size()) ? m_colors[index] : QColor();
}

void RtfPictureReader::start()
{
    m_picture = RtfPicture();
    m_highNibble = -1;
}

void RtfPictureReader::word(const QByteArray &word, int parameter)
{
    if (word == "pngblip")
        m_picture.kind = RtfPicture::Kind::Png;
    else if (word == "jpegblip")
        m_picture.kind = RtfPicture::Kind::Jpeg;
    else if (word == "picw")
        m_picture.width = parameter;
    else if (word == "pich")
        m_picture.height = parameter;
    else if (word == "picwgoal")
        m_picture.goalWidth = parameter;
    else if (word == "pichgoal")
        m_picture.goalHeight = parameter;
    else if (word == "picscalex")
        m_picture.scaleX = parameter;
    else if (word == "picscaley")
        m_picture.scaleY = parameter;
}

bool RtfPictureReader::hexDigit(char c)
{
    const int value = rtfHexValue(c);
    // Line breaks and other characters between digits are passed over without losing a waiting
    // high nibble.
    if (value < 0)
        return true;
    if (m_highNibble < 0) {
        m_highNibble = value;
        return true;
    }
    if (!room(1))
        return false;
    // The digits 4 and F give 4 * 16 + 15 = 79.
    m_picture.data.append(char(m_highNibble * 16 + value));
    m_highNibble = -1;
    return true;
}

bool RtfPictureReader::binary(QByteArrayView data)
{
    if (!room(data.size()))
        return false;
    m_picture.data += data;
    return true;
}

bool RtfPictureReader::room(qsizetype bytes) const
{
    // Bytes of pictures already taken and of the current one both count, and a total equal to the
    // cap still fits.
    return m_takenBytes + m_picture.data.size() + bytes <= m_maxBytes;
}

QString RtfPictureReader::overCap() const
{
    return QStringLiteral("данные картинок больше %1 МБ").arg(m_maxBytes / (1024 * 1024));
}

RtfPicture RtfPictureReader::take()
{
    RtfPicture read = std::exchange(m_picture, RtfPicture());
    // Counted after the exchange has emptied m_picture, so the same bytes are not counted twice.
    // They stay counted whatever the caller does with the picture.
    m_takenBytes += read.data.size();
    return read;
}
