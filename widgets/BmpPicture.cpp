/*
 * Turns pictures in the formats Qt can read into BMP bytes. The functions form a chain:
 * bmpBytesOfFile reads a file and passes its content to bmpBytesOfData, which returns BMP input
 * unchanged and sends the rest, decoded, to bmpBytesOfPicture, which removes transparency before
 * bmpBytesOfImage encodes.
 */
#include "widgets/BmpPicture.h"

#include "data/EngineMessages.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

QByteArray bmpBytesOfImage(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

std::optional<QByteArray> bmpBytesOfFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Не удалось открыть файл «%1»: %2").arg(path, russianFileError(file));
        return std::nullopt;
    }
    std::optional<QByteArray> bmp = bmpBytesOfData(file.readAll());
    if (!bmp)
        *error = QStringLiteral("Файл «%1» не является рисунком известного формата.").arg(path);
    return bmp;
}

std::optional<QByteArray> bmpBytesOfData(const QByteArray &bytes)
{
    QImage image;
    // Decoding comes first even for BMP input, so bytes that do not decode are refused rather than
    // returned as they are.
    if (!image.loadFromData(bytes) || image.isNull())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is told from the bytes, not from a file name, so a PNG file named x.bmp is still
    // converted.
    if (QImageReader(&buffer).format() == "bmp")
        return bytes;
    return bmpBytesOfPicture(image);
}

QByteArray bmpBytesOfPicture(QImage image)
{
    if (image.hasAlphaChannel()) {
        // BMP readers of the old kind know no transparency: lay the picture on white.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        // The painter has to let go of flat before image takes it over.
        painter.end();
        image = flat;
    }
    return bmpBytesOfImage(image);
}

QString pictureFileFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Рисунки BMP (*.bmp);;Все рисунки (%1);;Все файлы (*)").arg(patterns.join(u' '));
}
