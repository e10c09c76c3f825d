/*
 * Turns current phasors and a direction of maximum sensitivity into zones and then into text. An
 * analysis may first form a difference current; judge() then wraps each current's angle from that
 * direction and classifies it, and lines() words the result. The functions share no state, and
 * angles are in degrees except inside the complex arithmetic.
 */
#include "phasing/PhasingVerdict.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double BorderWidth = 5;

std::complex<double> phasor(const JudgedCurrent &current)
{
    // Written as a negation so that a NaN magnitude also counts as no current; std::polar is
    // undefined for negative or NaN magnitudes.
    if (!(current.magnitude > 0))
        return {};
    return std::polar(current.magnitude, current.angle * std::numbers::pi / 180);
}

} // namespace

JudgedCurrent currentDifference(const QString &name, const JudgedCurrent &x, const JudgedCurrent &y)
{
    const std::complex<double> difference = phasor(x) - phasor(y);
    // What is left of two equal currents is rounding noise, not a current.
    const double noise = 1e-9 * (std::abs(phasor(x)) + std::abs(phasor(y)));
    const double magnitude = std::abs(difference);
    // Two absent currents end here as well, since 0 is not greater than 0.
    if (!(magnitude > noise))
        return {name, 0, 0};
    return {name, magnitude, std::arg(difference) * 180 / std::numbers::pi};
}

double wrapDegrees(double degrees)
{
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, and -540 becomes -180 and then 180.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped <= -180)
        wrapped += 360;
    else if (wrapped > 180)
        wrapped -= 360;
    return wrapped;
}

Zone zoneOf(double deviation)
{
    // The side does not matter, only the distance. The border includes both ends: 85 and 95 are on
    // it, 84 is inside and 96 outside.
    const double off = std::abs(wrapDegrees(deviation));
    if (std::abs(off - 90) <= BorderWidth)
        return Zone::Border;
    return off < 90 ? Zone::Inside : Zone::Outside;
}

QString zoneText(Zone zone)
{
    switch (zone) {
    case Zone::Inside:
        return QStringLiteral("в зоне действия");
    case Zone::Outside:
        return QStringLiteral("вне зоны действия");
    case Zone::Border:
        return QStringLiteral("на границе зоны — проверка недостоверна");
    case Zone::Absent:
        break;
    }
    return QStringLiteral("ток отсутствует — оценка невозможна");
}

PhasingVerdict judge(const VerdictBasis &basis)
{
    PhasingVerdict verdict;
    verdict.maximumSensitivity = wrapDegrees(basis.maximumSensitivity);
    for (const JudgedCurrent &current : basis.currents) {
        CurrentVerdict judged{current.name, Zone::Absent, 0};
        if (current.magnitude > 0) {
            // Wrapping takes the short way round: a current at 170 against a direction of -170
            // differs by 340, which becomes -20.
            judged.deviation = wrapDegrees(current.angle - basis.maximumSensitivity);
            judged.zone = zoneOf(judged.deviation);
        }
        verdict.currents.append(judged);
    }
    return verdict;
}

QString degreesText(double degrees)
{
    // Rounding comes first so that the number of decimals suits the value shown: 29.96 gives "30",
    // 29.94 gives "29.9". A value such as -0.04 rounds to negative zero, whose sign is removed
    // below.
    const double tenths = std::round(degrees * 10) / 10;
    QString text = QString::number(tenths, 'f', std::abs(tenths - std::round(tenths)) < 0.05 ? 0 : 1);
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text + QChar(0x00B0);
}

QStringList PhasingVerdict::lines() const
{
    if (currents.isEmpty())
        return {};
    QStringList text{QStringLiteral("Направление максимальной чувствительности: %1").arg(degreesText(maximumSensitivity))};
    for (const CurrentVerdict &current : currents) {
        if (current.zone == Zone::Absent)
            text << QStringLiteral("%1: %2").arg(current.name, zoneText(current.zone));
        else
            text << QStringLiteral("%1: отклонение %2 — %3")
                        .arg(current.name, degreesText(current.deviation), zoneText(current.zone));
    }
    return text;
}
