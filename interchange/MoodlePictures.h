#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Limits of what one question may bring: larger elements are refused in the report, so that an
// import takes little memory whatever the file.
inline constexpr qsizetype MaxTextSize = 1 << 20;           // a text, in characters
inline constexpr qsizetype MaxPictureSize = 20 << 20;       // a picture file, in bytes
inline constexpr qsizetype MaxPictureBase64 = MaxPictureSize / 3 * 4 + (MaxPictureSize >> 5) + 1024;  // with line breaks
inline constexpr qsizetype MaxQuestionHtml = 8 << 20;       // a question's HTML, data: pictures in it included

// What a question's files hold for a picture whose base64 text was cut off for its size.
inline const QByteArray OversizedPicture = QByteArrayLiteral("\0picture over 20 MB\0");

// A picture that a question's text shows, as the file gives it.
struct PictureSource {
    QString name;       // for the report: the file name, "data:" or the address
    QByteArray bytes;   // empty when the file does not hold the picture
    QString missing;    // why there are no bytes, in Russian
};

// The pictures that an HTML text shows by <img src=...>, in order: @@PLUGINFILE@@ references are
// looked up among the question's files (by "/name" or "/folder/name"), data: addresses decoded,
// any other address named as not carried.
QList<PictureSource> picturesOfHtml(const QString &html, const QHash<QString, QByteArray> &files);

// The text without the data: addresses of its pictures (which are counted as pictures, not text).
QString withoutDataAddresses(const QString &html);

// A picture of any format Qt reads (PNG, JPEG, GIF, BMP, WebP, TIFF, SVG) as BMP for storage; an
// SVG drawing is rendered at its own size, or 800 points wide when it states none. Nothing, with
// the reason in Russian, when the bytes are no picture, too large or broken.
std::optional<QByteArray> storablePicture(const QByteArray &bytes, QString *why);
