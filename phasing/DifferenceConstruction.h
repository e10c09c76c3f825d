#pragma once

#include <QPoint>
#include <QString>

// X-Y drawn after X: a construction vector -Y in white from the tip recorded for X (so only its
// label shows), then the resultant in the current pen from DiagramOrigin to where -Y ended.
struct Difference {
    bool guard = true;             // the construction vector is drawn only when this holds
    float subtrahendMagnitude = 0; // Y: magnitude and scale as for drawPhasor, angle in degrees
    float subtrahendScale = 1;
    float subtrahendAngle = 0;
    QString constructionLabel;
    QString resultantLabel;
    QPoint labelOffset;
    bool tested = true;            // a tested resultant is skipped when its two extents are equal
};

// Leaves the resultant's measured direction in VectorAngle, and its extents in WorkPoint.
// Returns whether the resultant was drawn. No tip is recorded for the resultant.
bool drawDifference(const Difference &difference);
