/*
 * Supplies the canvas, fonts, pen set-up and small shapes from which the demo pictures are drawn,
 * and the conversion of a finished picture to bytes. A caller makes a blank picture, opens a
 * painter on it, calls preparePainter, draws, and ends with bmpBytes.
 */
#include "demo/DemoPainting.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

QImage blankPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill is needed.
    image.fill(Qt::white);
    return image;
}

QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

QFont pictureFont(int pixelSize, bool bold, bool serif)
{
    QFont font(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void preparePainter(QPainter &painter)
{
    // Leaves the painter's translation alone, so drawings also call it midway to drop a coloured
    // or dashed pen.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(pictureFont(14));
}

void drawArrow(QPainter &painter, QPointF from, QPointF to, double headLength)
{
    painter.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double spread = qDegreesToRadians(22.0);
    QPainterPath head;
    head.moveTo(to);
    // The head's back corners lie 22 degrees to either side of the shaft: an arrow to (100, 0)
    // with length 10 gets them near (90.7, ±3.7).
    head.lineTo(to - QPointF(std::cos(angle - spread), std::sin(angle - spread)) * headLength);
    head.lineTo(to - QPointF(std::cos(angle + spread), std::sin(angle + spread)) * headLength);
    head.closeSubpath();
    painter.fillPath(head, painter.pen().color());
}

void drawJunction(QPainter &painter, QPointF at)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(at, 4, 4);
    painter.restore();
}

int drawWrappedText(QPainter &painter, const QRect &box, const QString &text)
{
    const QRect used = painter.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return used.height();
}
