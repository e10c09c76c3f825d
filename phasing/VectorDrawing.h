#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

class Canvas;

// The primitives and shared steps every workbench picture is built from. They work on
// phasingState(): the caller sets the parameters a step reads, the step leaves its results there.
// Angles are degrees with 0 straight up and positive counter-clockwise.

namespace PhaseColor {
inline const QColor A{128, 128, 0};    // olive
inline const QColor B{0, 255, 0};      // lime green
inline const QColor C{255, 0, 0};      // red
inline const QColor AlongA{255, 255, 0};  // scheme winding drawn along phase A: yellow
}

// ArrowStart, ArrowLength and ArrowAngle as given, with the head every picture uses (20 pixels, 10 degrees).
void setArrow(QPoint start, int length, long double angleDegrees);

// Arrow from ArrowStart, ArrowLength long, at ArrowAngle, with an open two-barb head and
// ArrowLabel at ArrowTip + LabelOffset; sets ArrowTip, advances ArrowAngle by pi/2, empties ArrowLabel.
void DrawArrow();
// The same geometry, shaft only, ending at the midpoint of the barb ends; keeps ArrowLabel.
void DrawArrowBS();
// Measures DiagramOrigin -> VectorEnd into WorkPoint (abs dX, abs dY), VectorAngle, VectorLength.
void Vektor();

// White picture, pen width 2, black pen, font size 12, VoltageScale 1.5, DiagramOrigin (200, 200).
void prepareSurface(Canvas *surface);

// Reads the three current magnitudes and angles, scales the largest to fullScale pixels and,
// when the polarity is reversed, turns every current by 180 degrees.
struct CurrentFields {
    QString magnitudeA, angleA, magnitudeB, angleB, magnitudeC, angleC;
};
void scaleCurrents(const CurrentFields &fields, bool polarityReversed, int fullScale);

// Draws one phasor from DiagramOrigin when magnitude > 0; scale is VoltageScale for voltages, 1 for scaled currents.
void drawPhasor(float magnitude, float scale, float angleDegrees, const QColor &color,
                const QString &label, QPoint labelOffset);

// VectorEnd and WorkPoint := ArrowTip.
void recordTip();

// Solid line through DiagramOrigin at lineAngle (both ways), dotted parallel through
// DiagramOrigin + hatchOffset, in the pen colour left by the previous drawing.
void drawSensitivityLines(float lineAngle, QPoint hatchOffset);
