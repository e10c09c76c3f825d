#pragma once

#include "rtf/RtfGroupState.h"
#include "rtf/RtfReader.h"

#include <QString>
#include <QTextCursor>
#include <unordered_map>
#include <vector>

class QTextDocument;
class RtfColorTable;
class RtfFontTable;
struct RtfPicture;

// Puts what the reader reads into the document: runs of text in their character format,
// paragraphs with their alignment, pictures. It takes the look from the innermost open group and
// keeps the caps on text length, runs per paragraph and picture pixels.
class RtfDocumentBuilder
{
public:
    RtfDocumentBuilder(QTextDocument &document, const RtfLimits &limits, const std::vector<RtfGroupState> &groups,
                       const RtfFontTable &fonts, const RtfColorTable &colors);

    // Set by the text and run caps; the reader stops once the text before it is in.
    const QString &pendingStop() const { return m_pendingStop; }
    // How many more characters the text cap lets in.
    qint64 textRoomLeft() const { return m_limits.maxTextLength - m_textLength; }

    // A control word or a closing brace may have changed the look of what follows.
    void formatMayHaveChanged() { m_formatChanged = true; }
    // Formats made so far may name fonts or colours that a table just read has changed.
    void tablesChanged();
    void appendText(const QString &text);
    void endCell() { m_cellEnded = true; }  // cells of a row read as one line, separated by tabs
    void endParagraph();
    // Empty when the picture is in (or is of a kind left out); otherwise why reading stops.
    QString insertPicture(const RtfPicture &picture);
    // The text after the last \par is the last paragraph, formatted as things stand at the end.
    void finish();

private:
    struct FormatKey
    {
        bool bold, italic, underline, strikeOut;
        int verticalAlignment, font, halfPoints, color, highlight;
        bool operator==(const FormatKey &) const = default;
    };
    struct FormatKeyHash
    {
        size_t operator()(const FormatKey &key) const;
    };
    static FormatKey formatKey(const RtfGroupState &s);

    const RtfGroupState *group() const { return m_groups.empty() ? nullptr : &m_groups.back(); }
    const QTextCharFormat &currentFormat();
    QTextCharFormat formatOf(const RtfGroupState &s) const;
    void startBlockIfPending();
    void finishText();
    void applyBlockFormat();
    qsizetype textRoom(qsizetype length);
    void emptyParagraph();
    void insertEmptyParagraphs();

    const RtfLimits &m_limits;
    const std::vector<RtfGroupState> &m_groups;
    const RtfFontTable &m_fonts;
    const RtfColorTable &m_colors;
    QTextCursor m_cursor;
    QString m_pendingStop;
    qint64 m_textLength = 0;
    int m_runsInParagraph = 0;
    qint64 m_picturePixels = 0;

    QString m_pendingText;
    // Made once per distinct look; the map's nodes keep their address while it grows.
    std::unordered_map<FormatKey, QTextCharFormat, FormatKeyHash> m_formats;
    const QTextCharFormat *m_currentFormat = nullptr;
    FormatKey m_currentFormatKey{};
    const QTextCharFormat *m_pendingFormat = nullptr;
    bool m_formatChanged = true;
    bool m_cellEnded = false;
    bool m_newBlockPending = false;
    Qt::Alignment m_blockAlignment;  // none yet: the first paragraph is given one at its end
    const QTextCharFormat *m_blockCharFormat = nullptr;
    bool m_blockEmpty = true;
    qsizetype m_emptyParagraphs = 0;  // ended, not yet in the document
    Qt::Alignment m_emptyParagraphsAlignment;
    const QTextCharFormat *m_emptyParagraphsFormat = nullptr;
};
