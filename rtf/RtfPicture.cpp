#include "rtf/RtfPicture.h"

#include <QBuffer>

#include <cmath>

namespace {

constexpr double twipsPerPixel = 15.0; // 1440 twips an inch, 96 pixels an inch

} // namespace

QImage RtfPicture::image() const
{
    switch (kind) {
    case Kind::Png:
        return QImage::fromData(data, "PNG");
    case Kind::Jpeg:
        return QImage::fromData(data, "JPEG");
    case Kind::Unknown:
        break;
    }
    return {};
}

QSizeF RtfPicture::displaySize(const QImage &image) const
{
    const double baseWidth = goalWidth > 0 ? goalWidth / twipsPerPixel : image.width();
    const double baseHeight = goalHeight > 0 ? goalHeight / twipsPerPixel : image.height();
    return {baseWidth * (scaleX > 0 ? scaleX : 100) / 100.0, baseHeight * (scaleY > 0 ? scaleY : 100) / 100.0};
}

QByteArray rtfPictureGroup(const QImage &image, QSizeF displaySize)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    if (displaySize.width() <= 0 || displaySize.height() <= 0)
        displaySize = image.size();
    QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height())
        + "\\picwgoal" + QByteArray::number(std::lround(displaySize.width() * twipsPerPixel))
        + "\\pichgoal" + QByteArray::number(std::lround(displaySize.height() * twipsPerPixel)) + "\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    return out + "}";
}
