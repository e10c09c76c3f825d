#include "rtf/RtfDocumentBuilder.h"

#include "rtf/RtfDestinations.h"
#include "rtf/RtfPicture.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocale>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>

size_t RtfDocumentBuilder::FormatKeyHash::operator()(const FormatKey &key) const
{
    return qHashMulti(0, key.bold, key.italic, key.underline, key.strikeOut, key.verticalAlignment, key.font,
                      key.halfPoints, key.color, key.highlight);
}

// The state's character format as a hash key: documents switch among a few formats many times.
RtfDocumentBuilder::FormatKey RtfDocumentBuilder::formatKey(const RtfGroupState &s)
{
    return {s.bold, s.italic, s.underline, s.strikeOut, int(s.verticalAlignment), s.font, s.halfPoints, s.color, s.highlight};
}

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument &document, const RtfLimits &limits,
                                       const std::vector<RtfGroupState> &groups, const RtfFontTable &fonts,
                                       const RtfColorTable &colors)
    : m_limits(limits), m_groups(groups), m_fonts(fonts), m_colors(colors), m_cursor(&document)
{
}

void RtfDocumentBuilder::tablesChanged()
{
    finishText();
    insertEmptyParagraphs();
    m_formats.clear();
    m_currentFormat = nullptr;
    m_blockCharFormat = nullptr;
}

const QTextCharFormat &RtfDocumentBuilder::currentFormat()
{
    if (m_formatChanged) {
        const FormatKey key = formatKey(m_groups.back());
        if (!m_currentFormat || key != m_currentFormatKey) {  // most control words change nothing of the look
            auto found = m_formats.find(key);
            if (found == m_formats.end())
                found = m_formats.emplace(key, formatOf(m_groups.back())).first;
            m_currentFormat = &found->second;
            m_currentFormatKey = key;
        }
        m_formatChanged = false;
    }
    return *m_currentFormat;
}

QTextCharFormat RtfDocumentBuilder::formatOf(const RtfGroupState &s) const
{
    QTextCharFormat format;
    const QString family = m_fonts.familyOf(s.font);
    if (!family.isEmpty())
        format.setFontFamilies({family});
    format.setFontPointSize(s.halfPoints / 2.0);
    format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.italic);
    format.setFontUnderline(s.underline);
    format.setFontStrikeOut(s.strikeOut);
    if (s.verticalAlignment != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(s.verticalAlignment);
    if (const QColor color = m_colors.color(s.color); color.isValid())
        format.setForeground(color);
    if (const QColor color = m_colors.color(s.highlight); color.isValid())
        format.setBackground(color);
    return format;
}

void RtfDocumentBuilder::appendText(const QString &text)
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
    if (m_cellEnded) {
        clean.prepend(u'\t');
        m_cellEnded = false;
    }
    clean.truncate(textRoom(clean.size()));
    if (clean.isEmpty())
        return;
    const QTextCharFormat &format = currentFormat();
    if (!m_pendingText.isEmpty() && &format != m_pendingFormat)
        finishText();
    m_pendingFormat = &format;
    m_pendingText += clean;
}

// A paragraph is made with the look things have at its start; its end corrects that only when
// the look changed meanwhile, so many paragraphs cost one call each.
void RtfDocumentBuilder::startBlockIfPending()
{
    if (!m_newBlockPending)
        return;
    insertEmptyParagraphs();
    m_blockAlignment = group() ? group()->alignment : Qt::AlignLeft;
    m_blockCharFormat = group() ? &currentFormat() : nullptr;
    QTextBlockFormat format;
    format.setAlignment(m_blockAlignment);
    m_cursor.insertBlock(format, m_blockCharFormat ? *m_blockCharFormat : QTextCharFormat());
    m_blockEmpty = true;
    m_newBlockPending = false;
}

void RtfDocumentBuilder::finishText()
{
    if (m_pendingText.isEmpty())
        return;
    if (m_runsInParagraph >= m_limits.maxRunsPerParagraph) {
        if (m_pendingStop.isEmpty())
            m_pendingStop = QStringLiteral("в абзаце больше %1 участков разного формата").arg(m_limits.maxRunsPerParagraph);
        m_pendingText.clear();
        return;
    }
    startBlockIfPending();
    m_cursor.insertText(m_pendingText, *m_pendingFormat);
    m_pendingText.clear();
    m_blockEmpty = false;
    ++m_runsInParagraph;
}

void RtfDocumentBuilder::applyBlockFormat()
{
    const Qt::Alignment alignment = group() ? group()->alignment : Qt::AlignLeft;
    if (alignment != m_blockAlignment) {
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setAlignment(alignment);
        m_cursor.setBlockFormat(format);
        m_blockAlignment = alignment;
    }
    if (group() && m_blockEmpty && &currentFormat() != m_blockCharFormat) {
        m_blockCharFormat = &currentFormat();
        m_cursor.setBlockCharFormat(*m_blockCharFormat);  // an empty line keeps the height of its font
    }
}

// How much of the text about to be added fits under the cap; reading stops after it when not all does.
qsizetype RtfDocumentBuilder::textRoom(qsizetype length)
{
    const qsizetype room = qsizetype(std::max<qint64>(0, m_limits.maxTextLength - m_textLength));
    if (length > room && m_pendingStop.isEmpty())
        m_pendingStop = QStringLiteral("текст длиннее %1 знаков").arg(QLocale(QLocale::Russian).toString(m_limits.maxTextLength));
    const qsizetype taken = std::min(length, room);
    m_textLength += taken;
    return taken;
}

// \par ends a paragraph; the next one begins with the next text, so a closing \par adds no empty line.
void RtfDocumentBuilder::endParagraph()
{
    if (textRoom(1) == 0)
        return;
    m_cellEnded = false;
    m_runsInParagraph = 0;
    finishText();
    if (m_newBlockPending && group()) {
        emptyParagraph();
        return;
    }
    startBlockIfPending();
    applyBlockFormat();
    m_newBlockPending = true;
}

// An empty paragraph takes the look things have at its end. Empty paragraphs of one look go in
// together: the document makes a run of them in one call, not one call with its formats each.
void RtfDocumentBuilder::emptyParagraph()
{
    const Qt::Alignment alignment = group()->alignment;
    const QTextCharFormat *format = &currentFormat();
    if (m_emptyParagraphs > 0 && (alignment != m_emptyParagraphsAlignment || format != m_emptyParagraphsFormat))
        insertEmptyParagraphs();
    m_emptyParagraphsAlignment = alignment;
    m_emptyParagraphsFormat = format;
    ++m_emptyParagraphs;
}

void RtfDocumentBuilder::insertEmptyParagraphs()
{
    if (m_emptyParagraphs == 0)
        return;
    QTextBlockFormat format;
    format.setAlignment(m_emptyParagraphsAlignment);
    m_cursor.insertBlock(format, *m_emptyParagraphsFormat);
    // The rest take the block format of the one just made.
    if (m_emptyParagraphs > 1)
        m_cursor.insertText(QString(m_emptyParagraphs - 1, QChar::ParagraphSeparator), *m_emptyParagraphsFormat);
    m_blockAlignment = m_emptyParagraphsAlignment;
    m_blockCharFormat = m_emptyParagraphsFormat;
    m_blockEmpty = true;
    m_emptyParagraphs = 0;
}

// Pictures Qt cannot decode (metafiles) are left out; the text around them stays. The image
// keeps the bytes it was read from, so that writing does not encode it anew.
QString RtfDocumentBuilder::insertPicture(const RtfPicture &read)
{
    if (read.kind == RtfPicture::Kind::Unknown || read.data.isEmpty())
        return {};
    // A PNG or JPEG that cannot be shown stops reading: the editor must not post the tip without it.
    const QString unreadable = QStringLiteral("картинка повреждена или не читается");
    const QSize pixels = read.pixelSize();
    if (pixels.isEmpty())
        return unreadable;
    if (m_picturePixels + qint64(pixels.width()) * pixels.height() > m_limits.maxPicturePixels)
        return QStringLiteral("картинки больше %1 млн точек")
            .arg(QLocale(QLocale::Russian).toString(m_limits.maxPicturePixels / 1'000'000));
    m_picturePixels += qint64(pixels.width()) * pixels.height();
    const QSizeF size = read.displaySize(pixels);
    const QImage image = read.shownImage(size, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    if (image.isNull())
        return unreadable;
    finishText();
    startBlockIfPending();
    // The same picture shown at two sizes is two images.
    const QString name = QStringLiteral("rtf-picture:%1/%2x%3")
                             .arg(QString::fromLatin1(QCryptographicHash::hash(read.data, QCryptographicHash::Md5).toHex()))
                             .arg(image.width())
                             .arg(image.height());
    m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.merge(currentFormat());
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    keepPictureBytes(format, read);
    m_cursor.insertImage(format);
    m_blockEmpty = false;
    return {};
}

void RtfDocumentBuilder::finish()
{
    finishText();
    insertEmptyParagraphs();
    if (!m_newBlockPending && group())
        applyBlockFormat();
}
