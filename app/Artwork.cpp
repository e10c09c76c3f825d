/*
 * Draws two pictures with plain painter calls, sized as fractions of the given area so that they
 * scale with it. The substation picture is layered from back to front: sky, ground, towers and
 * wires, relay panel, then a test set whose screen is the phasor picture itself. Both entry points
 * save and restore the caller's painter and move its origin to the area's corner, so everything
 * inside works in local coordinates. The small helpers leave their pen and brush behind, so later
 * steps set their own.
 */
#include "app/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Phase colours of Russian switchgear: A yellow, B green, C red.
const QColor phaseA(240, 200, 0);
const QColor phaseB(0, 160, 60);
const QColor phaseC(220, 30, 30);

// 0 degrees up, positive angles counter-clockwise, as on the workbench.
QPointF tip(QPointF centre, qreal length, qreal degrees)
{
    const qreal r = qDegreesToRadians(degrees);
    // The y axis of a painter points down, so both signs are negative: length 10 at 0 degrees
    // gives (0, -10), straight up, and at 90 degrees gives (-10, 0), to the left.
    return centre + QPointF(-length * qSin(r), -length * qCos(r));
}

// The shaft is a line and the head a filled triangle. The helper line runs from the tip back to
// the tail, so its copies, turned 22 degrees either way, end behind the tip and give the two rear
// corners.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour, qreal width, bool dashed = false)
{
    QPen pen(colour, width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(from, to);
    const QLineF line(to, from);
    // The head grows with the shaft: width 2.4 gives a length of 10, width 1.6 gives 8.
    const qreal head = 4 + width * 2.5;
    QLineF a = line;
    a.setLength(head);
    a.setAngle(line.angle() + 22);
    QLineF b = line;
    b.setLength(head);
    b.setAngle(line.angle() - 22);
    // No outline, so the head keeps its exact size; the painter is left with this pen and brush.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({to, a.p2(), b.p2()}));
}

// baseX and baseY are the middle of the foot, and the tower rises from there towards smaller y.
void lattice(QPainter &p, qreal baseX, qreal baseY, qreal height, const QColor &colour)
{
    // A simple lattice tower of an overhead line.
    const qreal halfBase = height * 0.18, halfTop = height * 0.05;
    const QPointF bl(baseX - halfBase, baseY), br(baseX + halfBase, baseY);
    const QPointF tl(baseX - halfTop, baseY - height), tr(baseX + halfTop, baseY - height);
    p.setPen(QPen(colour, qMax(1.0, height / 90)));
    p.drawLine(bl, tl);
    p.drawLine(br, tr);
    const int bays = 6;
    for (int i = 0; i < bays; ++i) {
        // Each bay spans a sixth of the legs' length, and its two diagonals cross between the
        // points at t0 and t1. The legs lean inwards, so the bays narrow towards the top.
        const qreal t0 = qreal(i) / bays, t1 = qreal(i + 1) / bays;
        const QPointF l0 = bl + (tl - bl) * t0, r0 = br + (tr - br) * t0;
        const QPointF l1 = bl + (tl - bl) * t1, r1 = br + (tr - br) * t1;
        p.drawLine(l0, r1);
        p.drawLine(r0, l1);
    }
    // The arm heights 0.82 and 0.62 and half-widths 0.32 and 0.26 are repeated in
    // paintSubstationPicture, which hangs the wires on the arm ends; change them together.
    const qreal arm1 = baseY - height * 0.82, arm2 = baseY - height * 0.62;
    p.drawLine(QPointF(baseX - height * 0.32, arm1), QPointF(baseX + height * 0.32, arm1));
    p.drawLine(QPointF(baseX - height * 0.26, arm2), QPointF(baseX + height * 0.26, arm2));
    p.drawLine(tl, tr);
}

// Kind 0 shows a dial; any other kind shows two flags, the left one red for kind 1 and white
// otherwise.
void relayCase(QPainter &p, const QRectF &r, int kind)
{
    // Grey case, glass front, inside a dial or a pair of indicator flags.
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, QColor(92, 96, 104));
    body.setColorAt(1, QColor(58, 60, 66));
    p.setPen(QPen(QColor(30, 30, 34), 1));
    p.setBrush(body);
    p.drawRoundedRect(r, 2, 2);
    // A tenth is left free at the sides and top but 35 percent at the bottom, where the knob goes.
    const QRectF glass = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.35);
    p.setBrush(QColor(225, 232, 236));
    p.drawRect(glass);
    if (kind == 0) {
        const QPointF c = glass.center() + QPointF(0, glass.height() * 0.2);
        const qreal rad = qMin(glass.width(), glass.height()) * 0.55;
        p.setPen(QPen(QColor(40, 40, 40), 1));
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock, so this
        // is an arc from 30 to 150 degrees.
        p.drawArc(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), 30 * 16, 120 * 16);
        // Seven ticks, 20 degrees apart, at 30, 50 and so on to 150, which is both ends of the
        // arc.
        for (int i = 0; i <= 6; ++i) {
            const qreal a = qDegreesToRadians(30 + 20.0 * i);
            p.drawLine(c + QPointF(rad * qCos(a), -rad * qSin(a)), c + QPointF(rad * 0.82 * qCos(a), -rad * 0.82 * qSin(a)));
        }
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        // The needle stands at 70 degrees, a little right of upright, and stops short of the arc.
        p.drawLine(c, c + QPointF(rad * 0.9 * qCos(qDegreesToRadians(70)), -rad * 0.9 * qSin(qDegreesToRadians(70))));
    } else {
        // The glass is split into five equal columns; the flags fill the second and the fourth.
        const qreal w = glass.width() / 5;
        p.setPen(Qt::NoPen);
        p.setBrush(kind == 1 ? QColor(210, 30, 30) : QColor(250, 250, 250));
        p.drawRect(QRectF(glass.left() + w, glass.center().y() - w * 0.6, w, w * 1.2));
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(glass.left() + 3 * w, glass.center().y() - w * 0.6, w, w * 1.2));
    }
    // Setting knob and terminals below the glass.
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(20, 20, 22));
    const qreal k = r.width() * 0.12;
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - r.height() * 0.17), k, k);
}

} // namespace

void paintPhasorPicture(QPainter &p, const QRectF &area)
{
    p.save();
    p.setBrush(Qt::NoBrush);  // the circles are outlines, whatever the caller's painter holds
    p.translate(area.topLeft());
    const QSizeF size = area.size();
    // Intersecting keeps a clip the caller has set, which matters when this picture is drawn
    // inside the substation.
    p.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing);
    // Lighter across the middle. A vertical gradient is filled a line at a time; a radial one is
    // worked out pixel by pixel on a second thread, while the engine's first attachment needs the CPU.
    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor(8, 14, 38));
    background.setColorAt(0.5, QColor(28, 42, 86));
    background.setColorAt(1, QColor(8, 14, 38));
    p.fillRect(QRectF(QPointF(0, 0), size), background);

    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    // At 0.42 of the shorter side, the farthest point, the sensitivity line at 1.15 radii, reaches
    // 0.483 of that side and so stays inside the half.
    const qreal radius = qMin(size.width(), size.height()) * 0.42;
    p.setPen(QPen(QColor(70, 90, 140), 1, Qt::DotLine));
    for (int i = 1; i <= 3; ++i)
        p.drawEllipse(c, radius * i / 3, radius * i / 3);
    for (int a = 0; a < 360; a += 30)
        p.drawLine(c, tip(c, radius, a));

    // Sensitivity line of a directional relay with its hatch on the operating side.
    const qreal lineAngle = 40;
    // The same length at 40 and at 220 degrees gives one straight line through the centre.
    const QPointF s1 = tip(c, radius * 1.15, lineAngle), s2 = tip(c, radius * 1.15, lineAngle + 180);
    p.setPen(QPen(QColor(255, 80, 80), 1.6));
    p.drawLine(s1, s2);
    p.setPen(QPen(QColor(255, 80, 80, 150), 1));
    // Taken from the origin, these are offsets and not points: step runs along the line, a tenth
    // of a radius long, and normal stands square to it on the clockwise side. The 19 strokes start
    // from 0.9 radii on one side of the centre to 0.9 on the other, each slanted by 0.4 of a step.
    const QPointF step = tip(QPointF(0, 0), radius * 0.1, lineAngle);
    const QPointF normal = tip(QPointF(0, 0), radius * 0.07, lineAngle - 90);
    for (int i = -9; i <= 9; ++i) {
        const QPointF base = c + step * (i / 1.0);
        p.drawLine(base, base + normal + step * 0.4);
    }

    // Voltages are solid and full length, with B 120 degrees clockwise from A and C 120 degrees
    // counter-clockwise.
    arrow(p, c, tip(c, radius, 0), phaseA, 2.4);
    arrow(p, c, tip(c, radius, -120), phaseB, 2.4);
    arrow(p, c, tip(c, radius, 120), phaseC, 2.4);
    // Currents are dashed and shorter, each 30 degrees clockwise of its own voltage: -30 from 0,
    // -150 from -120 and 90 from 120.
    arrow(p, c, tip(c, radius * 0.62, -30), phaseA.lighter(120), 1.6, true);
    arrow(p, c, tip(c, radius * 0.62, -150), phaseB.lighter(130), 1.6, true);
    arrow(p, c, tip(c, radius * 0.62, 90), phaseC.lighter(130), 1.6, true);

    QFont font(QStringLiteral("Liberation Sans"));
    // A radius of 140 gives letters of 20 pixels; below a radius of 70 the size stays at 9 so that
    // they can still be read.
    font.setPixelSize(qMax(9, int(radius / 7)));
    font.setBold(true);
    p.setFont(font);
    const struct { const char *text; qreal angle; QColor colour; } labels[] = {
        {"Ua", 0, phaseA}, {"Ub", -120, phaseB}, {"Uc", 120, phaseC}};
    for (const auto &label : labels) {
        p.setPen(label.colour);
        // Each label is centred in a 40 by 20 box just beyond the arrow's tip.
        const QPointF at = tip(c, radius * 1.1, label.angle);
        p.drawText(QRectF(at.x() - 20, at.y() - 10, 40, 20), Qt::AlignCenter, QString::fromLatin1(label.text));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 2.5, 2.5);
    p.restore();
}

void paintSubstationPicture(QPainter &p, const QRectF &area)
{
    p.save();
    p.translate(area.topLeft());
    const qreal w = area.width(), h = area.height();
    p.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(10, 24, 64));
    sky.setColorAt(0.55, QColor(44, 86, 150));
    sky.setColorAt(0.78, QColor(214, 150, 90));
    sky.setColorAt(1, QColor(60, 50, 48));
    p.fillRect(QRectF(0, 0, w, h), sky);

    // Ground and the distant line.
    const qreal horizon = h * 0.78;
    p.fillRect(QRectF(0, horizon, w, h - horizon), QColor(34, 38, 36));
    const QColor silhouette(18, 22, 34);
    // Heights shrink from left to right, which makes the line recede. The two arrays go by the
    // same index.
    const qreal towerHeights[] = {h * 0.46, h * 0.34, h * 0.25, h * 0.18};
    const qreal towerX[] = {w * 0.08, w * 0.33, w * 0.52, w * 0.66};
    for (int i = 0; i < 4; ++i)
        lattice(p, towerX[i], horizon, towerHeights[i], silhouette);
    p.setPen(QPen(silhouette, qMax(1.0, h / 400)));
    for (int wire = 0; wire < 3; ++wire) {
        // Four towers make three spans, so i + 1 stays within the arrays.
        for (int i = 0; i < 3; ++i) {
            // Wire 0 hangs on the right end of the upper arm, wire 1 on its left end and wire 2 on
            // the right end of the lower arm.
            const qreal side = wire == 1 ? -1 : 1;
            const qreal arm = wire == 2 ? 0.62 : 0.82;
            const qreal off0 = (wire == 2 ? 0.26 : 0.32) * side, off1 = off0;
            const QPointF a(towerX[i] + towerHeights[i] * off0, horizon - towerHeights[i] * arm);
            const QPointF b(towerX[i + 1] + towerHeights[i + 1] * off1, horizon - towerHeights[i + 1] * arm);
            QPainterPath sag;
            sag.moveTo(a);
            // The control point lies 0.05 h below the middle of the chord; a quadratic curve goes
            // half that far, so the wire sags by 0.025 h.
            sag.quadTo((a + b) / 2 + QPointF(0, h * 0.05), b);
            // drawPath would fill even an open curve with whatever brush the painter holds.
            p.setBrush(Qt::NoBrush);
            p.drawPath(sag);
        }
    }

    // The relay panel: three cabinets in front on the right.
    const QRectF panel(w * 0.56, h * 0.30, w * 0.40, h * 0.62);
    QLinearGradient steel(panel.topLeft(), panel.topRight());
    steel.setColorAt(0, QColor(150, 160, 168));
    steel.setColorAt(0.5, QColor(196, 204, 210));
    steel.setColorAt(1, QColor(132, 140, 150));
    p.setPen(QPen(QColor(40, 44, 50), 2));
    p.setBrush(steel);
    p.drawRect(panel);
    const int cabinets = 3;
    const qreal cw = panel.width() / cabinets;
    for (int cab = 0; cab < cabinets; ++cab) {
        const QRectF cabinet(panel.left() + cab * cw, panel.top(), cw, panel.height());
        p.setPen(QPen(QColor(60, 64, 72), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cabinet.adjusted(3, 3, -3, -3));
        // Name plate.
        p.setBrush(QColor(250, 250, 240));
        p.drawRect(QRectF(cabinet.left() + cw * 0.2, cabinet.top() + 8, cw * 0.6, panel.height() * 0.05));
        // Relays in three rows.
        const qreal rw = cw * 0.24, rh = panel.height() * 0.2;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                // Across, the last relay ends at 0.08 + 2 * 0.3 + 0.24 = 0.92 of the cabinet,
                // leaving the same margin as on the left. Down, the last row ends at about 0.78 of
                // the panel's height, above the lamps at 0.86.
                const QRectF r(cabinet.left() + cw * 0.08 + col * cw * 0.3,
                               cabinet.top() + panel.height() * 0.13 + row * rh * 1.12, rw, rh);
                // The sum moves the kind on by one with each row, column and cabinet, so
                // neighbours differ.
                relayCase(p, r, (row + col + cab) % 3);
            }
        // Signal lamps and a key switch.
        const qreal lampY = cabinet.top() + panel.height() * 0.86;
        const QColor lamps[] = {QColor(40, 220, 60), QColor(255, 60, 40), QColor(255, 200, 40)};
        for (int i = 0; i < 3; ++i) {
            // The glow is slightly wider than the lamp, 0.06 against 0.05, so the rim does not
            // reach the darkest colour.
            QRadialGradient glow(QPointF(cabinet.left() + cw * (0.25 + 0.25 * i), lampY), cw * 0.06);
            glow.setColorAt(0, lamps[i].lighter(160));
            glow.setColorAt(1, lamps[i].darker(150));
            p.setPen(QPen(QColor(30, 30, 30), 1));
            p.setBrush(glow);
            p.drawEllipse(QPointF(cabinet.left() + cw * (0.25 + 0.25 * i), lampY), cw * 0.05, cw * 0.05);
        }
    }

    // A phasor diagram on a portable test set, left of the panel.
    const QRectF screen(w * 0.30, h * 0.50, w * 0.22, h * 0.36);
    p.setPen(QPen(QColor(20, 20, 24), 3));
    p.setBrush(QColor(64, 66, 72));
    p.drawRoundedRect(screen.adjusted(-8, -8, 8, 8), 6, 6);
    // The painter is still moved to this picture's corner, so the screen is passed in local
    // coordinates.
    paintPhasorPicture(p, screen);
    p.restore();
}
