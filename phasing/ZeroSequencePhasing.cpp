/*
 * Draws a star of phase voltages, the three currents and a sensitivity line, and returns the
 * angles a verdict is judged from. Both functions share the state behind phasingState(): the
 * drawing function first fills in the voltages, currents and sensitivity angle, and
 * zeroSequenceLine then reads them from there. The line's angle is used twice, for the drawing
 * and, turned by 90 degrees, as the basis of the verdict.
 */
#include "phasing/ZeroSequencePhasing.h"

#include "phasing/DrawingState.h"
#include "phasing/PhasorLabels.h"

ZeroSequenceLine zeroSequenceLine(int schemeNumber)
{
    const PhasingState &s = phasingState();
    // Rows of two schemes share a special phase; the odd row of each phase is its negative.
    struct Row {
        float voltageAngle;
        int turn;
        QPoint hatch;
    };
    const Row rows[6] = {
        {s.VoltageAngleA, 90, {-6, -6}}, {s.VoltageAngleA, 270, {6, 6}},
        {s.VoltageAngleB, 90, {4, -4}},  {s.VoltageAngleB, 270, {-4, 4}},
        {s.VoltageAngleC, 90, {4, 4}},   {s.VoltageAngleC, 270, {-4, -4}},
    };
    // Integer division pairs the schemes: 1 and 2 give row 0, 11 and 12 give row 5. The clamp
    // keeps a number outside 1 to 12 on an end row.
    const Row &row = rows[qBound(0, (schemeNumber - 1) / 2, 5)];
    // With 70 typed, SensitivityAngle is 250, so scheme 5 gives -120 - 250 + 90 = -280. The
    // caller's 90 makes that -190, which is -120 - 70.
    return {row.voltageAngle - s.SensitivityAngle + row.turn, row.hatch};
}

VerdictBasis drawZeroSequencePhasing(Canvas *surface, const ZeroSequenceInputs &inputs)
{
    PhasingState &s = phasingState();
    s.VoltageMagA = s.VoltageMagB = s.VoltageMagC = 67;
    s.VoltageAngleA = 0;
    s.VoltageAngleB = -120;
    s.VoltageAngleC = 120;
    scaleCurrents(inputs.currents, inputs.polarityReversed, 180);
    s.SensitivityAngle = readWholeNumber(inputs.sensitivityAngle);
    s.SensitivityAngle += 180;
    prepareSurface(surface);

    drawPhasor(s.VoltageMagA, s.VoltageScale, s.VoltageAngleA, PhaseColor::A,
               QStringLiteral("U\u0430\u043E"), {10, 0});
    drawPhasor(s.VoltageMagC, s.VoltageScale, s.VoltageAngleC, PhaseColor::C,
               QStringLiteral("U\u0441\u043E"), {15, -5});
    drawPhasor(s.VoltageMagB, s.VoltageScale, s.VoltageAngleB, PhaseColor::B,
               QStringLiteral("U\u0432\u043E"), {-40, -5});
    recordTip();
    drawPhasor(s.CurrentMagA, 1, s.CurrentAngleA, PhaseColor::A, QStringLiteral("Ia"), {5, 5});
    drawPhasor(s.CurrentMagB, 1, s.CurrentAngleB, PhaseColor::B, QStringLiteral("I\u0432"), {5, 5});
    drawPhasor(s.CurrentMagC, 1, s.CurrentAngleC, PhaseColor::C, QStringLiteral("Ic"), {5, 5});

    const ZeroSequenceLine line = zeroSequenceLine(inputs.schemeNumber);
    drawSensitivityLines(line.lineAngle, line.hatchOffset);

    // The solid line stands across the direction of maximum sensitivity, a quarter turn clockwise from it.
    using namespace PhasorLabel;
    return {line.lineAngle + 90.0,
            {{JudgedA, s.CurrentMagA, s.CurrentAngleA}, {JudgedB, s.CurrentMagB, s.CurrentAngleB},
             {JudgedC, s.CurrentMagC, s.CurrentAngleC}}};
}
