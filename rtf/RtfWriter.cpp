#include "rtf/RtfWriter.h"

#include "rtf/RtfCodePage.h"
#include "rtf/RtfPicture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>

namespace {

void appendHexByte(QByteArray &out, int byte)
{
    out += "\\'";
    out += QByteArray::number(byte, 16).rightJustified(2, '0');
}

// Text of one run. Characters beyond ASCII go as \uN followed by their Windows-1251 byte for
// readers without Unicode (unrtf prints that byte), or "?" when the code page has none.
// A blank that is not a single blank between two other characters goes as \'20: readers that
// collapse runs of blanks (unrtf) keep escaped ones, and the protocol's columns rely on them.
QByteArray escapeText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t unit = c.unicode();
        if (unit == u' ') {
            const bool single = i > 0 && i + 1 < text.size() && text.at(i - 1) != u' ' && text.at(i + 1) != u' ';
            if (single)
                out += ' ';
            else
                appendHexByte(out, 0x20);
        } else if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += char(unit);
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit == QChar::LineSeparator || unit == u'\n') {
            out += "\\line ";
        } else if (unit < 0x20 || unit == QChar::ObjectReplacementCharacter) {
            // control characters and embedded objects have no text to write
        } else if (unit < 0x80) {
            out += char(unit);
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(unit)));
            const int byte = windows1251Byte(c);
            if (byte >= 0)
                appendHexByte(out, byte);
            else
                out += '?';
        }
    }
    return out;
}

// Font names are plain words in the font table; a name cannot hold the table's own delimiters.
QByteArray escapeFontName(const QString &family)
{
    QByteArray out;
    for (QChar c : family) {
        if (c == u';' || c == u'\\' || c == u'{' || c == u'}' || c.unicode() < 0x20)
            continue;
        const int byte = windows1251Byte(c);
        if (byte < 0)
            out += '?';
        else if (byte < 0x80)
            out += char(byte);
        else
            appendHexByte(out, byte);
    }
    return out;
}

// \ansicpg1251 names the code page of the bytes; fonts say \fcharset1 (the document's code page)
// rather than the Cyrillic set 204, which unrtf turns into broken text.
QByteArray header(const QStringList &families, const QList<QColor> &colors)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < families.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset1 " + escapeFontName(families.at(i)) + ";}";
    out += "}\n";
    if (!colors.isEmpty()) {
        out += "{\\colortbl;";
        for (const QColor &color : colors)
            out += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green())
                + "\\blue" + QByteArray::number(color.blue()) + ";";
        out += "}\n";
    }
    return out;
}

int halfPoints(const QFont &font)
{
    double points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 72.0 / 96.0;
    if (points <= 0)
        points = 12;
    return std::max(2, int(std::lround(points * 2)));
}

// Collects the fonts and colours a document uses, in order of first use.
class DocumentWriter
{
public:
    explicit DocumentWriter(const QTextDocument &document) : document(document)
    {
        families.append(familyOf(document.defaultFont()));
    }

    QByteArray write()
    {
        QByteArray body;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            body += "\\pard\\plain" + alignment(block.blockFormat().alignment()) + properties(block.charFormat()) + ' ';
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                if (fragment.charFormat().isImageFormat()) {
                    // In a group with the run's properties, so the picture keeps its place's look.
                    const QByteArray picture = pictureGroup(fragment.charFormat().toImageFormat());
                    if (picture.isEmpty())
                        continue;
                    body += "{\\plain" + properties(fragment.charFormat()) + ' ';
                    for (qsizetype i = 0; i < fragment.length(); ++i)
                        body += picture;
                    body += '}';
                    continue;
                }
                const QByteArray text = escapeText(fragment.text());
                if (!text.isEmpty())
                    body += "{\\plain" + properties(fragment.charFormat()) + ' ' + text + '}';
            }
            body += "\\par\n";
        }
        return header(families, colors) + body + "}\n";
    }

private:
    static QString familyOf(const QFont &font)
    {
        const QStringList familyList = font.families();
        return familyList.isEmpty() ? font.family() : familyList.first();
    }

    QByteArray pictureGroup(const QTextImageFormat &format) const
    {
        const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image;
        if (resource.typeId() == QMetaType::QImage)
            image = resource.value<QImage>();
        else if (resource.typeId() == QMetaType::QPixmap)
            image = resource.value<QPixmap>().toImage();
        else if (resource.typeId() == QMetaType::QByteArray)
            image = QImage::fromData(resource.toByteArray());
        if (image.isNull())
            return {};
        // A document may give one side only; the other keeps the picture's proportions.
        QSizeF size(format.width(), format.height());
        if (size.width() <= 0 && size.height() > 0)
            size.setWidth(size.height() * image.width() / image.height());
        if (size.height() <= 0 && size.width() > 0)
            size.setHeight(size.width() * image.height() / image.width());
        return rtfPictureGroup(format, image, size);
    }

    static QByteArray alignment(Qt::Alignment align)
    {
        if (align & Qt::AlignHCenter)
            return "\\qc";
        if (align & Qt::AlignJustify)
            return "\\qj";
        if (align & Qt::AlignRight)
            return "\\qr";
        return "\\ql";
    }

    QByteArray properties(const QTextCharFormat &format)
    {
        const QFont font = format.font().resolve(document.defaultFont());
        QString family = familyOf(font);
        qsizetype fontIndex = families.indexOf(family);
        if (fontIndex < 0) {
            families.append(family);
            fontIndex = families.size() - 1;
        }
        QByteArray out = "\\f" + QByteArray::number(fontIndex) + "\\fs" + QByteArray::number(halfPoints(font));
        if (font.bold())
            out += "\\b";
        if (font.italic())
            out += "\\i";
        if (font.underline())
            out += "\\ul";
        if (font.strikeOut())
            out += "\\strike";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
        return out;
    }

    qsizetype colorIndex(const QColor &color)
    {
        const QColor opaque = color.toRgb();
        qsizetype index = colors.indexOf(opaque);
        if (index < 0) {
            colors.append(opaque);
            index = colors.size() - 1;
        }
        return index + 1; // entry 0 of the table is the automatic colour
    }

    const QTextDocument &document;
    QStringList families;
    QList<QColor> colors;
};

} // namespace

QByteArray rtfFromDocument(const QTextDocument &document)
{
    return DocumentWriter(document).write();
}

QByteArray rtfFromLines(const QStringList &lines, const QString &fontFamily, int pointSize)
{
    QByteArray out = header({fontFamily}, {});
    out += "\\pard\\plain\\f0\\fs" + QByteArray::number(pointSize > 0 ? pointSize * 2 : 24) + '\n';
    for (const QString &line : lines)
        out += escapeText(line) + "\\par\n";
    return out + "}\n";
}
