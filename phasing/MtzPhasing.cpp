/*
 * Draws the picture of a power relay and returns the angle and the relay current that the verdict
 * is judged from. Voltages come first, then currents, phase by phase, and a difference is drawn
 * directly after the phasor it subtracts from, because it starts at the tip recorded for that
 * phasor. The steps pass their values through the shared PhasingState, so their order matters. The
 * scheme and relay choose which difference is built and how the sensitivity line is turned from
 * the relay's voltage.
 */
#include "phasing/MtzPhasing.h"

#include "phasing/Canvas.h"
#include "phasing/DifferenceConstruction.h"
#include "phasing/DrawingState.h"
#include "phasing/PhasorLabels.h"
#include "phasing/RelayPictureSteps.h"

namespace {

// The values are those of MtzInputs::relay and also index the per-relay arrays, so their order
// must stay A, B, C.
enum Relay { RelayA, RelayB, RelayC };

constexpr float StarVoltage = 58;
constexpr int FullScaleCurrent = 100;

// Side of the hatch line by scheme and relay.
const QPoint HatchOffsets[4][3] = {
    {{-4, 4}, {4, -4}, {4, 4}},
    {{-4, 4}, {-4, -4}, {4, 4}},
    {{4, -4}, {4, 4}, {-4, -4}},
    {{-4, 4}, {-4, -4}, {4, 4}},
};

} // namespace

VerdictBasis drawMtzPhasing(Canvas *surface, const MtzInputs &in)
{
    PhasingState &s = phasingState();
    s.VoltageMagA = s.VoltageMagB = s.VoltageMagC = StarVoltage;
    s.VoltageAngleA = 0;
    s.VoltageAngleB = -120;
    s.VoltageAngleC = 120;
    scaleCurrents(in.currents, in.polarityReversed, FullScaleCurrent);
    // Ill-formed text is read as 0, which leaves the line without any turn by phi.
    s.SensitivityAngle = readWholeNumber(in.sensitivityAngle);
    prepareSurface(surface);

    const bool ninetyDegree = in.scheme == 0;
    const bool thirtyDegree = in.scheme == 1 || in.scheme == 3;  // both give the relay Ua-Uc, Ub-Ua, Uc-Ub
    const bool relayCurrentIsDifference = in.scheme == 3;
    const float voltageScale = s.VoltageScale;
    // The line is built on the relay's voltage; a later current difference must not replace its angle.
    float relayVoltageAngle = 0;
    // The result of drawDifference can be ignored: the measured direction is left in VectorAngle
    // even when the resultant itself is skipped.
    const auto relayVoltage = [&](const Difference &difference) {
        drawDifference(difference);
        relayVoltageAngle = s.VectorAngle;
    };
    using namespace PhasorLabel;

    drawVoltage(s.VoltageMagA, s.VoltageAngleA, PhaseColor::A, VoltageA, {10, 0});
    // Ua-Ub has to be built before Ub is drawn and its tip recorded. With the star at 0 and -120
    // degrees the resultant lies at about 30.
    if (ninetyDegree && in.relay == RelayC)
        relayVoltage({.guard = s.VoltageMagB > 0, .subtrahendMagnitude = s.VoltageMagB, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleB, .constructionLabel = VoltageABConstruction,
                      .resultantLabel = VoltageAB, .labelOffset = {15, -20}, .tested = true});
    // Ua-Uc lies at about -30 degrees. Being untested, the resultant is drawn even if its two
    // extents are equal.
    if (thirtyDegree && in.relay == RelayA)
        relayVoltage({.guard = true, .subtrahendMagnitude = s.VoltageMagC, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleC, .constructionLabel = VoltageAC,
                      .resultantLabel = VoltageAC, .labelOffset = {15, -20}, .tested = false});

    drawVoltage(s.VoltageMagB, s.VoltageAngleB, PhaseColor::B, VoltageB, {-40, -5});
    // Ub-Uc, from phasors at -120 and 120 degrees, points straight down, at about -90.
    if (ninetyDegree && in.relay == RelayA)
        relayVoltage({.guard = s.VoltageMagB > 0, .subtrahendMagnitude = s.VoltageMagC, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleC, .constructionLabel = VoltageBC,
                      .resultantLabel = VoltageBC, .labelOffset = {5, -20}, .tested = true});
    if (thirtyDegree && in.relay == RelayB)
        relayVoltage({.guard = true, .subtrahendMagnitude = s.VoltageMagA, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleA, .constructionLabel = VoltageBA,
                      .resultantLabel = VoltageBA, .labelOffset = {15, -20}, .tested = false});

    drawVoltage(s.VoltageMagC, s.VoltageAngleC, PhaseColor::C, VoltageC, {15, -5});
    // Uc-Ua lies at about 150 degrees; it needs the tip of Uc, so it waits for the last voltage.
    if (ninetyDegree && in.relay == RelayB)
        relayVoltage({.guard = s.VoltageMagC > 0, .subtrahendMagnitude = s.VoltageMagA, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleA, .constructionLabel = VoltageCA,
                      .resultantLabel = VoltageCA, .labelOffset = {15, -20}, .tested = true});
    if (thirtyDegree && in.relay == RelayC)
        relayVoltage({.guard = true, .subtrahendMagnitude = s.VoltageMagB, .subtrahendScale = voltageScale,
                      .subtrahendAngle = s.VoltageAngleB, .constructionLabel = VoltageCB,
                      .resultantLabel = VoltageCB, .labelOffset = {15, -25}, .tested = false});

    // Every current difference is guarded by the phase-B current.
    drawCurrent(s.CurrentMagA, s.CurrentAngleA, PhaseColor::A, CurrentA);
    // The construction vector has no label here; the resultant carries the name. This call
    // overwrites VectorAngle, which is why the line uses the copy in relayVoltageAngle.
    if (relayCurrentIsDifference && in.relay == RelayA)
        drawDifference({.guard = s.CurrentMagB > 0, .subtrahendMagnitude = s.CurrentMagB, .subtrahendScale = 1,
                        .subtrahendAngle = s.CurrentAngleB,
                        .constructionLabel = {}, .resultantLabel = CurrentAB, .labelOffset = {15, -20}, .tested = true});
    drawCurrent(s.CurrentMagB, s.CurrentAngleB, PhaseColor::B, CurrentB);
    if (relayCurrentIsDifference && in.relay == RelayB)
        drawDifference({.guard = s.CurrentMagB > 0, .subtrahendMagnitude = s.CurrentMagC, .subtrahendScale = 1,
                        .subtrahendAngle = s.CurrentAngleC,
                        .constructionLabel = {}, .resultantLabel = CurrentBC, .labelOffset = {15, -20}, .tested = true});
    drawCurrent(s.CurrentMagC, s.CurrentAngleC, PhaseColor::C, CurrentC);
    if (relayCurrentIsDifference && in.relay == RelayC)
        drawDifference({.guard = s.CurrentMagB > 0, .subtrahendMagnitude = s.CurrentMagA, .subtrahendScale = 1,
                        .subtrahendAngle = s.CurrentAngleA,
                        .constructionLabel = {}, .resultantLabel = CurrentCA, .labelOffset = {15, 0}, .tested = true});

    // Tested only after the star and the currents are drawn, so an out-of-range choice still
    // leaves a picture, but without a line or a verdict basis. The test must stay ahead of the
    // array lookups below, which index by scheme and relay.
    if (in.scheme < 0 || in.scheme > 3 || in.relay < RelayA || in.relay > RelayC)
        return {};
    // Scheme 2 builds no voltage difference, so relayVoltageAngle is still 0 here. The relay takes
    // a star voltage instead: A gets Uc, B gets Ua and C gets Ub.
    if (in.scheme == 2) {
        const float phaseVoltageAngles[3] = {s.VoltageAngleC, s.VoltageAngleA, s.VoltageAngleB};
        relayVoltageAngle = phaseVoltageAngles[in.relay];
    }
    // The 90-degree and the phase-voltage scheme turn the line by -phi, the other two by +phi.
    const float phi = static_cast<float>(s.SensitivityAngle);
    const float turn = (in.scheme == 0 || in.scheme == 2) ? -phi : phi;
    // Scheme 0, relay C, phi 45: the voltage at about 30 degrees gives 30 - 45 + 90 = 75 for the
    // line, and the function returns 75 - 90 = -15.
    const float lineAngle = relayVoltageAngle + turn + 90;
    drawSensitivityLines(lineAngle, HatchOffsets[in.scheme][in.relay]);

    const JudgedCurrent phases[3] = {{JudgedA, s.CurrentMagA, s.CurrentAngleA},
                                     {JudgedB, s.CurrentMagB, s.CurrentAngleB},
                                     {JudgedC, s.CurrentMagC, s.CurrentAngleC}};
    const QString differenceNames[3] = {CurrentAB, CurrentBC, JudgedCA};
    // The other phase of a difference is the next one in cyclic order: for relay C, (2 + 1) % 3 =
    // 0 selects phase A. These are the same pairs as in the drawn differences, but taken from the
    // magnitudes and angles, not from rounded pixels.
    const JudgedCurrent relayCurrent = relayCurrentIsDifference
        ? currentDifference(differenceNames[in.relay], phases[in.relay], phases[(in.relay + 1) % 3])
        : phases[in.relay];
    const QString relayNames[3] = {QStringLiteral("Реле фА"), QStringLiteral("Реле фВ"), QStringLiteral("Реле фС")};
    // The line stands across the direction of maximum sensitivity, a quarter turn counter-clockwise from it.
    return {lineAngle - 90.0,
            {{relayNames[in.relay] + QStringLiteral(", ") + relayCurrent.name, relayCurrent.magnitude, relayCurrent.angle}}};
}
