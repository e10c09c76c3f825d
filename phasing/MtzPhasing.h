#pragma once

#include "phasing/PhasingVerdict.h"
#include "phasing/VectorDrawing.h"

#include <QString>

class Canvas;

// What the overcurrent page's power-relay picture is drawn from: the fields as typed and the choices.
struct MtzInputs {
    CurrentFields currents;
    bool polarityReversed = false;
    QString sensitivityAngle;  // maximum-sensitivity angle of the relay, degrees
    int scheme = 0;            // 0: 90-degree, 1: 30-degree, 2: 60-degree on a phase voltage, 3: 60-degree on a current difference
    int relay = 0;             // relay under test: 0 phase A, 1 phase B, 2 phase C
};

// Voltages of the fixed 58 V star, currents, the relay's voltage (and in scheme 3 its current)
// built as differences, and the sensitivity line across the direction of maximum sensitivity.
// Judged: the relay's current as drawn (in scheme 3 the exact current difference); nothing when
// the scheme or relay is out of range.
VerdictBasis drawMtzPhasing(Canvas *surface, const MtzInputs &inputs);
