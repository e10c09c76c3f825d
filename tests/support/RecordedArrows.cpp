/*
 * Reads the recorded calls in one pass, carrying the current pen along and copying it into each
 * stroke. A stroke is a Move directly followed by a Line; the calls after it decide whether it has
 * a head and a label. The texts can also be listed separately, labels included.
 */
#include "support/RecordedArrows.h"

using Op = RecordingCanvas::Op;

QList<RecordedArrow> recordedArrows(const QList<RecordingCanvas::Call> &calls)
{
    QList<RecordedArrow> arrows;
    QColor color;
    int width = 0;
    bool dotted = false;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const auto &c = calls.at(i);
        switch (c.op) {
        case Op::PenColor: color = c.color; break;
        // The canvas call carries the pen width, and below the dotted flag, in its x field.
        case Op::PenWidth: width = c.x; break;
        case Op::PenDotted: dotted = c.x != 0; break;
        case Op::Move:
            if (i + 1 < calls.size() && calls.at(i + 1).op == Op::Line) {
                RecordedArrow arrow;
                arrow.color = color;
                arrow.penWidth = width;
                arrow.dotted = dotted;
                arrow.start = {c.x, c.y};
                arrow.end = {calls.at(i + 1).x, calls.at(i + 1).y};
                // Steps onto the shaft's Line, so the head is looked for in the next three calls.
                // With the Move at 4, i goes to 5, then 8 after a head and 9 after a label, and
                // the loop resumes at 10.
                i += 1;
                // A head: to the first barb, move to the second, back to the tip.
                if (i + 3 < calls.size() && calls.at(i + 1).op == Op::Line && calls.at(i + 2).op == Op::Move
                    && calls.at(i + 3).op == Op::Line && QPoint(calls.at(i + 3).x, calls.at(i + 3).y) == arrow.end) {
                    arrow.head = true;
                    i += 3;
                    // Only a text directly after a head counts as a label; one after a plain shaft
                    // is left to recordedTexts().
                    if (i + 1 < calls.size() && calls.at(i + 1).op == Op::Text) {
                        arrow.label = calls.at(i + 1).text;
                        arrow.labelCorner = {calls.at(i + 1).x, calls.at(i + 1).y};
                        i += 1;
                    }
                }
                arrows.append(arrow);
            }
            break;
        default: break;
        }
    }
    return arrows;
}

QList<QPair<QPoint, QString>> recordedTexts(const QList<RecordingCanvas::Call> &calls)
{
    QList<QPair<QPoint, QString>> texts;
    for (const auto &c : calls)
        if (c.op == Op::Text)
            texts.append({{c.x, c.y}, c.text});
    return texts;
}
