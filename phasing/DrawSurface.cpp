/*
 * Paints straight into a fixed-size QImage as each drawing call arrives, and copies that image to
 * the widget on paint events. The setters only store pen, brush and font values, which take effect
 * at the next drawing call. The pen position carries over from one line to the next.
 */
#include "phasing/DrawSurface.h"

#include <QPainter>

DrawSurface::DrawSurface(int width, int height, QWidget *parent)
    : QWidget(parent), picture(width, height, QImage::Format_RGB32)
{
    // A new QImage has uninitialised pixels, so it must be filled before it is shown.
    picture.fill(Qt::white);
    setFixedSize(width, height);
}

// Adding 36, half of 72, rounds the integer division to the nearest pixel: 8 points give 804 / 72
// = 11.
QFont DrawSurface::pictureFont(int points)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    // Point sizes as on a 96 dpi screen, so pictures do not depend on the display.
    font.setPixelSize((points * 96 + 36) / 72);
    font.setWeight(QFont::Normal);
    // The substitutes are wider than the font the pictures were laid out for; the caption must still fit.
    font.setStretch(90);
    return font;
}

QPen DrawSurface::currentPen() const
{
    QPen pen(penColor, penWidth, penDotted ? Qt::DotLine : Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    return pen;
}

void DrawSurface::moveTo(int x, int y)
{
    penPosition = {x, y};
}

void DrawSurface::lineTo(int x, int y)
{
    QPainter painter(&picture);
    painter.setPen(currentPen());
    painter.drawLine(penPosition, QPoint(x, y));
    penPosition = {x, y};
    update();
}

void DrawSurface::textOut(int x, int y, const QString &text)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(pictureFont(fontPoints));
    const QFontMetrics metrics(painter.font());
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    painter.fillRect(box, brushColor);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    update();
}

void DrawSurface::rectangle(int x1, int y1, int x2, int y2)
{
    QPainter painter(&picture);
    painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), brushColor);
    QPen outline = currentPen();
    // The outline is one pixel wide whatever setPenWidth chose; colour and dotting still apply.
    outline.setWidth(1);
    painter.setPen(outline);
    // drawRect reaches one pixel past its rectangle to the right and below. With corners 0 and 9
    // the shrunken rectangle puts the outline on pixels 0 and 9, not 10.
    painter.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).adjusted(0, 0, -1, -1));
    update();
}

void DrawSurface::setPenColor(const QColor &color) { penColor = color; }
void DrawSurface::setPenWidth(int width) { penWidth = width; }
void DrawSurface::setPenDotted(bool dotted) { penDotted = dotted; }
void DrawSurface::setBrushColor(const QColor &color) { brushColor = color; }
void DrawSurface::setFontSize(int points) { fontPoints = points; }

void DrawSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}
