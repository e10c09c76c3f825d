#pragma once

#include "phasing/PhasingVerdict.h"
#include "phasing/VectorDrawing.h"

#include <QPoint>

class Canvas;

// What the zero-sequence phasing page supplies to its analysis.
struct ZeroSequenceInputs {
    CurrentFields currents;
    bool polarityReversed = false;
    QString sensitivityAngle;  // maximum-sensitivity angle, degrees
    int schemeNumber = 1;      // voltage-transformer scheme, 1 to 12
};

// Sensitivity line direction and hatch shift for a scheme; SensitivityAngle must already hold the typed angle + 180.
struct ZeroSequenceLine {
    float lineAngle;
    QPoint hatchOffset;
};
ZeroSequenceLine zeroSequenceLine(int schemeNumber);

// Star of 67 V phase voltages, the three currents scaled to 180 pixels and the sensitivity line of the scheme's special phase.
// Judged: the three currents as drawn against the special phase turned clockwise by the typed angle.
VerdictBasis drawZeroSequencePhasing(Canvas *surface, const ZeroSequenceInputs &inputs);
