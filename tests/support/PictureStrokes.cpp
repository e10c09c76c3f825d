#include "support/PictureStrokes.h"

namespace {

using Op = RecordingCanvas::Op;
using Call = RecordingCanvas::Call;

QString colorName(const QColor &color)
{
    if (color == QColor(128, 128, 0))
        return QStringLiteral("olive");
    if (color == QColor(0, 255, 0))
        return QStringLiteral("lime");
    if (color == QColor(255, 0, 0))
        return QStringLiteral("red");
    if (color == QColor(Qt::black))
        return QStringLiteral("black");
    if (color == QColor(Qt::white))
        return QStringLiteral("white");
    return color.name();
}

QString point(QPoint p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

QString describe(const QString &kind, int width, const QColor &color, bool dotted, QPoint from, QPoint to)
{
    return QStringLiteral("%1 w%2 %3%4 %5>%6")
        .arg(kind)
        .arg(width)
        .arg(colorName(color), dotted ? QStringLiteral(" dotted") : QString(), point(from), point(to));
}

QString withLabel(const QString &stroke, const QString &label, QPoint at)
{
    return label.isEmpty() ? stroke : stroke + QStringLiteral(" '%1'@%2").arg(label, point(at));
}

bool isAt(const QList<Call> &calls, qsizetype i, Op op)
{
    return i < calls.size() && calls.at(i).op == op;
}

} // namespace

QStringList strokesOf(const QList<Call> &calls)
{
    QStringList strokes;
    QColor color = Qt::black;
    int width = 1;
    bool dotted = false;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const Call &c = calls.at(i);
        switch (c.op) {
        case Op::PenColor: color = c.color; break;
        case Op::PenWidth: width = c.x; break;
        case Op::PenDotted: dotted = c.x != 0; break;
        case Op::BrushColor:
        case Op::FontSize:
        case Op::Rectangle: break;
        case Op::Text:
            strokes << QStringLiteral("text '%1'@%2").arg(c.text, point({c.x, c.y}));
            break;
        case Op::Line:
            strokes << QStringLiteral("stray line to %1").arg(point({c.x, c.y}));
            break;
        case Op::Move: {
            if (!isAt(calls, i + 1, Op::Line))
                break;  // a move that draws nothing
            const QPoint from(c.x, c.y);
            const QPoint to(calls.at(i + 1).x, calls.at(i + 1).y);
            const bool head = isAt(calls, i + 2, Op::Line) && isAt(calls, i + 3, Op::Move)
                              && isAt(calls, i + 4, Op::Line) && calls.at(i + 4).x == to.x()
                              && calls.at(i + 4).y == to.y();
            if (!head) {
                strokes << describe(QStringLiteral("shaft"), width, color, dotted, from, to);
                i += 1;
                break;
            }
            QString stroke = describe(QStringLiteral("arrow"), width, color, dotted, from, to);
            i += 4;
            if (isAt(calls, i + 1, Op::Text)) {
                ++i;
                stroke = withLabel(stroke, calls.at(i).text, {calls.at(i).x, calls.at(i).y});
            }
            strokes << stroke;
            break;
        }
        }
    }
    return strokes;
}

QString arrowStroke(const QColor &color, QPoint from, QPoint to, const QString &label, QPoint labelAt)
{
    return withLabel(describe(QStringLiteral("arrow"), 2, color, false, from, to), label, labelAt);
}

QString shaftStroke(const QColor &color, QPoint from, QPoint to, bool dotted)
{
    return describe(QStringLiteral("shaft"), 1, color, dotted, from, to);
}

QStringList lineStrokes(const QColor &color, QPoint solidEnd1, QPoint solidEnd2, QPoint hatchStart,
                        QPoint hatchEnd1, QPoint hatchEnd2)
{
    const QPoint origin(200, 200);
    return {shaftStroke(color, origin, solidEnd1, false), shaftStroke(color, origin, solidEnd2, false),
            shaftStroke(color, hatchStart, hatchEnd1, true), shaftStroke(color, hatchStart, hatchEnd2, true)};
}
