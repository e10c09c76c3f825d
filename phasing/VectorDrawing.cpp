/*
 * Draws phasors and sensitivity lines and converts between pixel offsets and angles, passing
 * nearly everything through the one phasingState(). prepareSurface() has to run before any
 * drawing, because it sets the target surface, the origin and the voltage scale. For each arrow
 * setArrow() loads the geometry, then DrawArrow() or DrawArrowBS() uses it up and leaves the tip
 * behind. recordTip() hands that tip on as VectorEnd, the point Vektor() measures from the origin.
 */
#include "phasing/VectorDrawing.h"

#include "phasing/Canvas.h"
#include "phasing/DrawingState.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

// Pixel points of one arrow, already rounded. DrawArrow() joins all three, while DrawArrowBS()
// needs only the barbs.
struct ArrowGeometry {
    QPoint tip, barb1, barb2;
};

// Steps shared by both arrows: advances ArrowAngle and computes the rounded points.
ArrowGeometry advanceArrow(PhasingState &s)
{
    // The quarter turn changes "0 is up" into the usual angle from the x axis, and sines are
    // subtracted because y grows downwards. From (200, 200) with length 100 and angle 0, the tip
    // is (200, 100) and the barbs are (197, 120) and (203, 120). The turned angle stays in the
    // state, so each arrow needs a fresh setArrow().
    s.ArrowAngle += Pi / 2;
    const long double f = s.ArrowAngle;
    const long double a = s.ArrowHeadAngle;
    const long double h = s.ArrowHeadLength;
    const int tx = roundHalfEven(s.ArrowStart.x() + s.ArrowLength * std::cos(f));
    const int ty = roundHalfEven(s.ArrowStart.y() - s.ArrowLength * std::sin(f));
    ArrowGeometry g;
    g.tip = {tx, ty};
    g.barb1 = {roundHalfEven(tx - h * std::cos(a - f)), roundHalfEven(ty - h * std::sin(a - f))};
    g.barb2 = {roundHalfEven(tx + h * std::sin(a + f - Pi / 2)),
               roundHalfEven(ty + h * std::cos(a + f - Pi / 2))};
    s.ActiveSurface->moveTo(s.ArrowStart.x(), s.ArrowStart.y());
    s.ArrowTip = g.tip;
    return g;
}

} // namespace

void setArrow(QPoint start, int length, long double angleDegrees)
{
    PhasingState &s = phasingState();
    s.ArrowStart = start;
    s.ArrowLength = length;
    s.ArrowHeadLength = 20;
    s.ArrowAngle = angleDegrees / DegPerRad;
    s.ArrowHeadAngle = 10 / DegPerRad;
}

void DrawArrow()
{
    PhasingState &s = phasingState();
    const ArrowGeometry g = advanceArrow(s);
    Canvas *c = s.ActiveSurface;
    c->lineTo(g.tip.x(), g.tip.y());
    // The pen already stands at the tip, so this stroke is the first barb. The second is drawn
    // from its far end back to the tip.
    c->lineTo(g.barb1.x(), g.barb1.y());
    c->moveTo(g.barb2.x(), g.barb2.y());
    c->lineTo(g.tip.x(), g.tip.y());
    if (!s.ArrowLabel.isEmpty())
        c->textOut(g.tip.x() + s.LabelOffset.x(), g.tip.y() + s.LabelOffset.y(), s.ArrowLabel);
    // Cleared so that the next arrow does not repeat this label.
    s.ArrowLabel.clear();
}

void DrawArrowBS()
{
    PhasingState &s = phasingState();
    const ArrowGeometry g = advanceArrow(s);
    s.ActiveSurface->lineTo(roundHalfEven((g.barb1.x() + g.barb2.x()) / 2.0L),
                            roundHalfEven((g.barb1.y() + g.barb2.y()) / 2.0L));
}

void Vektor()
{
    PhasingState &s = phasingState();
    const int dx = s.VectorEnd.x() - s.DiagramOrigin.x();
    const int dy = s.VectorEnd.y() - s.DiagramOrigin.y();
    // One case per quadrant, with negative dy meaning up. From origin (200, 200), the end (300,
    // 100) gives -45, (100, 300) gives 135 and (300, 300) gives -135. Points on an axis are
    // handled apart, which avoids dividing by zero, and a zero vector gets angle 0.
    long double angle = 0;
    if (dx > 0 && dy < 0)
        angle = -roundHalfEven(std::atan(static_cast<long double>(dx) / -dy) * DegPerRad);
    else if (dx < 0 && dy < 0)
        angle = roundHalfEven(std::atan(static_cast<long double>(-dx) / -dy) * DegPerRad);
    else if (dx < 0 && dy > 0)
        angle = roundHalfEven(std::atan(static_cast<long double>(dy) / -dx) * DegPerRad + 90);
    else if (dx > 0 && dy > 0)
        angle = roundHalfEven(-90 - std::atan(static_cast<long double>(dy) / dx) * DegPerRad);
    else if (dx == 0)
        angle = dy > 0 ? 180 : 0;
    else
        angle = dx > 0 ? -90 : 90;
    s.WorkPoint = {std::abs(dx), std::abs(dy)};
    s.VectorAngle = static_cast<float>(angle);
    const long double x = s.WorkPoint.x(), y = s.WorkPoint.y();
    s.VectorLength = roundHalfEven(std::sqrt(x * x + y * y));
}

void prepareSurface(Canvas *surface)
{
    PhasingState &s = phasingState();
    s.ActiveSurface = surface;
    surface->setBrushColor(Qt::white);
    surface->rectangle(-1, -1, surface->width(), surface->height());
    surface->setPenWidth(2);
    surface->setFontSize(12);
    surface->setPenColor(Qt::black);
    s.VoltageScale = 1.5f;
    s.DiagramOrigin = {200, 200};
}

void scaleCurrents(const CurrentFields &fields, bool polarityReversed, int fullScale)
{
    PhasingState &s = phasingState();
    s.CurrentMagA = static_cast<float>(readNumber(fields.magnitudeA));
    s.CurrentMagB = static_cast<float>(readNumber(fields.magnitudeB));
    s.CurrentMagC = static_cast<float>(readNumber(fields.magnitudeC));
    s.CurrentMax = s.CurrentMagB;
    if (s.CurrentMagA > s.CurrentMax)
        s.CurrentMax = s.CurrentMagA;
    if (s.CurrentMagC > s.CurrentMax)
        s.CurrentMax = s.CurrentMagC;
    // With no positive current the division is skipped and the previous scale stays. Otherwise,
    // for a fullScale of 150, currents 5, 2.5 and 1 get scale 30 and become 150, 75 and 30.
    if (s.CurrentMax > 0)
        s.CurrentScale = static_cast<float>(fullScale / static_cast<long double>(s.CurrentMax));
    s.CurrentMagA *= s.CurrentScale;
    s.CurrentMagB *= s.CurrentScale;
    s.CurrentMagC *= s.CurrentScale;
    s.CurrentAngleA = static_cast<float>(readNumber(fields.angleA));
    s.CurrentAngleB = static_cast<float>(readNumber(fields.angleB));
    s.CurrentAngleC = static_cast<float>(readNumber(fields.angleC));
    // The sum is not brought back below 360: 240 becomes 420, which points the same way.
    if (polarityReversed) {
        s.CurrentAngleA += 180;
        s.CurrentAngleB += 180;
        s.CurrentAngleC += 180;
    }
}

void drawPhasor(float magnitude, float scale, float angleDegrees, const QColor &color,
                const QString &label, QPoint labelOffset)
{
    // Written as a negation so that NaN is skipped too. A skipped phasor leaves the state
    // untouched, including the last ArrowTip.
    if (!(magnitude > 0))
        return;
    PhasingState &s = phasingState();
    s.VectorLength = roundHalfEven(static_cast<long double>(magnitude) * scale);
    s.ActiveSurface->setPenColor(color);
    setArrow(s.DiagramOrigin, s.VectorLength, angleDegrees);
    s.LabelOffset = labelOffset;
    s.ArrowLabel = label;
    DrawArrow();
}

void recordTip()
{
    PhasingState &s = phasingState();
    s.VectorEnd = s.ArrowTip;
    s.WorkPoint = s.ArrowTip;
}

void drawSensitivityLines(float lineAngle, QPoint hatchOffset)
{
    PhasingState &s = phasingState();
    Canvas *c = s.ActiveSurface;
    s.LineAngle = lineAngle;
    s.HatchOffset = hatchOffset;
    c->setPenWidth(1);
    // Reads LineAngle at each call, so adding 180 between calls draws the opposite half. The
    // length is twice the scaled phase B voltage: 60 at scale 1.5 gives 180 pixels.
    const auto halfLine = [&s](QPoint start) {
        s.VectorLength = roundHalfEven(static_cast<long double>(s.VoltageMagB) * s.VoltageScale * 2);
        setArrow(start, s.VectorLength, s.LineAngle);
        DrawArrowBS();
    };
    halfLine(s.DiagramOrigin);
    s.LineAngle += 180;
    halfLine(s.DiagramOrigin);
    recordTip();
    c->setPenDotted(true);
    halfLine(s.DiagramOrigin + s.HatchOffset);
    s.LineAngle += 180;
    halfLine(s.DiagramOrigin + s.HatchOffset);
    // VectorEnd and WorkPoint finally hold the full-length tip of the last dotted half, a little
    // beyond where its stroke stops. The pen becomes solid again but keeps width 1.
    recordTip();
    c->setPenDotted(false);
}
