/*
 * Reads typed voltages and currents into the shared drawing state and draws single phasors from
 * there. A picture calls startMeasuredPicture() first, because the voltage scale and the current
 * values used by the later steps come from that state.
 */
#include "phasing/RelayPictureSteps.h"

#include "phasing/DrawingState.h"
#include "phasing/PhasingVerdict.h"
#include "phasing/PhasorLabels.h"
#include "phasing/VectorDrawing.h"

void startMeasuredPicture(Canvas *surface, const VoltageFields &voltages, const CurrentFields &currents,
                          bool polarityReversed, const QString &sensitivityAngle)
{
    readVoltages(voltages);
    scaleCurrents(currents, polarityReversed, 100);
    phasingState().SensitivityAngle = readWholeNumber(sensitivityAngle);
    prepareSurface(surface);
}

void readVoltages(const VoltageFields &fields)
{
    PhasingState &s = phasingState();
    s.VoltageMagA = static_cast<float>(readNumber(fields.magnitudeA));
    s.VoltageMagB = static_cast<float>(readNumber(fields.magnitudeB));
    s.VoltageMagC = static_cast<float>(readNumber(fields.magnitudeC));
    s.VoltageAngleA = static_cast<float>(readNumber(fields.angleA));
    s.VoltageAngleB = static_cast<float>(readNumber(fields.angleB));
    s.VoltageAngleC = static_cast<float>(readNumber(fields.angleC));
}

void drawVoltage(float magnitude, float angle, const QColor &color, const QString &label, QPoint labelOffset,
                 bool recordItsTip)
{
    // The negated test also skips a NaN magnitude. A skipped phasor records no tip.
    if (!(magnitude > 0))
        return;
    drawPhasor(magnitude, phasingState().VoltageScale, angle, color, label, labelOffset);
    if (recordItsTip)
        recordTip();
}

void drawCurrent(float magnitude, float angle, const QColor &color, const QString &label)
{
    if (!(magnitude > 0))
        return;
    // Scale 1, because the currents were already brought to drawing size by scaleCurrents().
    drawPhasor(magnitude, 1, angle, color, label, {5, 5});
    recordTip();
}

JudgedCurrent relayCurrentAB()
{
    // Uses the state's current values, so the currents must be read before this is called. Only
    // the first name reaches the result; the names of the two operands are dropped.
    const PhasingState &s = phasingState();
    return currentDifference(PhasorLabel::CurrentAB, {PhasorLabel::JudgedA, s.CurrentMagA, s.CurrentAngleA},
                             {PhasorLabel::JudgedB, s.CurrentMagB, s.CurrentAngleB});
}
