#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The verdict under an analysis picture: where each judged current lies against the relay's
// direction of maximum sensitivity. Angles follow the pictures: 0 degrees up, counter-clockwise positive.

// A current as the picture draws it.
struct JudgedCurrent {
    QString name;
    double magnitude = 0;  // any unit the page's currents share; zero or negative: no current
    double angle = 0;      // degrees
};

// The exact difference x - y of two drawn currents; a current that is not positive counts as none.
JudgedCurrent currentDifference(const QString &name, const JudgedCurrent &x, const JudgedCurrent &y);

// What an analysis drew its line from, and the currents its page asks to judge.
struct VerdictBasis {
    double maximumSensitivity = 0;  // direction of maximum sensitivity, degrees
    QList<JudgedCurrent> currents;
};

enum class Zone { Inside, Outside, Border, Absent };

struct CurrentVerdict {
    QString name;
    Zone zone = Zone::Absent;
    double deviation = 0;  // angle from the direction of maximum sensitivity, (-180, 180]; 0 when absent
};

struct PhasingVerdict {
    double maximumSensitivity = 0;  // (-180, 180]
    QList<CurrentVerdict> currents;

    // The text shown under the picture: the direction, then one line per judged current; none without currents.
    QStringList lines() const;
};

// Degrees wrapped to (-180, 180].
double wrapDegrees(double degrees);

// Within 90 degrees: inside; within 5 degrees of 90: on the border; else outside.
Zone zoneOf(double deviation);

// The words of a zone, as the verdict writes them.
QString zoneText(Zone zone);

PhasingVerdict judge(const VerdictBasis &basis);

// An angle as the verdict writes it: whole degrees, or tenths where the value has them.
QString degreesText(double degrees);
