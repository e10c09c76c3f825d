#include "rtf/RtfReader.h"

#include "rtf/RtfCodePage.h"
#include "rtf/RtfPicture.h"

#include <QColor>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

enum class Destination { Text, Skip, FontTable, ColorTable, Picture };

// Everything a group may change; a closing brace restores the enclosing group's values.
struct GroupState
{
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hidden = false;
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignNormal;
    int font = -1;
    int halfPoints = 24;
    int color = 0;
    int highlight = 0;
    int unicodeSkip = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The state's character format as a hash key: documents switch among a few formats many times.
struct FormatKey
{
    bool bold, italic, underline, strikeOut;
    int verticalAlignment, font, halfPoints, color, highlight;
    bool operator==(const FormatKey &) const = default;
};

struct FormatKeyHash
{
    size_t operator()(const FormatKey &key) const
    {
        return qHashMulti(0, key.bold, key.italic, key.underline, key.strikeOut, key.verticalAlignment, key.font,
                          key.halfPoints, key.color, key.highlight);
    }
};

FormatKey formatKey(const GroupState &s)
{
    return {s.bold, s.italic, s.underline, s.strikeOut, int(s.verticalAlignment), s.font, s.halfPoints, s.color, s.highlight};
}

struct FontEntry
{
    QString family;
    int codePage = 0; // 0: the document's code page
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose content is not text of the document.
const QSet<QByteArray> &skippedDestinations()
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
    return names;
}

// Control words that stand for one character.
const QHash<QByteArray, char16_t> &characterWords()
{
    static const QHash<QByteArray, char16_t> words = {
        {"tab", u'\t'}, {"line", 0x2028},
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022},
        {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
        {"zwj", 0x200D}, {"zwnj", 0x200C}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
    };
    return words;
}

class RtfParser
{
public:
    RtfParser(const QByteArray &rtf, QTextDocument &document, const RtfLimits &limits)
        : data(rtf), limits(limits), cursor(&document) {}

    QString stoppedBecause;

    void run()
    {
        while (pos < data.size() && !finished) {
            if (!pendingStop.isEmpty()) {
                stop(pendingStop);
                break;
            }
            const char c = data.at(pos);
            switch (c) {
            case '{':
                ++pos;
                openGroup();
                break;
            case '}':
                ++pos;
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            case '\n':
                ++pos;
                break;
            default:
                ++pos;
                textByte(c);
                break;
            }
        }
        if (!pendingStop.isEmpty())
            stop(pendingStop);
        else if (!finished)
            finishDocument(); // a truncated document keeps what it has
    }

private:
    GroupState &state() { return stack.back(); }

    void openGroup()
    {
        flushBytes();
        skipAfterUnicode = 0;
        if (int(stack.size()) >= limits.maxGroupDepth) {
            stop(QStringLiteral("группы вложены глубже %1 уровней").arg(limits.maxGroupDepth));
            return;
        }
        stack.push_back(stack.empty() ? GroupState() : state());
    }

    void closeGroup()
    {
        flushBytes();
        formatChanged = true;
        skipAfterUnicode = 0;
        if (stack.empty()) {
            finished = true;
            return;
        }
        if (stack.size() == 1) {
            finishDocument(); // the document's own group has ended; what follows is not part of it
            stack.pop_back();
            return;
        }
        const Destination closing = state().destination;
        const bool hidden = state().hidden;
        stack.pop_back();
        if (closing == Destination::FontTable)
            finishFontEntry();
        if (closing == Destination::FontTable || closing == Destination::ColorTable) {
            finishText();
            insertEmptyParagraphs();
            formats.clear(); // formats made so far may name fonts or colours that changed
            currentFormatPointer = nullptr;
            blockCharFormat = nullptr;
        }
        if (closing == Destination::Picture && state().destination != Destination::Picture && !hidden)
            insertPicture();
    }

    // Reading ends here; what was read so far stays in the document.
    void stop(const QString &reason)
    {
        if (stoppedBecause.isEmpty())
            stoppedBecause = reason;
        if (!finished)
            finishDocument();
    }

    // The text after the last \par is the last paragraph, formatted as things stand at the end.
    void finishDocument()
    {
        finishText();
        insertEmptyParagraphs();
        if (!newBlockPending && !stack.empty())
            applyBlockFormat();
        finished = true;
    }

    void controlSequence()
    {
        ++pos; // the backslash
        if (pos >= data.size())
            return;
        const char c = data.at(pos);
        if (isLetter(c)) {
            const qsizetype start = pos;
            while (pos < data.size() && isLetter(data.at(pos)) && pos - start < 32)
                ++pos;
            // A view into the input, not a copy: a document has as many control words as it has bytes to spare.
            const QByteArray word = QByteArray::fromRawData(data.constData() + start, pos - start);
            while (pos < data.size() && isLetter(data.at(pos)))
                ++pos; // an absurdly long word is cut, not split into two
            bool negative = false;
            if (pos + 1 < data.size() && data.at(pos) == '-' && isDigit(data.at(pos + 1))) {
                negative = true;
                ++pos;
            }
            bool hasParameter = false;
            qint64 parameter = 0;
            while (pos < data.size() && isDigit(data.at(pos))) {
                hasParameter = true;
                parameter = std::min<qint64>(parameter * 10 + (data.at(pos) - '0'), std::numeric_limits<int>::max());
                ++pos;
            }
            if (pos < data.size() && data.at(pos) == ' ')
                ++pos;
            controlWord(word, hasParameter, int(negative ? -parameter : parameter));
            return;
        }
        ++pos;
        switch (c) {
        case '\'': {
            const int high = pos < data.size() ? hexValue(data.at(pos)) : -1;
            const int low = pos + 1 < data.size() ? hexValue(data.at(pos + 1)) : -1;
            if (high < 0 || low < 0)
                return;
            pos += 2;
            hexByte(char(high * 16 + low));
            return;
        }
        case '\\':
        case '{':
        case '}':
            textByte(c);
            return;
        case '\r':
        case '\n':
            controlWord("par", false, 0);
            return;
        case '*':
            // Ignorable destinations are skipped, save the picture Word and LibreOffice put in \shppict.
            flushBytes();
            if (!stack.empty() && !startsWord(pos, "shppict"))
                state().destination = Destination::Skip;
            return;
        case '~':
            character(0x00A0);
            return;
        case '_':
            character(0x2011);
            return;
        default: // optional hyphen, index marks and the like
            if (!consumeSkipped())
                flushBytes();
            return;
        }
    }

    // Bytes that stand in for a \u character are dropped; they count the characters the reader skips.
    bool consumeSkipped()
    {
        if (skipAfterUnicode <= 0)
            return false;
        --skipAfterUnicode;
        return true;
    }

    void textByte(char c)
    {
        if (stack.empty())
            return;
        switch (state().destination) {
        case Destination::Text:
            if (consumeSkipped() || state().hidden)
                return;
            appendByte(c);
            return;
        case Destination::FontTable:
            if (c == ';')
                finishFontEntry();
            else
                fontName.append(c);
            return;
        case Destination::ColorTable:
            if (c == ';') {
                colors.push_back(colorComponentsSet ? QColor(red, green, blue) : QColor());
                red = green = blue = 0;
                colorComponentsSet = false;
            }
            return;
        case Destination::Picture:
            pictureHexDigit(c);
            return;
        case Destination::Skip:
            return;
        }
    }

    bool startsWord(qsizetype at, const char *word) const
    {
        const qsizetype length = qsizetype(qstrlen(word));
        return at < data.size() && data.at(at) == '\\' && data.mid(at + 1, length) == word
            && (at + 1 + length >= data.size() || !isLetter(data.at(at + 1 + length)));
    }

    void hexByte(char c)
    {
        if (!stack.empty() && state().destination == Destination::FontTable)
            fontName.append(c);
        else if (!stack.empty() && state().destination == Destination::Text)
            textByte(c);
    }

    void appendByte(char c)
    {
        const int codePage = currentCodePage();
        if (!bytes.isEmpty() && codePage != bytesCodePage)
            flushBytes();
        bytesCodePage = codePage;
        bytes.append(c);
        // Bytes beyond what the text cap can still take are not kept; flushing them stops reading.
        if (bytes.size() > 2 * (limits.maxTextLength - textLength) + 2)
            flushBytes();
    }

    void flushBytes()
    {
        if (bytes.isEmpty())
            return;
        const QString text = decodeCodePage(bytes, bytesCodePage);
        bytes.clear();
        appendText(text);
    }

    void character(char16_t unit)
    {
        flushBytes();
        if (stack.empty() || state().destination != Destination::Text)
            return;
        if (consumeSkipped() || state().hidden)
            return;
        appendText(QString(QChar(unit)));
    }

    int currentCodePage() const
    {
        const int font = stack.back().font;
        const int fontCodePage = fonts.contains(font) ? fonts.value(font).codePage : 0;
        return fontCodePage ? fontCodePage : documentCodePage;
    }

    void controlWord(const QByteArray &word, bool hasParameter, int parameter)
    {
        flushBytes();
        if (word == "bin") {
            // Binary data follows raw; it may hold any byte, braces included.
            const qsizetype length = std::clamp<qsizetype>(parameter, 0, data.size() - pos);
            if (!stack.empty() && state().destination == Destination::Picture) {
                if (!pictureRoom(length))
                    return;
                picture.data += QByteArrayView(data).sliced(pos, length);
            }
            pos += length;
            return;
        }
        if (stack.empty())
            return;
        GroupState &s = state();
        if (s.destination == Destination::Skip)
            return;
        if (s.destination == Destination::FontTable) {
            fontTableWord(word, parameter);
            return;
        }
        if (s.destination == Destination::ColorTable) {
            colorTableWord(word, parameter);
            return;
        }
        if (s.destination == Destination::Picture) {
            pictureWord(word, parameter);
            return;
        }

        if (word == "u") {
            if (!hasParameter)
                return;
            // \uN is a signed 16-bit unit; anything outside that is damage, shown as such.
            const bool valid = parameter >= -32768 && parameter <= 65535;
            character(valid ? char16_t(parameter < 0 ? parameter + 65536 : parameter) : char16_t(QChar::ReplacementCharacter));
            skipAfterUnicode = s.unicodeSkip;
            return;
        }
        formatChanged = true;
        if (consumeSkipped())
            return;

        const bool on = !hasParameter || parameter != 0;
        if (word == "fonttbl") {
            s.destination = Destination::FontTable;
        } else if (word == "pict") {
            s.destination = Destination::Picture;
            picture = RtfPicture();
            highNibble = -1;
        } else if (word == "colortbl") {
            s.destination = Destination::ColorTable;
            colors.clear();
        } else if (skippedDestinations().contains(word)) {
            s.destination = Destination::Skip;
        } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
            endParagraph();
        } else if (word == "cell" || word == "nestcell") {
            cellEnded = true; // cells of a row read as one line, separated by tabs
        } else if (const auto found = characterWords().constFind(word); found != characterWords().constEnd()) {
            character(*found);
        } else if (word == "ansicpg") {
            if (parameter > 0)
                documentCodePage = parameter;
        } else if (word == "mac") {
            documentCodePage = 10000;
        } else if (word == "pc") {
            documentCodePage = 437;
        } else if (word == "pca") {
            documentCodePage = 850;
        } else if (word == "deff") {
            defaultFont = parameter;
            s.font = parameter;
        } else if (word == "plain") {
            resetCharacterFormat(s);
        } else if (word == "pard") {
            s.alignment = Qt::AlignLeft;
        } else if (word == "ql") {
            s.alignment = Qt::AlignLeft;
        } else if (word == "qc") {
            s.alignment = Qt::AlignHCenter;
        } else if (word == "qr") {
            s.alignment = Qt::AlignRight;
        } else if (word == "qj") {
            s.alignment = Qt::AlignJustify;
        } else if (word == "b") {
            s.bold = on;
        } else if (word == "i") {
            s.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulwave"
                   || word == "uldash" || word == "uldashd" || word == "uldashdd" || word == "ulth"
                   || word == "ulhwave" || word == "ululdbwave" || word == "ulthd" || word == "ulthdash"
                   || word == "ulldash" || word == "ulthldash" || word == "ulthdashd" || word == "ulthdashdd") {
            s.underline = on;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (word == "strike" || word == "striked") {
            s.strikeOut = on;
        } else if (word == "v") {
            s.hidden = on;
        } else if (word == "super") {
            s.verticalAlignment = QTextCharFormat::AlignSuperScript;
        } else if (word == "sub") {
            s.verticalAlignment = QTextCharFormat::AlignSubScript;
        } else if (word == "nosupersub") {
            s.verticalAlignment = QTextCharFormat::AlignNormal;
        } else if (word == "fs") {
            s.halfPoints = hasParameter ? std::clamp(parameter, 2, 3276) : 24;
        } else if (word == "f") {
            s.font = parameter;
        } else if (word == "cf") {
            s.color = parameter;
        } else if (word == "highlight" || word == "cb") {
            s.highlight = parameter;
        } else if (word == "uc") {
            s.unicodeSkip = std::clamp(parameter, 0, 16);
        }
        // Everything else (tabs stops, margins, languages, revision marks...) leaves the text as it is.
    }

    void fontTableWord(const QByteArray &word, int parameter)
    {
        if (word == "f") {
            finishFontEntry();
            fontNumber = parameter;
        } else if (word == "fcharset") {
            fontCodePage = codePageOfCharset(parameter);
        } else if (word == "cpg") {
            fontCodePage = parameter > 0 ? parameter : fontCodePage;
        }
    }

    void colorTableWord(const QByteArray &word, int parameter)
    {
        const int component = std::clamp(parameter, 0, 255);
        if (word == "red") {
            red = component;
            colorComponentsSet = true;
        } else if (word == "green") {
            green = component;
            colorComponentsSet = true;
        } else if (word == "blue") {
            blue = component;
            colorComponentsSet = true;
        }
    }

    void pictureWord(const QByteArray &word, int parameter)
    {
        if (word == "pngblip")
            picture.kind = RtfPicture::Kind::Png;
        else if (word == "jpegblip")
            picture.kind = RtfPicture::Kind::Jpeg;
        else if (word == "picw")
            picture.width = parameter;
        else if (word == "pich")
            picture.height = parameter;
        else if (word == "picwgoal")
            picture.goalWidth = parameter;
        else if (word == "pichgoal")
            picture.goalHeight = parameter;
        else if (word == "picscalex")
            picture.scaleX = parameter;
        else if (word == "picscaley")
            picture.scaleY = parameter;
    }

    void pictureHexDigit(char c)
    {
        const int value = hexValue(c);
        if (value < 0)
            return;
        if (highNibble < 0) {
            highNibble = value;
        } else if (pictureRoom(1)) {
            picture.data.append(char(highNibble * 16 + value));
            highNibble = -1;
        }
    }

    // Whether the picture being read may grow by this many bytes.
    bool pictureRoom(qsizetype bytes)
    {
        if (pictureBytes + picture.data.size() + bytes <= limits.maxPictureBytes)
            return true;
        stop(QStringLiteral("данные картинок больше %1 МБ").arg(limits.maxPictureBytes / (1024 * 1024)));
        return false;
    }

    // Pictures Qt cannot decode (metafiles) are left out; the text around them stays. The image
    // keeps the bytes it was read from, so that writing does not encode it anew.
    void insertPicture()
    {
        const RtfPicture read = std::exchange(picture, RtfPicture());
        pictureBytes += read.data.size();
        if (read.kind == RtfPicture::Kind::Unknown || read.data.isEmpty())
            return;
        // A PNG or JPEG that cannot be shown stops reading: the editor must not post the tip without it.
        const QString unreadable = QStringLiteral("картинка повреждена или не читается");
        const QSize pixels = read.pixelSize();
        if (pixels.isEmpty()) {
            stop(unreadable);
            return;
        }
        if (picturePixels + qint64(pixels.width()) * pixels.height() > limits.maxPicturePixels) {
            stop(QStringLiteral("картинки больше %1 млн точек")
                     .arg(QLocale(QLocale::Russian).toString(limits.maxPicturePixels / 1'000'000)));
            return;
        }
        picturePixels += qint64(pixels.width()) * pixels.height();
        const QSizeF size = read.displaySize(pixels);
        const QImage image = read.shownImage(size, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
        if (image.isNull()) {
            stop(unreadable);
            return;
        }
        finishText();
        startBlockIfPending();
        // The same picture shown at two sizes is two images.
        const QString name = QStringLiteral("rtf-picture:%1/%2x%3")
                                 .arg(QString::fromLatin1(QCryptographicHash::hash(read.data, QCryptographicHash::Md5).toHex()))
                                 .arg(image.width())
                                 .arg(image.height());
        cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.merge(currentFormat());
        format.setName(name);
        format.setWidth(size.width());
        format.setHeight(size.height());
        keepPictureBytes(format, read);
        cursor.insertImage(format);
        blockEmpty = false;
    }

    void finishFontEntry()
    {
        if (fontNumber >= 0) {
            FontEntry entry;
            entry.codePage = fontCodePage;
            entry.family = decodeCodePage(fontName, fontCodePage ? fontCodePage : documentCodePage).trimmed();
            fonts.insert(fontNumber, entry);
        }
        fontNumber = -1;
        fontCodePage = 0;
        fontName.clear();
    }

    void resetCharacterFormat(GroupState &s) const
    {
        s.bold = s.italic = s.underline = s.strikeOut = s.hidden = false;
        s.verticalAlignment = QTextCharFormat::AlignNormal;
        s.font = defaultFont;
        s.halfPoints = 24;
        s.color = 0;
        s.highlight = 0;
    }

    const QTextCharFormat &currentFormat()
    {
        if (formatChanged) {
            const FormatKey key = formatKey(stack.back());
            if (!currentFormatPointer || key != currentFormatKey) { // most control words change nothing of the look
                auto found = formats.find(key);
                if (found == formats.end())
                    found = formats.emplace(key, formatOf(stack.back())).first;
                currentFormatPointer = &found->second;
                currentFormatKey = key;
            }
            formatChanged = false;
        }
        return *currentFormatPointer;
    }

    QTextCharFormat formatOf(const GroupState &s) const
    {
        QTextCharFormat format;
        const QString family = fonts.value(s.font).family;
        if (!family.isEmpty())
            format.setFontFamilies({family});
        format.setFontPointSize(s.halfPoints / 2.0);
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        format.setFontUnderline(s.underline);
        format.setFontStrikeOut(s.strikeOut);
        if (s.verticalAlignment != QTextCharFormat::AlignNormal)
            format.setVerticalAlignment(s.verticalAlignment);
        if (s.color > 0 && s.color < int(colors.size()) && colors[s.color].isValid())
            format.setForeground(colors[s.color]);
        if (s.highlight > 0 && s.highlight < int(colors.size()) && colors[s.highlight].isValid())
            format.setBackground(colors[s.highlight]);
        return format;
    }

    void appendText(const QString &text)
    {
        QString clean;
        clean.reserve(text.size());
        for (QChar c : text) {
            // Paragraphs come from \par alone; stray control bytes would break blocks in the document.
            if (c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r')
                clean.append(QChar::LineSeparator);
            else if (c.unicode() >= 0x20 || c == u'\t')
                clean.append(c);
        }
        if (clean.isEmpty())
            return;
        if (cellEnded) {
            clean.prepend(u'\t');
            cellEnded = false;
        }
        clean.truncate(textRoom(clean.size()));
        if (clean.isEmpty())
            return;
        const QTextCharFormat &format = currentFormat();
        if (!pendingText.isEmpty() && &format != pendingFormatPointer)
            finishText();
        pendingFormatPointer = &format;
        pendingText += clean;
    }

    // A paragraph is made with the look things have at its start; its end corrects that only when
    // the look changed meanwhile, so many paragraphs cost one call each.
    void startBlockIfPending()
    {
        if (!newBlockPending)
            return;
        insertEmptyParagraphs();
        blockAlignment = stack.empty() ? Qt::AlignLeft : state().alignment;
        blockCharFormat = stack.empty() ? nullptr : &currentFormat();
        QTextBlockFormat format;
        format.setAlignment(blockAlignment);
        cursor.insertBlock(format, blockCharFormat ? *blockCharFormat : QTextCharFormat());
        blockEmpty = true;
        newBlockPending = false;
    }

    void finishText()
    {
        flushBytes();
        if (pendingText.isEmpty())
            return;
        if (runsInParagraph >= limits.maxRunsPerParagraph) {
            if (pendingStop.isEmpty())
                pendingStop = QStringLiteral("в абзаце больше %1 участков разного формата").arg(limits.maxRunsPerParagraph);
            pendingText.clear();
            return;
        }
        startBlockIfPending();
        cursor.insertText(pendingText, *pendingFormatPointer);
        pendingText.clear();
        blockEmpty = false;
        ++runsInParagraph;
    }

    void applyBlockFormat()
    {
        const Qt::Alignment alignment = stack.empty() ? Qt::AlignLeft : state().alignment;
        if (alignment != blockAlignment) {
            QTextBlockFormat format = cursor.blockFormat();
            format.setAlignment(alignment);
            cursor.setBlockFormat(format);
            blockAlignment = alignment;
        }
        if (!stack.empty() && blockEmpty && &currentFormat() != blockCharFormat) {
            blockCharFormat = &currentFormat();
            cursor.setBlockCharFormat(*blockCharFormat); // an empty line keeps the height of its font
        }
    }

    // How much of the text about to be added fits under the cap; reading stops after it when not all does.
    qsizetype textRoom(qsizetype length)
    {
        const qsizetype room = qsizetype(std::max<qint64>(0, limits.maxTextLength - textLength));
        if (length > room && pendingStop.isEmpty())
            pendingStop = QStringLiteral("текст длиннее %1 знаков")
                              .arg(QLocale(QLocale::Russian).toString(limits.maxTextLength));
        const qsizetype taken = std::min(length, room);
        textLength += taken;
        return taken;
    }

    // \par ends a paragraph; the next one begins with the next text, so a closing \par adds no empty line.
    void endParagraph()
    {
        if (textRoom(1) == 0)
            return;
        cellEnded = false;
        runsInParagraph = 0;
        finishText();
        if (newBlockPending && !stack.empty()) {
            emptyParagraph();
            return;
        }
        startBlockIfPending();
        applyBlockFormat();
        newBlockPending = true;
    }

    // An empty paragraph takes the look things have at its end. Empty paragraphs of one look go in
    // together: the document makes a run of them in one call, not one call with its formats each.
    void emptyParagraph()
    {
        const Qt::Alignment alignment = state().alignment;
        const QTextCharFormat *format = &currentFormat();
        if (emptyParagraphs > 0 && (alignment != emptyParagraphsAlignment || format != emptyParagraphsFormat))
            insertEmptyParagraphs();
        emptyParagraphsAlignment = alignment;
        emptyParagraphsFormat = format;
        ++emptyParagraphs;
    }

    void insertEmptyParagraphs()
    {
        if (emptyParagraphs == 0)
            return;
        QTextBlockFormat format;
        format.setAlignment(emptyParagraphsAlignment);
        cursor.insertBlock(format, *emptyParagraphsFormat);
        // The rest take the block format of the one just made.
        if (emptyParagraphs > 1)
            cursor.insertText(QString(emptyParagraphs - 1, QChar::ParagraphSeparator), *emptyParagraphsFormat);
        blockAlignment = emptyParagraphsAlignment;
        blockCharFormat = emptyParagraphsFormat;
        blockEmpty = true;
        emptyParagraphs = 0;
    }

    const QByteArray &data;
    const RtfLimits &limits;
    qsizetype pos = 0;
    bool finished = false;
    QString pendingStop; // set by the text cap, acted on once the text before it is in
    QTextCursor cursor;
    std::vector<GroupState> stack;
    int skipAfterUnicode = 0;
    qint64 textLength = 0;
    int runsInParagraph = 0;
    qint64 pictureBytes = 0;
    qint64 picturePixels = 0;

    int documentCodePage = 1251; // Russian documents often omit \ansicpg; 1251 is what they mean
    int defaultFont = -1;
    QHash<int, FontEntry> fonts;
    int fontNumber = -1;
    int fontCodePage = 0;
    QByteArray fontName;

    std::vector<QColor> colors;
    int red = 0;
    int green = 0;
    int blue = 0;
    bool colorComponentsSet = false;

    RtfPicture picture;
    int highNibble = -1;

    QByteArray bytes;
    int bytesCodePage = 0;
    QString pendingText;
    // Made once per distinct look; the map's nodes keep their address while it grows.
    std::unordered_map<FormatKey, QTextCharFormat, FormatKeyHash> formats;
    const QTextCharFormat *currentFormatPointer = nullptr;
    FormatKey currentFormatKey{};
    const QTextCharFormat *pendingFormatPointer = nullptr;
    bool formatChanged = true;
    bool cellEnded = false;
    bool newBlockPending = false;
    Qt::Alignment blockAlignment; // none yet: the first paragraph is given one at its end
    const QTextCharFormat *blockCharFormat = nullptr;
    bool blockEmpty = true;
    qsizetype emptyParagraphs = 0; // ended, not yet in the document
    Qt::Alignment emptyParagraphsAlignment;
    const QTextCharFormat *emptyParagraphsFormat = nullptr;
};

bool startsAsRtf(const QByteArray &bytes)
{
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < bytes.size() && QChar::isSpace(uchar(bytes.at(start))))
        ++start;
    return bytes.mid(start, 5) == "{\\rtf";
}

} // namespace

RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &document, const RtfLimits &limits)
{
    RtfReadResult result;
    if (!startsAsRtf(rtf))
        return result;
    result.isRtf = true;
    // Loading is no edit: like setHtml(), it leaves no undo steps and an unmodified document.
    const bool undoRedo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        // One edit block: the document is laid out once at its end, not after every run.
        QTextCursor batch(&document);
        batch.beginEditBlock();
        RtfParser parser(rtf, document, limits);
        parser.run();
        batch.endEditBlock();
        result.stoppedBecause = parser.stoppedBecause;
    }
    document.setUndoRedoEnabled(undoRedo);
    document.setModified(false);
    return result;
}

RtfReadResult readRtfOrPlainText(const QByteArray &bytes, QTextDocument &document, const RtfLimits &limits)
{
    RtfReadResult result = readRtf(bytes, document, limits);
    if (result)
        return result;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(bytes);
    document.setPlainText(utf8.hasError() ? decodeCodePage(bytes, 1251) : asUtf8);
    document.setModified(false);
    return result;
}
