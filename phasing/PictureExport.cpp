/*
 * Composes a picture with its verdict text underneath and hands images to a PNG file or the
 * clipboard. The functions are independent, so a caller that wants the text included must compose
 * the picture first.
 */
#include "phasing/PictureExport.h"

#include "phasing/DrawSurface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

QImage pictureWithVerdict(const QImage &picture, const QStringList &verdict)
{
    if (verdict.isEmpty())
        return picture;
    const QFont font = DrawSurface::pictureFont(10);
    const QFontMetrics metrics(font);
    constexpr int Margin = 6;
    int width = picture.width();
    for (const QString &line : verdict)
        width = std::max(width, metrics.horizontalAdvance(line) + 2 * Margin);
    // With a picture 408 high, two lines and a line spacing of 16, the height is 408 + 6 + 32 + 6
    // = 452.
    const int height = picture.height() + Margin + int(verdict.size()) * metrics.lineSpacing() + Margin;

    QImage exported(width, height, QImage::Format_RGB32);
    exported.fill(Qt::white);
    QPainter painter(&exported);
    painter.drawImage(0, 0, picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, not the top of the line, hence the ascent.
    int baseline = picture.height() + Margin + metrics.ascent();
    for (const QString &line : verdict) {
        painter.drawText(Margin, baseline, line);
        baseline += metrics.lineSpacing();
    }
    return exported;
}

QString pngFileName(const QString &chosenName)
{
    // "a.PNG" stays as it is, while "a.jpg" becomes "a.jpg.png".
    if (chosenName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return chosenName;
    return chosenName + QStringLiteral(".png");
}

bool savePictureAsPng(const QImage &picture, const QString &fileName)
{
    return picture.save(fileName, "PNG");
}

void copyPictureToClipboard(const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
}
