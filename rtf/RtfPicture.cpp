/*
 * Measures and decodes pictures read from RTF, and writes pictures back as \pict groups. On
 * reading, pixelSize gives the stored size, displaySize turns it into the size on the page, and
 * shownImage decodes for that size, possibly reduced. keepPictureBytes attaches the source bytes
 * and kind to the image format, and rtfPictureGroup later takes them from there, so both must use
 * the same two properties. Sizes are pixels in memory and twips in the RTF text.
 */
#include "rtf/RtfPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextImageFormat>

#include <algorithm>
#include <cmath>

namespace {

constexpr double twipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch

const char *formatName(RtfPicture::Kind kind)
{
    switch (kind) {
    case RtfPicture::Kind::Png:
        return "PNG";
    case RtfPicture::Kind::Jpeg:
        return "JPEG";
    case RtfPicture::Kind::Unknown:
        break;
    }
    return nullptr;
}

const char *blipWord(RtfPicture::Kind kind)
{
    return kind == RtfPicture::Kind::Jpeg ? "\\jpegblip" : "\\pngblip";
}

QByteArray pictureGroup(RtfPicture::Kind kind, const QByteArray &data, QSize pixels, QSizeF displaySize)
{
    // With no usable display size the picture is written at one screen pixel per picture pixel.
    if (displaySize.width() <= 0 || displaySize.height() <= 0)
        displaySize = pixels;
    QByteArray out;
    // Two hex digits a byte, one line break per 64 bytes, and some space for the header.
    out.reserve(data.size() * 2 + data.size() / 64 + 128);
    // A width of 100 pixels is written as \picwgoal1500. No scale words are written, so
    // displaySize reads the group back at 100 percent.
    out += QByteArray("{\\pict") + blipWord(kind) + "\\picw" + QByteArray::number(pixels.width()) + "\\pich"
        + QByteArray::number(pixels.height()) + "\\picwgoal" + QByteArray::number(std::lround(displaySize.width() * twipsPerPixel))
        + "\\pichgoal" + QByteArray::number(std::lround(displaySize.height() * twipsPerPixel)) + "\n";
    const QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out += QByteArrayView(hex).sliced(i, std::min<qsizetype>(128, hex.size() - i));
        out += '\n';
    }
    return out + "}";
}

} // namespace

QSize RtfPicture::pixelSize() const
{
    const char *format = formatName(kind);
    if (!format)
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Asks the reader for the size without decoding the picture; the result is invalid when the
    // size cannot be read.
    return QImageReader(&buffer, format).size();
}

QImage RtfPicture::shownImage(QSizeF displaySize, qreal devicePixelRatio) const
{
    const char *format = formatName(kind);
    if (!format)
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize pixels = reader.size();
    // Rounded up so that the target has no fewer pixels than the screen needs. Shown 100 wide at a
    // ratio of 2, it is 200, so a 400-pixel width qualifies for reduction and 399 does not.
    const QSize needed(int(std::ceil(displaySize.width() * devicePixelRatio)), int(std::ceil(displaySize.height() * devicePixelRatio)));
    // Only a picture at least twice as large each way is reduced; a slightly larger one keeps every pixel.
    if (!needed.isEmpty() && pixels.width() >= 2 * needed.width() && pixels.height() >= 2 * needed.height())
        reader.setScaledSize(needed);
    return reader.read();
}

QSizeF RtfPicture::displaySize(QSize pixels) const
{
    // A goal of 3000 twips is 200 pixels, and \picscalex50 makes it 100. A missing, zero or
    // negative goal falls back to the pixel size, and such a scale to 100.
    const double baseWidth = goalWidth > 0 ? goalWidth / twipsPerPixel : pixels.width();
    const double baseHeight = goalHeight > 0 ? goalHeight / twipsPerPixel : pixels.height();
    return {baseWidth * (scaleX > 0 ? scaleX : 100) / 100.0, baseHeight * (scaleY > 0 ? scaleY : 100) / 100.0};
}

void keepPictureBytes(QTextImageFormat &format, const RtfPicture &picture)
{
    format.setProperty(rtfPictureBytesProperty, picture.data);
    format.setProperty(rtfPictureKindProperty, int(picture.kind));
}

QByteArray rtfPictureGroup(const QTextImageFormat &format, const QImage &image, QSizeF displaySize)
{
    if (image.isNull())
        return {};
    const auto kind = RtfPicture::Kind(format.intProperty(rtfPictureKindProperty));
    const QByteArray stored = format.property(rtfPictureBytesProperty).toByteArray();
    if (formatName(kind) && !stored.isEmpty()) {
        // The image shown may be a reduced copy; the bytes written are the original's.
        RtfPicture original;
        original.kind = kind;
        original.data = stored;
        const QSize pixels = original.pixelSize();
        // If the stored bytes no longer yield a size, the shown image's size goes into the header
        // instead.
        return pictureGroup(kind, stored, pixels.isEmpty() ? image.size() : pixels, displaySize);
    }
    // Images without a usable kind and stored bytes are encoded as PNG, which loses no pixels. An
    // empty result means that encoding failed or there was no image.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return pictureGroup(RtfPicture::Kind::Png, png, image.size(), displaySize);
}
