#pragma once

#include "phasing/PhasingVerdict.h"
#include "phasing/RelayPictureSteps.h"
#include "phasing/VectorDrawing.h"

#include <QString>

class Canvas;

// What the negative-sequence power relay's picture is drawn from (single-phase fault on phase A).
struct RmopInputs {
    VoltageFields voltages;
    CurrentFields currents;
    bool polarityReversed = false;
    QString sensitivityAngle;  // maximum-sensitivity angle, degrees
};

// The measured star and currents and the sensitivity line referred to Ua. Judged: the three currents as drawn.
VerdictBasis drawRmopPhasing(Canvas *surface, const RmopInputs &inputs);
