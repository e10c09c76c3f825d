#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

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

    // Null when the data is of a kind this system cannot show (metafiles) or is damaged.
    QImage image() const;
    // In device-independent pixels (96 per inch), as a text document sizes its images.
    QSizeF displaySize(const QImage &image) const;
};

// A \pict group holding the image as PNG, shown at the given size in pixels.
QByteArray rtfPictureGroup(const QImage &image, QSizeF displaySize);
