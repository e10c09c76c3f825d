#pragma once

#include "phasing/PhasingVerdict.h"
#include "phasing/RelayPictureSteps.h"
#include "phasing/VectorDrawing.h"

#include <QString>

class Canvas;

// What the EPZ-1636 page's picture of the loop A-B impedance relay is drawn from.
struct EpzInputs {
    VoltageFields voltages;
    CurrentFields currents;
    bool polarityReversed = false;
    QString sensitivityAngle;  // maximum-sensitivity angle, degrees
    int feedingPhase = 0;      // voltage applied to the relay: 0 Uc, 1 Ub, 2 Ua
};

// The measured star and currents, the relay current Ia-Ib, and the maximum-sensitivity line
// along the feeding phase turned clockwise by the angle. Judged: the exact difference Ia-Ib against
// that line; nothing when the feeding phase is out of range.
VerdictBasis drawEpzPhasing(Canvas *surface, const EpzInputs &inputs);
