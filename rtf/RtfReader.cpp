/*
 * Turns RTF bytes into the contents of a QTextDocument, or falls back to plain text when the bytes
 * do not begin as RTF. RtfParser pulls one token at a time and keeps a stack of group states; the
 * state on top says where text goes (document, font table, colour table, picture or nowhere) and
 * how it looks. Text bytes collect in a buffer that has to be flushed before the state changes or
 * other content is added, since the builder is given the same stack. A cap that is reached ends in
 * stop(), and the document keeps what it has.
 */
#include "rtf/RtfReader.h"

#include "rtf/RtfCodePage.h"
#include "rtf/RtfDestinations.h"
#include "rtf/RtfDocumentBuilder.h"
#include "rtf/RtfGroupState.h"
#include "rtf/RtfTokenizer.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

// Control words that stand for one character.
const QHash<QByteArray, char16_t> &characterWords()
{
    // Built on the first call and shared afterwards. \line maps to U+2028, the line separator, so
    // the break stays inside its paragraph, unlike \par, which ends one.
    static const QHash<QByteArray, char16_t> words = {
        {"tab", u'\t'}, {"line", 0x2028},
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022},
        {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
        {"zwj", 0x200D}, {"zwnj", 0x200C}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
    };
    return words;
}

bool isUnderlineWord(const QByteArray &word)
{
    return word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulwave" || word == "uldash"
        || word == "uldashd" || word == "uldashdd" || word == "ulth" || word == "ulhwave" || word == "ululdbwave"
        || word == "ulthd" || word == "ulthdash" || word == "ulldash" || word == "ulthldash" || word == "ulthdashd"
        || word == "ulthdashdd";
}

// Follows the groups and their control words, decodes the text in its code page and hands it,
// the tables and the pictures to where they belong.
class RtfParser
{
public:
    // The input and the limits are kept by reference, so both have to outlive the parser.
    RtfParser(const QByteArray &rtf, QTextDocument &document, const RtfLimits &limits)
        : tokens(rtf), limits(limits), pictures(limits.maxPictureBytes),
          builder(document, limits, stack, fonts, colors) {}

    QString stoppedBecause;

    // A cap the builder reports through pendingStop() takes effect before the next token is read.
    // The check after the loop passes its reason to stop(), also when the last token has already
    // set finished.
    void run()
    {
        while (!finished) {
            if (!builder.pendingStop().isEmpty())
                break;
            const RtfToken token = tokens.next();
            switch (token.kind) {
            case RtfToken::Kind::End:
                finishDocument();  // a truncated document keeps what it has
                return;
            case RtfToken::Kind::OpenGroup:
                openGroup();
                break;
            case RtfToken::Kind::CloseGroup:
                closeGroup();
                break;
            case RtfToken::Kind::Word:
                controlWord(token.word, token.hasParameter, token.parameter);
                break;
            case RtfToken::Kind::Binary:
                binary(token.binary);
                break;
            case RtfToken::Kind::Symbol:
                controlSymbol(token.byte);
                break;
            case RtfToken::Kind::HexByte:
                hexByte(token.byte);
                break;
            case RtfToken::Kind::Byte:
                textByte(token.byte);
                break;
            }
        }
        if (!builder.pendingStop().isEmpty())
            stop(builder.pendingStop());
    }

private:
    // Needs a non-empty stack, which callers check first: it is empty before the first brace and
    // after the last one.
    RtfGroupState &state() { return stack.back(); }

    void openGroup()
    {
        flushBytes();
        skipAfterUnicode = 0;
        // With the default limit of 1000, the 1001st group open at once stops reading.
        if (int(stack.size()) >= limits.maxGroupDepth) {
            stop(QStringLiteral("группы вложены глубже %1 уровней").arg(limits.maxGroupDepth));
            return;
        }
        // The new group starts as a copy of the enclosing one, so it inherits format and
        // destination, and the pop in closeGroup() undoes its changes.
        stack.push_back(stack.empty() ? RtfGroupState() : state());
    }

    void closeGroup()
    {
        // Pending bytes belong to the closing group, so they go out while its state is still on
        // the stack.
        flushBytes();
        builder.formatMayHaveChanged();
        skipAfterUnicode = 0;
        if (stack.empty()) {
            finished = true;
            return;
        }
        if (stack.size() == 1) {
            finishDocument();  // the document's own group has ended; what follows is not part of it
            // Popped only now, because the final flush and builder.finish() come before the last
            // state may go.
            stack.pop_back();
            return;
        }
        // Copied before the pop, which destroys the state they are read from.
        const RtfDestination closing = state().destination;
        const bool hidden = state().hidden;
        stack.pop_back();
        // Groups inside the table inherit its destination, so {\fonttbl{\f0 Arial;}} gets here
        // twice, once for the entry and once for the table.
        if (closing == RtfDestination::FontTable)
            fonts.finishEntry();
        if (closing == RtfDestination::FontTable || closing == RtfDestination::ColorTable)
            builder.tablesChanged();
        // Groups nested in a picture have the picture destination too; only the outermost one,
        // whose parent has another destination, inserts the picture.
        if (closing == RtfDestination::Picture && state().destination != RtfDestination::Picture && !hidden) {
            const QString problem = builder.insertPicture(pictures.take());
            if (!problem.isEmpty())
                stop(problem);
        }
    }

    // Reading ends here; what was read so far stays in the document.
    void stop(const QString &reason)
    {
        // The first reason stands; later ones do not replace it.
        if (stoppedBecause.isEmpty())
            stoppedBecause = reason;
        // A cap may be noticed after the document's last brace, and the builder must not be
        // finished twice.
        if (!finished)
            finishDocument();
    }

    void finishDocument()
    {
        // Text still in the buffer has to reach the builder before finish().
        flushBytes();
        builder.finish();
        finished = true;
    }

    void binary(QByteArrayView data)
    {
        // Raw data counts only inside a picture. Elsewhere it is dropped here, the tokenizer
        // having already stepped over it.
        flushBytes();
        if (!stack.empty() && state().destination == RtfDestination::Picture && !pictures.binary(data))
            stop(pictures.overCap());
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '*':
            // Ignorable destinations are skipped, save the picture Word and LibreOffice put in \shppict.
            flushBytes();
            // The tokenizer stands just behind \*, so the peek sees the destination's name. Skip
            // lasts until the group closes, and groups inside inherit it.
            if (!stack.empty() && !tokens.nextIsWord("shppict"))
                state().destination = RtfDestination::Skip;
            return;
        case '~':
            character(0x00A0);
            return;
        case '_':
            character(0x2011);
            return;
        default:  // optional hyphen, index marks and the like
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
        // Bytes outside the groups are dropped, among them a byte order mark before the first
        // brace.
        if (stack.empty())
            return;
        switch (state().destination) {
        case RtfDestination::Text:
            // The count is used up before the hidden test, so fallback bytes in hidden text are
            // counted off as well.
            if (consumeSkipped() || state().hidden)
                return;
            appendByte(c);
            return;
        case RtfDestination::FontTable:
            fonts.byte(c);
            return;
        case RtfDestination::ColorTable:
            colors.byte(c);
            return;
        case RtfDestination::Picture:
            if (!pictures.hexDigit(c))
                stop(pictures.overCap());
            return;
        case RtfDestination::Skip:
            return;
        }
    }

    // Escaped bytes matter in font names and text only; inside a picture \'hh is not taken as
    // picture data.
    void hexByte(char c)
    {
        if (stack.empty())
            return;
        if (state().destination == RtfDestination::FontTable)
            fonts.nameByte(c);
        else if (state().destination == RtfDestination::Text)
            textByte(c);
    }

    // The buffer holds bytes of one code page, so a font with another page flushes it first. The
    // size test allows two bytes for each character that still fits: with room for 10 characters,
    // the 23rd byte forces a flush.
    void appendByte(char c)
    {
        const int codePage = fonts.codePageOf(stack.back().font);
        if (!bytes.isEmpty() && codePage != bytesCodePage)
            flushBytes();
        bytesCodePage = codePage;
        bytes.append(c);
        // Bytes beyond what the text cap can still take are not kept; flushing them stops reading.
        if (bytes.size() > 2 * builder.textRoomLeft() + 2)
            flushBytes();
    }

    void flushBytes()
    {
        if (bytes.isEmpty())
            return;
        // Decoded as a run and not byte by byte, because a character takes two bytes in some code
        // pages.
        const QString text = decodeCodePage(bytes, bytesCodePage);
        bytes.clear();
        builder.appendText(text);
    }

    void character(char16_t unit)
    {
        // Flushed first so that the character lands behind the bytes read before it.
        flushBytes();
        if (stack.empty() || state().destination != RtfDestination::Text)
            return;
        if (consumeSkipped() || state().hidden)
            return;
        builder.appendText(QString(QChar(unit)));
    }

    void controlWord(const QByteArray &word, bool hasParameter, int parameter)
    {
        flushBytes();
        if (stack.empty())
            return;
        // A reference, so the assignments below change the group on top of the stack and are gone
        // when it closes.
        RtfGroupState &s = state();
        // Tables and pictures take their words themselves: \f inside the font table goes to fonts
        // and leaves s.font alone.
        switch (s.destination) {
        case RtfDestination::Skip:
            return;
        case RtfDestination::FontTable:
            fonts.word(word, parameter);
            return;
        case RtfDestination::ColorTable:
            colors.word(word, parameter);
            return;
        case RtfDestination::Picture:
            pictures.word(word, parameter);
            return;
        case RtfDestination::Text:
            break;
        }

        if (word == "u") {
            if (!hasParameter)
                return;
            // \uN is a signed 16-bit unit; anything outside that is damage, shown as such.
            const bool valid = parameter >= -32768 && parameter <= 65535;
            character(valid ? char16_t(parameter < 0 ? parameter + 65536 : parameter) : char16_t(QChar::ReplacementCharacter));
            // Set after character(), which would otherwise use up the count and drop the very
            // character it belongs to.
            skipAfterUnicode = s.unicodeSkip;
            return;
        }
        builder.formatMayHaveChanged();
        // A whole control word counts as one fallback character and then has no effect.
        if (consumeSkipped())
            return;

        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParameter || parameter != 0;
        if (word == "fonttbl") {
            s.destination = RtfDestination::FontTable;
        } else if (word == "pict") {
            s.destination = RtfDestination::Picture;
            pictures.start();
        } else if (word == "colortbl") {
            s.destination = RtfDestination::ColorTable;
            colors.start();
        } else if (isSkippedDestination(word)) {
            s.destination = RtfDestination::Skip;
        } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
            // Section breaks, page breaks and table rows are reduced to paragraph ends.
            builder.endParagraph();
        } else if (word == "cell" || word == "nestcell") {
            builder.endCell();
        } else if (const auto found = characterWords().constFind(word); found != characterWords().constEnd()) {
            character(*found);
        } else if (word == "ansicpg") {
            if (parameter > 0)
                fonts.documentCodePage = parameter;
        } else if (word == "mac") {
            fonts.documentCodePage = 10000;
        } else if (word == "pc") {
            fonts.documentCodePage = 437;
        } else if (word == "pca") {
            fonts.documentCodePage = 850;
        } else if (word == "deff") {
            // Kept for \plain and given to the current group as well; groups opened inside it
            // inherit the font from there.
            defaultFont = parameter;
            s.font = parameter;
        } else if (word == "plain") {
            resetCharacterFormat(s);
        } else if (word == "pard" || word == "ql") {
            // Alignment is the one paragraph setting changed here, so it is all that \pard resets.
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
        } else if (isUnderlineWord(word)) {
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
            // Sizes are in half points: \fs24 is 12 points, and the clamp keeps them between 1 and
            // 1638 points.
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

    void resetCharacterFormat(RtfGroupState &s) const
    {
        s.bold = s.italic = s.underline = s.strikeOut = s.hidden = false;
        s.verticalAlignment = QTextCharFormat::AlignNormal;
        s.font = defaultFont;
        s.halfPoints = 24;
        s.color = 0;
        s.highlight = 0;
    }

    RtfTokenizer tokens;
    const RtfLimits &limits;
    bool finished = false;
    std::vector<RtfGroupState> stack;
    int skipAfterUnicode = 0;
    // Stays -1 until \deff names a font.
    int defaultFont = -1;
    RtfFontTable fonts;
    RtfColorTable colors;
    RtfPictureReader pictures;
    QByteArray bytes;  // text not decoded yet, all in one code page
    int bytesCodePage = 0;
    // Declared last: members are constructed in this order, and the builder is given stack, fonts
    // and colors.
    RtfDocumentBuilder builder;
};

bool startsAsRtf(const QByteArray &bytes)
{
    qsizetype start = 0;
    // The mark and leading blanks are passed over for this test only; the parser gets the full
    // input and drops them as bytes outside a group.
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
    // Switched off first so that neither clear() nor the parser's edits are recorded; the caller's
    // setting returns once the edit block has ended.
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
    // Comes last, since the edits above mark the document as modified.
    document.setModified(false);
    return result;
}

RtfReadResult readRtfOrPlainText(const QByteArray &bytes, QTextDocument &document, const RtfLimits &limits)
{
    RtfReadResult result = readRtf(bytes, document, limits);
    if (result)
        return result;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Has to be stored as a QString before hasError() is asked: decode() returns a lazy object,
    // and the conversion does the decoding.
    const QString asUtf8 = utf8.decode(bytes);
    // The bytes CF F0 are not valid UTF-8, for example, and become two Cyrillic letters through
    // Windows-1251.
    document.setPlainText(utf8.hasError() ? decodeCodePage(bytes, 1251) : asUtf8);
    document.setModified(false);
    return result;
}
