#pragma once

#include "phasing/PhasingVerdict.h"
#include "phasing/RelayPictureSteps.h"
#include "phasing/VectorDrawing.h"

#include <QString>

class Canvas;

// What the SHDE-2801 / SHE-2607 page's picture of the loop A-B impedance relay is drawn from.
struct SheInputs {
    VoltageFields voltages;
    CurrentFields currents;
    bool polarityReversed = false;
    QString sensitivityAngle;  // maximum-sensitivity angle, degrees
    int lineVoltage = 0;       // reduced line voltage applied to the relay: 0 Ua-Ub, 1 Ub-Uc, 2 Uc-Ua
};

// The measured star with the applied line voltage built as a difference, the currents with the
// relay current Ia-Ib, and the sensitivity line across the direction of maximum sensitivity.
// Judged: the exact difference Ia-Ib; nothing when the line voltage is out of range.
VerdictBasis drawShePhasing(Canvas *surface, const SheInputs &inputs);
