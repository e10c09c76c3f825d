/*
 * Draws the demo questions that are shown as pictures, with the question text on top and a diagram
 * below. Each public function passes questionPicture a height and a drawing function;
 * questionPicture measures the text, sizes the image to fit, moves the origin to the diagram's
 * corner and returns BMP bytes. The diagrams share small symbol helpers, some of which restore the
 * painter while others leave their font set. Coordinates are fixed pixels, so symbols and the
 * wires that meet them must be changed together.
 */
#include "demo/QuestionPictures.h"

#include "demo/CtExercises.h"
#include "demo/DemoPainting.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int pictureWidth = 640;
const QColor textColour(0, 0, 128);
const QColor highlight(200, 0, 0);

// The question's text wrapped on top, then a drawing area of the given height; the drawing
// function paints with the area's top-left corner at (0, 0).
QByteArray questionPicture(const QString &question, int drawingHeight, const std::function<void(QPainter &)> &draw)
{
    const QFont font = pictureFont(17, true);
    const QRect textBox(16, 12, pictureWidth - 32, 400);
    int textHeight = 0;
    {
        // The height of the final image depends on the wrapped text, so the text is measured first
        // on a throwaway image. Font, box and wrapping must match the real drawing below, or the
        // diagram would overlap the text or leave a gap.
        QImage probe = blankPicture(8, 8);
        QPainter painter(&probe);
        painter.setFont(font);
        textHeight = painter.boundingRect(textBox, Qt::TextWordWrap, question).height();
    }
    // A text 40 pixels high puts the drawing at 12 + 40 + 14 = 66 and the separating line at 59; a
    // drawing of 320 then gives an image 386 pixels high.
    const int drawingTop = textBox.top() + textHeight + 14;
    QImage image = blankPicture(pictureWidth, drawingTop + drawingHeight);
    QPainter painter(&image);
    preparePainter(painter);
    // Must come after preparePainter, which sets a 14-pixel font of its own.
    painter.setFont(font);
    painter.setPen(textColour);
    drawWrappedText(painter, textBox, question);
    painter.setPen(QPen(QColor(180, 180, 200), 1));
    painter.drawLine(16, drawingTop - 7, pictureWidth - 16, drawingTop - 7);
    // Resets the pen and font, so a drawing function starts with the black two-pixel pen and not
    // with the separator's thin grey one.
    preparePainter(painter);
    painter.translate(0, drawingTop);
    draw(painter);
    // Ends the painting before the image is read for conversion.
    painter.end();
    return bmpBytes(image);
}

void drawBreaker(QPainter &painter, QPoint centre, const QString &name, bool closed = true)
{
    // The square reaches 9 pixels from its centre, so wires drawn by the callers stop 9 pixels
    // short of it. The fill covers a wire drawn earlier. The bold 13-pixel font stays set on
    // return.
    const QRect body(centre.x() - 9, centre.y() - 9, 18, 18);
    painter.fillRect(body, closed ? QColor(Qt::black) : QColor(Qt::white));
    painter.drawRect(body);
    painter.setFont(pictureFont(13, true));
    painter.drawText(QPoint(centre.x() + 13, centre.y() - 8), name);
}

void drawBus(QPainter &painter, QPoint top, int length, bool vertical = true)
{
    // Saved and restored so that the five-pixel pen does not leak into the wires drawn next. For a
    // horizontal bus, top is its left end.
    painter.save();
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::FlatCap));
    if (vertical)
        painter.drawLine(top, top + QPoint(0, length));
    else
        painter.drawLine(top, top + QPoint(length, 0));
    painter.restore();
}

// A transformer or generator: two overlapping circles, or one with a letter.
void drawTransformer(QPainter &painter, QPoint centre, const QString &name)
{
    // Centres 9 above and below with radius 13 make the circles overlap and the symbol reach 22
    // pixels each way: for a centre at y = 66 the wires end at 44 and begin at 88.
    painter.drawEllipse(QPoint(centre.x(), centre.y() - 9), 13, 13);
    painter.drawEllipse(QPoint(centre.x(), centre.y() + 9), 13, 13);
    painter.setFont(pictureFont(13, true));
    painter.drawText(QPoint(centre.x() + 18, centre.y() + 5), name);
}

void drawFault(QPainter &painter, QPoint at, const QString &name)
{
    // The caller's pen and font survive this call, unlike with drawBreaker and drawTransformer.
    painter.save();
    painter.setPen(QPen(highlight, 2));
    const QPolygon bolt({at, at + QPoint(8, 12), at + QPoint(2, 13), at + QPoint(12, 28)});
    painter.drawPolyline(bolt);
    drawArrow(painter, at + QPoint(6, 20), at + QPoint(12, 29), 7);
    painter.setFont(pictureFont(14, true));
    painter.drawText(at + QPoint(14, 12), name);
    painter.restore();
}

QImage ctDrawingWithoutHeading(CtScheme scheme)
{
    // The load equals the rated primary current, 600 A, so a CT's secondary carries its rated 5 A,
    // the figure written in the delta picture. No phase is reversed.
    const CtExercise exercise{0, scheme, 600, 5, 600, 0};
    // Skips the top 62 rows and keeps an area of 520 by 320; its height is the drawing height that
    // both callers ask for.
    return ctSchemeImage(exercise, false, false).copy(0, 62, 520, 320);
}

}  // namespace

QByteArray incompleteStarQuestionPicture(const QString &question)
{
    return questionPicture(question, 320, [](QPainter &painter) {
        // The copy is 520 wide, so it spans x = 40 to 560 of the 640-pixel picture.
        painter.drawImage(QPoint(40, 0), ctDrawingWithoutHeading(CtScheme::IncompleteStar));
    });
}

QByteArray deltaCurrentQuestionPicture(const QString &question)
{
    return questionPicture(question, 320, [](QPainter &painter) {
        // The copy covers x = 20 to 540 and the label starts at 500, so the image has to be drawn
        // first or it would paint over the label.
        painter.drawImage(QPoint(20, 0), ctDrawingWithoutHeading(CtScheme::Delta));
        painter.setFont(pictureFont(15, true));
        painter.setPen(highlight);
        painter.drawText(QPoint(500, 150), QStringLiteral("I₂ТТ = 5 А"));
    });
}

// A radial line from the source through three substations, an overcurrent protection at each breaker.
QByteArray overcurrentGradingQuestionPicture(const QString &question)
{
    return questionPicture(question, 190, [](QPainter &painter) {
        const int y = 70;
        // Radius 18 puts the circle's right edge at x = 58, where the wire to the first bus
        // begins.
        painter.drawEllipse(QPoint(40, y), 18, 18);
        painter.setFont(pictureFont(16, true));
        painter.drawText(QRect(22, y - 18, 36, 36), Qt::AlignCenter, QStringLiteral("G"));
        painter.drawLine(58, y, 80, y);
        const int busX[3] = {80, 260, 440};
        for (int i = 0; i < 3; ++i) {
            drawBus(painter, QPoint(busX[i], y - 40), 80);
            painter.setFont(pictureFont(13));
            painter.drawText(QPoint(busX[i] - 14, y - 48), QStringLiteral("ПС %1").arg(i + 1));
            drawBreaker(painter, QPoint(busX[i] + 40, y), QStringLiteral("Q%1").arg(i + 1));
            painter.drawLine(busX[i], y, busX[i] + 31, y);
            // The gap from +31 to +49 is the breaker's square around +40. The first two lines run
            // on to the next bus; the last ends at 440 + 150 = 590, where the load arrow starts.
            painter.drawLine(busX[i] + 49, y, i < 2 ? busX[i + 1] : busX[i] + 150, y);
            painter.setFont(pictureFont(13));
            painter.drawText(QPoint(busX[i] + 90, y + 18), QStringLiteral("W%1").arg(i + 1));
            // protection of the breaker
            painter.drawRect(QRect(busX[i] + 22, y + 40, 70, 44));
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.drawLine(busX[i] + 40, y + 10, busX[i] + 40, y + 40);
            // Drops the dashed pen before the captions; the same call at the end of the loop body
            // drops the red one, so that the next bus section is drawn in black.
            preparePainter(painter);
            painter.setFont(pictureFont(13, true));
            painter.drawText(QRect(busX[i] + 22, y + 40, 70, 22), Qt::AlignCenter, QStringLiteral("МТЗ %1").arg(i + 1));
            painter.setPen(highlight);
            painter.drawText(QRect(busX[i] + 22, y + 60, 70, 22), Qt::AlignCenter, QStringLiteral("t%1 = ?").arg(i + 1));
            preparePainter(painter);
        }
        drawArrow(painter, QPointF(590, y), QPointF(606, y));
        painter.setFont(pictureFont(13));
        painter.drawText(QPoint(548, y - 10), QStringLiteral("нагрузка"));
        // These figures settle the answer: each protection nearer the source waits one step
        // longer, so t3 = 0.5 s leads to t2 = 1.0 s and t1 = 1.5 s.
        painter.drawText(QPoint(30, y + 110), QStringLiteral("Ступень селективности Δt = 0,5 с; МТЗ 3 — последняя, t3 = 0,5 с."));
    });
}

// The two windings of a current relay connected in parallel, the scale set at 2.5 A.
QByteArray relayWindingsQuestionPicture(const QString &question)
{
    return questionPicture(question, 220, [](QPainter &painter) {
        const int left = 150, right = 330, top = 40, bottom = 170;
        // Four turns of 16 pixels fill the stretch from top + 30 to top + 94, between the two
        // straight leads. Qt counts arc angles in sixteenths of a degree, and the negative span
        // runs clockwise from the top, so the turns bulge to the right.
        auto winding = [&](int x, const QString &name) {
            for (int turn = 0; turn < 4; ++turn)
                painter.drawArc(QRect(x - 8, top + 30 + turn * 16, 16, 16), 90 * 16, -180 * 16);
            painter.drawLine(x, top, x, top + 30);
            painter.drawLine(x, top + 94, x, bottom);
            // The dot stands at the upper end of both windings, showing that they are connected
            // the same way round.
            drawJunction(painter, QPointF(x - 10, top + 32));
            painter.setFont(pictureFont(13));
            painter.drawText(QPoint(x + 14, top + 70), name);
        };
        winding(left, QStringLiteral("обмотка 1"));
        winding(right, QStringLiteral("обмотка 2"));
        painter.drawLine(left, top, right, top);
        painter.drawLine(left, bottom, right, bottom);
        drawJunction(painter, QPointF(left, top));
        drawJunction(painter, QPointF(right, bottom));
        // The current enters at the upper left and leaves at the lower right, so either path
        // between the leads passes through exactly one winding.
        painter.drawLine(left, top, left - 80, top);
        painter.drawLine(right, bottom, right + 80, bottom);
        painter.setPen(QPen(highlight, 2));
        drawArrow(painter, QPointF(left - 80, top - 12), QPointF(left - 30, top - 12));
        drawArrow(painter, QPointF(right + 30, bottom + 12), QPointF(right + 80, bottom + 12));
        painter.setFont(pictureFont(14, true));
        painter.drawText(QPoint(left - 80, top - 18), QStringLiteral("Iр"));
        preparePainter(painter);
        // the scale of settings
        const QRect scale(470, 40, 130, 120);
        painter.drawRect(scale);
        painter.setFont(pictureFont(13, true));
        painter.drawText(QRect(scale.left(), scale.top() + 4, scale.width(), 20), Qt::AlignCenter, QStringLiteral("РТ-40/10"));
        painter.setFont(pictureFont(13));
        const QString marks[5] = {QStringLiteral("2,5"), QStringLiteral("3"), QStringLiteral("3,5"), QStringLiteral("4"), QStringLiteral("5")};
        for (int i = 0; i < 5; ++i) {
            // The marks are spaced by index, 25 pixels apart, and not by value: the step from 4 to
            // 5 is as wide as that from 2.5 to 3. They run from left + 14 to left + 114, the ends
            // of the line below.
            const int x = scale.left() + 14 + i * 25;
            painter.drawLine(x, scale.top() + 60, x, scale.top() + 70);
            painter.drawText(QRect(x - 15, scale.top() + 72, 30, 18), Qt::AlignCenter, marks[i]);
        }
        painter.drawLine(scale.left() + 14, scale.top() + 70, scale.left() + 114, scale.top() + 70);
        painter.setPen(QPen(highlight, 3));
        // The pointer shares the x of the first mark, 2.5; another setting would need 25 pixels
        // more for each mark.
        drawArrow(painter, QPointF(scale.left() + 14, scale.top() + 30), QPointF(scale.left() + 14, scale.top() + 58), 8);
        preparePainter(painter);
        painter.setFont(pictureFont(12));
        painter.drawText(QRect(scale.left(), scale.bottom() - 26, scale.width(), 22), Qt::AlignCenter, QStringLiteral("шкала, А"));
    });
}

// Two transformers feed two bus sections; the open bus-section breaker carries the transfer switch.
QByteArray transferSwitchQuestionPicture(const QString &question)
{
    return questionPicture(question, 280, [](QPainter &painter) {
        // The x positions of the two inputs; the buses below are placed to pass under them, at 60
        // to 280 and 340 to 560.
        const int xs[2] = {170, 450};
        const int busY = 170;
        for (int i = 0; i < 2; ++i) {
            const int x = xs[i];
            painter.setFont(pictureFont(13));
            painter.drawText(QPoint(x - 30, 14), QStringLiteral("Ввод %1").arg(i + 1));
            painter.drawLine(x, 20, x, 44);
            drawTransformer(painter, QPoint(x, 66), QStringLiteral("T%1").arg(i + 1));
            painter.drawLine(x, 88, x, 116);
            drawBreaker(painter, QPoint(x, 125), QStringLiteral("Q%1").arg(i + 1));
            painter.drawLine(x, 134, x, busY);
        }
        drawBus(painter, QPoint(60, busY), 220, false);
        drawBus(painter, QPoint(340, busY), 220, false);
        painter.setFont(pictureFont(13, true));
        painter.drawText(QPoint(70, busY + 28), QStringLiteral("Секция 1"));
        painter.drawText(QPoint(500, busY + 28), QStringLiteral("Секция 2"));
        // The tie bridges the 60-pixel gap between the buses 40 pixels lower. Its wires stop at
        // 302 and 320, the edges of the breaker centred on 311.
        painter.drawLine(280, busY, 280, busY + 40);
        painter.drawLine(280, busY + 40, 302, busY + 40);
        // Drawn open, hence white, and without a name, because the usual place at the upper right
        // would put the caption on the tie; QB is written below instead.
        drawBreaker(painter, QPoint(311, busY + 40), QString(), false);
        painter.drawText(QPoint(296, busY + 70), QStringLiteral("QB"));
        painter.drawLine(320, busY + 40, 340, busY + 40);
        painter.drawLine(340, busY + 40, 340, busY);
        painter.setFont(pictureFont(12));
        painter.setPen(highlight);
        painter.drawText(QPoint(232, busY + 92), QStringLiteral("отключён, АВР введено"));
        // the lost supply: the input crossed out
        painter.setPen(QPen(highlight, 3));
        // The cross lies on the first input's wire, which runs from y = 20 to 44 above the
        // transformer.
        painter.drawLine(xs[0] - 9, 23, xs[0] + 9, 41);
        painter.drawLine(xs[0] - 9, 41, xs[0] + 9, 23);
        painter.setFont(pictureFont(14, true));
        painter.drawText(QPoint(xs[0] - 70, 38), QStringLiteral("U = 0"));
        preparePainter(painter);
        painter.setFont(pictureFont(12));
        painter.drawText(QPoint(420, 270), QStringLiteral("■ включён   □ отключён"));
    });
}

// A protected object between two CTs; their secondaries circulate current, the relay sits in the
// difference branch; the fault is outside the zone.
QByteArray differentialExternalFaultQuestionPicture(const QString &question)
{
    return questionPicture(question, 250, [](QPainter &painter) {
        const int y = 50, x1 = 160, x2 = 440;
        painter.drawLine(40, y, 600, y);
        // The primary line was drawn straight across, so the white fill hides it inside the object
        // before the outline is drawn.
        painter.fillRect(QRect(240, y - 26, 120, 52), Qt::white);
        painter.drawRect(QRect(240, y - 26, 120, 52));
        painter.setFont(pictureFont(13));
        painter.drawText(QRect(240, y - 26, 120, 52), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("защищаемый объект"));
        for (const int x : {x1, x2}) {
            painter.drawEllipse(QPoint(x, y), 10, 10);
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            // The dashed link joins the CT's ring on the primary line to its secondary winding
            // below. The pen has to be reset afterwards, or the winding would be dashed too.
            painter.drawLine(x, y + 11, x, 93);
            preparePainter(painter);
            for (int turn = 0; turn < 3; ++turn)
                painter.drawArc(QRect(x - 12 + turn * 8, 96, 8, 8), 0, 180 * 16);
            // The arcs are upper halves of 8-pixel circles with their ends at y = 100, so the
            // leads start there, at the outer edges of the three turns.
            painter.drawLine(x - 12, 100, x - 12, 120);
            painter.drawLine(x + 12, 100, x + 12, 120);
        }
        painter.setFont(pictureFont(13, true));
        painter.drawText(QPoint(x1 - 46, 96), QStringLiteral("TA1"));
        painter.drawText(QPoint(x2 + 18, 96), QStringLiteral("TA2"));
        // arms of the differential circuit and the relay between them
        painter.drawPolyline(QPolygon({{x1 + 12, 120}, {x1 + 12, 140}, {x2 - 12, 140}, {x2 - 12, 120}}));
        // The inner leads meet at y = 140 and the outer ones at y = 220, which forms the loop in
        // which the secondary currents circulate. The relay bridges both wires at x = 300, midway
        // between the CTs.
        painter.drawPolyline(QPolygon({{x1 - 12, 120}, {x1 - 12, 220}, {x2 + 12, 220}, {x2 + 12, 120}}));
        painter.drawLine(300, 140, 300, 220);
        drawJunction(painter, QPointF(300, 140));
        drawJunction(painter, QPointF(300, 220));
        // Hides the branch wire behind the relay's box, so it must follow the wire.
        painter.fillRect(QRect(288, 158, 24, 44), Qt::white);
        painter.drawRect(QRect(288, 158, 24, 44));
        painter.drawText(QPoint(318, 186), QStringLiteral("KA"));
        painter.setPen(QPen(highlight, 2));
        drawArrow(painter, QPointF(60, y - 14), QPointF(110, y - 14));
        // Both arrows point to the right: the fault current enters the zone and leaves it again.
        // The fault at x = 560 lies beyond the second CT at 440, so the relay branch sees just the
        // difference of two nearly equal currents.
        drawArrow(painter, QPointF(480, y - 14), QPointF(530, y - 14));
        painter.setFont(pictureFont(14, true));
        painter.drawText(QPoint(70, y - 20), QStringLiteral("Iкз"));
        painter.drawText(QPoint(490, y - 20), QStringLiteral("Iкз"));
        painter.drawText(QPoint(200, 134), QStringLiteral("I₁втор"));
        painter.drawText(QPoint(350, 134), QStringLiteral("I₂втор"));
        drawFault(painter, QPoint(560, y), QStringLiteral("К1"));
        preparePainter(painter);
    });
}

// Time-distance steps of a distance protection at substation A over two lines.
QByteArray distanceZonesQuestionPicture(const QString &question)
{
    return questionPicture(question, 260, [](QPainter &painter) {
        const int axisY = 210, a = 60, b = 330, c = 600;
        drawBus(painter, QPoint(a, axisY - 22), 44);
        drawBus(painter, QPoint(b, axisY - 22), 44);
        drawBus(painter, QPoint(c, axisY - 22), 44);
        painter.drawLine(a, axisY, c, axisY);
        painter.setFont(pictureFont(15, true));
        painter.drawText(QPoint(a - 6, axisY + 42), QStringLiteral("А"));
        painter.drawText(QPoint(b - 6, axisY + 42), QStringLiteral("Б"));
        painter.drawText(QPoint(c - 6, axisY + 42), QStringLiteral("В"));
        // Drawn after the line, so that its filled square covers it.
        drawBreaker(painter, QPoint(a + 24, axisY), QStringLiteral("1"));
        // time axis
        drawArrow(painter, QPointF(a, axisY - 30), QPointF(a, 6));
        painter.setFont(pictureFont(13));
        painter.drawText(QPoint(a + 8, 16), QStringLiteral("t"));
        // Multiplying before dividing matters in integer arithmetic, since 85 / 100 alone is 0.
        // The ends come to 60 + 229 = 289, 330 + 108 = 438 and 580. The caption 0,85 at the end
        // repeats the first percentage and has to change with it.
        const int zoneEnds[3] = {a + (b - a) * 85 / 100, b + (c - b) * 40 / 100, c - 20};
        // Screen y grows downwards, so a smaller level means a longer time.
        const int levels[3] = {150, 110, 60};
        const QString names[3] = {QStringLiteral("t I"), QStringLiteral("t II"), QStringLiteral("t III")};
        painter.setPen(QPen(highlight, 3));
        int start = a;
        for (int zone = 0; zone < 3; ++zone) {
            painter.drawLine(start, levels[zone], zoneEnds[zone], levels[zone]);
            // A riser at the zone's end joins its level to the next, making one continuous
            // staircase; the last zone has no next level to read.
            if (zone < 2)
                painter.drawLine(zoneEnds[zone], levels[zone], zoneEnds[zone], levels[zone + 1]);
            start = zoneEnds[zone];
        }
        painter.setFont(pictureFont(14, true));
        // The later labels start 30 pixels past the end of the previous zone, at 319 and 468, and
        // sit 8 pixels above their step.
        for (int zone = 0; zone < 3; ++zone)
            painter.drawText(QPoint(zone == 0 ? a + 90 : zoneEnds[zone - 1] + 30, levels[zone] - 8), names[zone]);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        // Drops the end of the first zone onto the line axis, where its reach is captioned.
        painter.drawLine(zoneEnds[0], levels[0], zoneEnds[0], axisY);
        preparePainter(painter);
        painter.setFont(pictureFont(13));
        painter.drawText(QPoint(zoneEnds[0] - 60, axisY - 8), QStringLiteral("0,85·Lаб"));
    });
}
