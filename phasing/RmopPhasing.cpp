/*
 * Draws the measured voltages and currents, then the sensitivity line, and returns the basis for
 * the verdict. Input passes through the shared drawing state, from which both the drawing and the
 * returned currents are taken, so the two agree.
 */
#include "phasing/RmopPhasing.h"

#include "phasing/Canvas.h"
#include "phasing/DrawingState.h"
#include "phasing/PhasorLabels.h"

VerdictBasis drawRmopPhasing(Canvas *surface, const RmopInputs &in)
{
    // A reference, so it shows the values that the next call reads in.
    PhasingState &s = phasingState();
    startMeasuredPicture(surface, in.voltages, in.currents, in.polarityReversed, in.sensitivityAngle);

    using namespace PhasorLabel;
    drawVoltage(s.VoltageMagA, s.VoltageAngleA, PhaseColor::A, VoltageA, {-30, 0});
    drawVoltage(s.VoltageMagC, s.VoltageAngleC, PhaseColor::C, VoltageC, {15, -5});
    drawVoltage(s.VoltageMagB, s.VoltageAngleB, PhaseColor::B, VoltageB, {-40, -5});
    s.ActiveSurface->setPenColor(Qt::black);
    drawCurrent(s.CurrentMagA, s.CurrentAngleA, PhaseColor::A, CurrentA);
    drawCurrent(s.CurrentMagB, s.CurrentAngleB, PhaseColor::B, CurrentB);
    drawCurrent(s.CurrentMagC, s.CurrentAngleC, PhaseColor::C, CurrentC);

    // Referred to Ua even when Ua itself is not drawn.
    const float lineAngle = static_cast<float>(roundHalfEven(s.VoltageAngleA - static_cast<float>(s.SensitivityAngle) + 90));
    // With Ua at 0 and a sensitivity angle of 105 the line is at -15, and the direction returned
    // below is -105.
    drawSensitivityLines(lineAngle, {-4, 4});
    // The line stands across the direction of maximum sensitivity, a quarter turn counter-clockwise from it.
    return {lineAngle - 90.0, {{JudgedA, s.CurrentMagA, s.CurrentAngleA}, {JudgedB, s.CurrentMagB, s.CurrentAngleB},
                               {JudgedC, s.CurrentMagC, s.CurrentAngleC}}};
}
