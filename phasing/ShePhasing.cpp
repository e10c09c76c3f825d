/*
 * Draws the phasor picture for an impedance relay fed with a line voltage and the current
 * difference A-B, and returns what the verdict is judged from. The measured values are loaded into
 * the shared state first, then the voltages are drawn with the chosen difference among them, then
 * the currents. The angle of that voltage difference and the sensitivity angle give the
 * sensitivity line. The order of drawing matters, because a difference is built on the phasor
 * drawn just before it.
 */
#include "phasing/ShePhasing.h"

#include "phasing/Canvas.h"
#include "phasing/DifferenceConstruction.h"
#include "phasing/DrawingState.h"
#include "phasing/PhasorLabels.h"

namespace {

// The values equal SheInputs::lineVoltage, the item order of the page's radio group and the index
// into hatchOffsets, so they must be reordered together.
enum LineVoltage { LineAB, LineBC, LineCA };

} // namespace

VerdictBasis drawShePhasing(Canvas *surface, const SheInputs &in)
{
    PhasingState &s = phasingState();
    // Must come first: the magnitudes, angles, scale and sensitivity angle used below are read
    // from the shared state, not from the input texts.
    startMeasuredPicture(surface, in.voltages, in.currents, in.polarityReversed, in.sensitivityAngle);

    using namespace PhasorLabel;
    const float voltageScale = s.VoltageScale;
    // The measured angle counts even when the resultant itself is too diagonal to be drawn.
    float relayVoltageAngle = 0;
    // Copies the angle straight after the difference, before the next phasor can replace
    // VectorAngle.
    const auto relayVoltage = [&](const Difference &difference) {
        drawDifference(difference);
        relayVoltageAngle = s.VectorAngle;
    };

    drawVoltage(s.VoltageMagA, s.VoltageAngleA, PhaseColor::A, VoltageA, {-30, 0});
    // A difference names just its subtrahend; the minuend is the phasor drawn directly before it.
    // That is why the voltages go A, C, B, with A-B, C-A and B-C following their first term. One
    // of the three conditions holds at most.
    if (in.lineVoltage == LineAB)
        relayVoltage({.guard = s.VoltageMagB > 0, .subtrahendMagnitude = s.VoltageMagB, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleB, .constructionLabel = VoltageABConstruction,
                      .resultantLabel = VoltageAB, .labelOffset = {15, -20}, .tested = true});
    drawVoltage(s.VoltageMagC, s.VoltageAngleC, PhaseColor::C, VoltageC, {15, -5});
    if (in.lineVoltage == LineCA)
        relayVoltage({.guard = s.VoltageMagC > 0, .subtrahendMagnitude = s.VoltageMagA, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleA, .constructionLabel = VoltageCA,
                      .resultantLabel = VoltageCA, .labelOffset = {15, -20}, .tested = true});
    drawVoltage(s.VoltageMagB, s.VoltageAngleB, PhaseColor::B, VoltageB, {-40, -5});
    if (in.lineVoltage == LineBC)
        relayVoltage({.guard = s.VoltageMagB > 0, .subtrahendMagnitude = s.VoltageMagC, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleC, .constructionLabel = VoltageBC,
                      .resultantLabel = VoltageBC, .labelOffset = {5, -20}, .tested = true});

    s.ActiveSurface->setPenColor(Qt::black);
    drawCurrent(s.CurrentMagA, s.CurrentAngleA, PhaseColor::A, CurrentA);
    drawDifference({.guard = s.CurrentMagB > 0, .subtrahendMagnitude = s.CurrentMagB, .subtrahendScale = 1,
                    .subtrahendAngle = s.CurrentAngleB, .constructionLabel = CurrentAB,
                    .resultantLabel = {}, .labelOffset = {15, -20}, .tested = true});
    // Has to stay between the current difference and the phase B current, while the tip still
    // belongs to the difference.
    recordTip();
    drawCurrent(s.CurrentMagB, s.CurrentAngleB, PhaseColor::B, CurrentB);
    drawCurrent(s.CurrentMagC, s.CurrentAngleC, PhaseColor::C, CurrentC);

    const QPoint hatchOffsets[3] = {{-4, 4}, {-4, -4}, {4, 4}};
    // With an unknown choice the phasors remain drawn, but there is no sensitivity line and an
    // empty basis is returned. The check also protects the index into hatchOffsets.
    if (in.lineVoltage < LineAB || in.lineVoltage > LineCA)
        return {};
    // With a relay voltage at 30 degrees and a sensitivity angle of 75, the line stands at 30 - 75
    // + 90 = 45 degrees and the direction returned below is -45. The verdict uses the same rounded
    // angle as the drawing.
    const float lineAngle = static_cast<float>(
        roundHalfEven(relayVoltageAngle - static_cast<float>(s.SensitivityAngle) + 90));
    drawSensitivityLines(lineAngle, hatchOffsets[in.lineVoltage]);
    // The line stands across the direction of maximum sensitivity, a quarter turn counter-clockwise from it.
    return {lineAngle - 90.0, {relayCurrentAB()}};
}
