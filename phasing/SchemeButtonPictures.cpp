/*
 * Draws the small pictures shown on the workbench's buttons. The wiring picture is built from the
 * scheme table: coils stand at fixed places for phases A, B and C, and the table's winding order
 * decides which coil ends are joined to which of the four terminals. Wires are drawn first, then
 * the hollow terminals, the earth mark and the lettering over them. The command icons share one 16
 * by 16 transparent canvas and differ in the drawing function passed to it.
 */
#include "phasing/SchemeButtonPictures.h"

#include "phasing/SchemePicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The scheme page sets its button icon size to the same 129 by 95, so a change here has to be
// repeated there to keep the drawing unscaled.
constexpr int PictureWidth = 129;
constexpr int PictureHeight = 95;
constexpr int CoilTop = 18, CoilBottom = 46;  // winding ends: A end on top, X end below
constexpr int LeadBottom = 50;
constexpr int TerminalY = 82;
constexpr int CoilX[3] = {28, 62, 96};        // phases A, B, C
constexpr int TerminalX[4] = {20, 52, 84, 116};

// Turns the table's direction in degrees into an index for CoilX: 0 gives 0, -120 gives 1 and 120
// gives 2. Just the sign counts for a non-zero direction.
int phaseOfDirection(int direction)
{
    return direction == 0 ? 0 : direction < 0 ? 1 : 2;
}

QFont smallFont(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);  // the scheme pictures are black and white
    return font;
}

// Draws the winding as four half circles bulging to the right. With the coil running from 18 to 46
// each turn is 7 pixels high, and the sweep of -180 degrees from the top ends at the bottom,
// exactly where the next arc starts, so the path has no connecting lines. The straight stubs reach
// from 14 down to LeadBottom at 50.
void drawCoil(QPainter &p, int x)
{
    p.drawLine(x, CoilTop - 4, x, CoilTop);
    QPainterPath turns;
    const int turnCount = 4;
    const qreal turn = qreal(CoilBottom - CoilTop) / turnCount;
    turns.moveTo(x, CoilTop);
    for (int i = 0; i < turnCount; ++i)
        turns.arcTo(QRectF(x - turn / 2, CoilTop + i * turn, turn, turn), 90, -180);
    p.drawPath(turns);
    p.drawLine(x, CoilBottom, x, LeadBottom);
}

// The A end leads up, over and down the right side of its coil, so both ends reach the wiring below.
int drawReturnLead(QPainter &p, int x)
{
    // The offset of 12 is repeated in schemeButtonPicture, where the bus wiring picks up this
    // lead; the two must stay equal or the A end hangs loose.
    const int leadX = x + 12;
    p.drawPolyline(QPolygon({QPoint(x, CoilTop - 4), QPoint(x, 10), QPoint(leadX, 10), QPoint(leadX, LeadBottom)}));
    return leadX;
}

// The lead leaves the left edge of the terminal circle, whose radius is 3, and runs down to three
// bars that shrink from 8 pixels wide to 4 to a single dot.
void drawEarth(QPainter &p, QPoint terminal)
{
    const int x = terminal.x() - 14;
    p.drawPolyline(QPolygon({QPoint(terminal.x() - 3, terminal.y()), QPoint(x, terminal.y()), QPoint(x, terminal.y() + 5)}));
    p.drawLine(x - 4, terminal.y() + 5, x + 4, terminal.y() + 5);
    p.drawLine(x - 2, terminal.y() + 7, x + 2, terminal.y() + 7);
    p.drawLine(x, terminal.y() + 9, x, terminal.y() + 9);
}

// Takes a plain function pointer, so the lambdas passed to it cannot capture anything.
QPixmap iconCanvas(void (*draw)(QPainter &))
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}

} // namespace

QImage schemeButtonPicture(int scheme)
{
    // A scheme number outside 1 to 12 throws std::out_of_range here, before an image is created.
    const VoltageTransformerScheme &wiring = voltageTransformerScheme(scheme);
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));

    // Chain К -> winding 1 -> terminal -> winding 2 -> terminal -> winding 3 -> Н:
    // the X end of each winding meets the terminal before it, the A end the terminal after it.
    QList<int> terminalLeads[4];
    // For scheme 1 the directions are -120, 120, 0, so the coils are taken in the order x = 62,
    // 96, 28. Terminal 0 then gets lead 62, terminal 1 gets 74 and 96, terminal 2 gets 108 and 28,
    // and terminal 3 gets 40.
    for (int k = 0; k < 3; ++k) {
        const int x = CoilX[phaseOfDirection(wiring.windings[k].direction)];
        terminalLeads[k].append(x);
        terminalLeads[k + 1].append(x + 12);
    }
    for (const int x : CoilX) {
        drawCoil(p, x);
        drawReturnLead(p, x);
    }

    QStringList terminalNames{QStringLiteral("К")};
    for (const SchemeWinding &winding : wiring.windings)
        terminalNames.append(winding.terminal);

    // Each terminal has its own bus height, 56, 62, 68 or 74, between the lead ends at 50 and the
    // circle tops at 79, so the horizontal runs do not merge. The bus starts as a point at the
    // terminal and is widened to its leads.
    for (int t = 0; t < 4; ++t) {
        const int busY = 56 + 6 * t;
        int left = TerminalX[t], right = TerminalX[t];
        for (const int x : terminalLeads[t]) {
            p.drawLine(x, LeadBottom, x, busY);
            left = qMin(left, x);
            right = qMax(right, x);
        }
        p.drawLine(left, busY, right, busY);
        p.drawLine(TerminalX[t], busY, TerminalX[t], TerminalY - 3);
        // A dot marks a joint inside the bus; at its two ends the wire merely turns a corner. On
        // terminal 1 of scheme 1 the bus runs from 52 to 96, so just the lead at 74 gets a dot.
        for (const int x : terminalLeads[t] + QList<int>{TerminalX[t]})
            if (x != left && x != right)
                p.fillRect(x - 1, busY - 1, 3, 3, Qt::black);
    }
    // The brush is set after the coils are drawn, since drawPath would otherwise fill their turns.
    p.setBrush(Qt::white);
    for (int t = 0; t < 4; ++t)
        p.drawEllipse(QPoint(TerminalX[t], TerminalY), 3, 3);
    drawEarth(p, {TerminalX[0], TerminalY});

    p.setFont(smallFont(10, true));
    for (int t = 0; t < 4; ++t)
        p.drawText(QRect(TerminalX[t] - 8, TerminalY + 3, 16, 11), Qt::AlignCenter, terminalNames.at(t));
    p.setFont(smallFont(9, false));
    p.drawText(QRect(CoilX[0] - 24, CoilTop - 6, 20, 11), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Ад"));
    p.drawText(QRect(CoilX[0] - 24, CoilBottom - 6, 20, 11), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Хд"));
    p.setFont(smallFont(10, true));
    p.drawText(QRect(PictureWidth - 20, 0, 19, 11), Qt::AlignRight | Qt::AlignTop, QString::number(scheme));
    return image;
}

QPixmap helpButtonPicture()
{
    return iconCanvas([](QPainter &p) {
        p.setPen(QPen(QColor(0, 0, 128), 1.5));
        p.setBrush(QColor(255, 255, 160));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setFont(smallFont(11, true));
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QPixmap analysisButtonPicture()
{
    return iconCanvas([](QPainter &p) {
        // Three coloured strokes leave this common point, and a dotted line is laid across them
        // last so that it stays visible.
        const QPointF o(8, 9);
        p.setPen(QPen(QColor(128, 128, 0), 1.5));
        p.drawLine(o, QPointF(8, 1));
        p.setPen(QPen(QColor(0, 170, 0), 1.5));
        p.drawLine(o, QPointF(15, 13));
        p.setPen(QPen(QColor(255, 0, 0), 1.5));
        p.drawLine(o, QPointF(1, 13));
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(QPointF(2, 2), QPointF(14, 15));
    });
}

QPixmap closeButtonPicture()
{
    return iconCanvas([](QPainter &p) {
        p.setPen(QPen(QColor(128, 0, 0), 1.2));
        p.setBrush(QColor(230, 200, 160));
        // Half-pixel coordinates centre the outline on pixels, which keeps the antialiased edges
        // crisp.
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setBrush(QColor(128, 0, 0));
        p.drawEllipse(QPointF(10.5, 8.5), 1, 1);
    });
}
