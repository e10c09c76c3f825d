#include "phasing/EpzPhasing.h"

#include "phasing/DifferenceConstruction.h"
#include "phasing/DrawingState.h"
#include "phasing/PhasorLabels.h"

VerdictBasis drawEpzPhasing(Canvas *surface, const EpzInputs &in)
{
    PhasingState &s = phasingState();
    startMeasuredPicture(surface, in.voltages, in.currents, in.polarityReversed, in.sensitivityAngle);

    using namespace PhasorLabel;
    // Only Ub's tip is recorded: without Ia the current construction starts there.
    drawVoltage(s.VoltageMagA, s.VoltageAngleA, PhaseColor::A, VoltageA, {-30, 0}, false);
    drawVoltage(s.VoltageMagC, s.VoltageAngleC, PhaseColor::C, VoltageC, {15, -5}, false);
    drawVoltage(s.VoltageMagB, s.VoltageAngleB, PhaseColor::B, VoltageB, {-40, -5});
    drawCurrent(s.CurrentMagA, s.CurrentAngleA, PhaseColor::A, CurrentA);
    // The construction carries the label, so it reads as the resultant's.
    if (drawDifference({.guard = s.CurrentMagB > 0, .subtrahendMagnitude = s.CurrentMagB, .subtrahendScale = 1,
                        .subtrahendAngle = s.CurrentAngleB, .constructionLabel = CurrentAB,
                        .resultantLabel = {}, .labelOffset = {15, -20}, .tested = true}))
        recordTip();
    drawCurrent(s.CurrentMagB, s.CurrentAngleB, PhaseColor::B, CurrentB);
    drawCurrent(s.CurrentMagC, s.CurrentAngleC, PhaseColor::C, CurrentC);

    struct LineChoice {
        float voltageAngle;
        QPoint hatchOffset;
    };
    const LineChoice choices[3] = {
        {s.VoltageAngleC, {-4, 4}},
        {s.VoltageAngleB, {4, 4}},
        {s.VoltageAngleA, {-4, -4}},
    };
    if (in.feedingPhase < 0 || in.feedingPhase > 2)
        return {};
    const LineChoice &choice = choices[in.feedingPhase];
    // Along the direction of maximum sensitivity itself: no quarter turn on this panel.
    const float lineAngle = choice.voltageAngle - static_cast<float>(s.SensitivityAngle);
    drawSensitivityLines(lineAngle, choice.hatchOffset);
    return {lineAngle, {relayCurrentAB()}};
}
