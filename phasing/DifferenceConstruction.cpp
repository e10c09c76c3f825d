/*
 * Draws a phasor difference through the shared PhasingState: an optional reversed arrow from
 * WorkPoint, then the resultant from the length and angle held in that state. Label and offset
 * must be set before each DrawArrow.
 */
#include "phasing/DifferenceConstruction.h"

#include "phasing/Canvas.h"
#include "phasing/DrawingState.h"
#include "phasing/VectorDrawing.h"

bool drawDifference(const Difference &d)
{
    PhasingState &s = phasingState();
    if (d.guard) {
        s.ActiveSurface->setPenColor(Qt::white);
        const int length = roundHalfEven(static_cast<long double>(d.subtrahendMagnitude) * d.subtrahendScale);
        // Adding 180 degrees reverses Y, so a subtrahend at 120 is drawn at 300.
        setArrow(s.WorkPoint, length, static_cast<long double>(d.subtrahendAngle) + 180);
        s.LabelOffset = d.labelOffset;
        s.ArrowLabel = d.constructionLabel;
        DrawArrow();
        recordTip();
        s.ActiveSurface->setPenColor(Qt::black);
    }
    Vektor();
    // Equal extents: a zero resultant, or one lying exactly on a pixel diagonal.
    if (d.tested && s.WorkPoint.x() == s.WorkPoint.y())
        return false;
    setArrow(s.DiagramOrigin, s.VectorLength, s.VectorAngle);
    s.LabelOffset = d.labelOffset;
    s.ArrowLabel = d.resultantLabel;
    DrawArrow();
    return true;
}
