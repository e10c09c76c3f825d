#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QTextFormat>

class QTextImageFormat;

// A picture inside RTF (\pict): its data and the size the document shows it at.
struct RtfPicture
{
    enum class Kind { Unknown, Png, Jpeg };

    Kind kind = Kind::Unknown;
    QByteArray data;
    int width = 0;       // \picw, the picture's own pixels
    int height = 0;      // \pich
    int goalWidth = 0;   // \picwgoal, twips
    int goalHeight = 0;  // \pichgoal
    int scaleX = 100;    // \picscalex, percent
    int scaleY = 100;

    // Pixels as the data's header gives them, without decoding; empty when unknown.
    QSize pixelSize() const;
    // The picture to show at displaySize (device-independent pixels) on a screen with the given
    // pixel ratio: a picture with far more pixels than that is decoded at the size shown, so that
    // a camera's photo in a tip costs what its shown size costs when painted and in memory. Null
    // when the data is of a kind this system cannot show (metafiles) or is damaged.
    QImage shownImage(QSizeF displaySize, qreal devicePixelRatio) const;
    // In device-independent pixels (96 per inch), as a text document sizes its images.
    QSizeF displaySize(QSize pixels) const;
};

// The image format of a picture read from RTF carries the picture's bytes as stored, so that
// writing the document gives them back unchanged instead of encoding the image anew.
constexpr int rtfPictureBytesProperty = QTextFormat::UserProperty + 0x100;
constexpr int rtfPictureKindProperty = QTextFormat::UserProperty + 0x101;

void keepPictureBytes(QTextImageFormat &format, const RtfPicture &picture);

// A \pict group shown at the given size in pixels: the stored bytes, with the pixel size their
// header gives, when the format carries them, otherwise the image as PNG. Empty when there is
// nothing to write.
QByteArray rtfPictureGroup(const QTextImageFormat &format, const QImage &image, QSizeF displaySize);
