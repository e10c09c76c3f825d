#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

// Steps the relay pictures (overcurrent, distance, negative-sequence) share on top of the drawing layer.

// The three phase voltages as typed: magnitudes in volts, angles in degrees.
struct VoltageFields {
    QString magnitudeA, angleA, magnitudeB, angleB, magnitudeC, angleC;
};

// VoltageMag* and VoltageAngle* from the fields (number reading).
void readVoltages(const VoltageFields &fields);

struct CurrentFields;
class Canvas;

// The start of a picture of measured voltages: reads the star, the currents at full scale 100
// pixels and the sensitivity angle into the drawing state, then prepares the surface.
void startMeasuredPicture(Canvas *surface, const VoltageFields &voltages, const CurrentFields &currents,
                          bool polarityReversed, const QString &sensitivityAngle);

// A voltage phasor at VoltageScale when its magnitude is positive, its tip recorded if asked.
void drawVoltage(float magnitude, float angle, const QColor &color, const QString &label, QPoint labelOffset,
                 bool recordItsTip = true);

struct JudgedCurrent;
// The loop A-B relay's current: the exact difference of the currents Ia and Ib as drawn.
JudgedCurrent relayCurrentAB();

// A scaled current phasor when its magnitude is positive, labelled at its tip + (5, 5), its tip recorded.
void drawCurrent(float magnitude, float angle, const QColor &color, const QString &label);
