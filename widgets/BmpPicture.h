#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// Pictures are kept in the database as complete BMP files.
QByteArray bmpBytesOfImage(const QImage &image);

// The BMP byte image of a decoded picture, transparency laid on white.
QByteArray bmpBytesOfPicture(QImage image);

// The BMP byte image of a picture held in memory: BMP bytes as they are, any other format Qt can
// read converted (transparency laid on white). Nothing when the bytes are not a picture.
std::optional<QByteArray> bmpBytesOfData(const QByteArray &bytes);

// The BMP byte image of a picture file: a BMP file as it is, any other format Qt can read converted.
// Returns nothing, with a Russian reason in *error, when the file cannot be read as a picture.
std::optional<QByteArray> bmpBytesOfFile(const QString &path, QString *error);

// Filter of the picture-open dialog: every format Qt reads, BMP first.
QString pictureFileFilter();
