/*
 * Turns drawing calls into lines of text that tests can compare. Recorded arrows and the expected
 * strokes written in tests go through the same formatting helpers, so both sides share one
 * notation. Texts that belong to no arrow are listed after the strokes.
 */
#include "support/PictureStrokes.h"

#include "support/RecordedArrows.h"

namespace {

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
    // A colour without a name here appears as #rrggbb, so it still differs visibly in a mismatch.
    return color.name();
}

QString point(QPoint p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

QString describe(const QString &kind, int width, const QColor &color, bool dotted, QPoint from, QPoint to)
{
    // The dotted mark brings its own leading blank, so a solid stroke keeps a single blank between
    // colour and points.
    return QStringLiteral("%1 w%2 %3%4 %5>%6")
        .arg(kind)
        .arg(width)
        .arg(colorName(color), dotted ? QStringLiteral(" dotted") : QString(), point(from), point(to));
}

QString withLabel(const QString &stroke, const QString &label, QPoint at)
{
    // Without a label the corner is ignored, which is why callers may leave it at its default.
    return label.isEmpty() ? stroke : stroke + QStringLiteral(" '%1'@%2").arg(label, point(at));
}

} // namespace

QStringList strokesOf(const QList<RecordingCanvas::Call> &calls)
{
    QStringList strokes;
    QList<QPair<QPoint, QString>> labels;
    for (const RecordedArrow &a : recordedArrows(calls)) {
        const QString kind = a.head ? QStringLiteral("arrow") : QStringLiteral("shaft");
        strokes << withLabel(describe(kind, a.penWidth, a.color, a.dotted, a.start, a.end), a.label, a.labelCorner);
        // Remembers the texts already shown with an arrow, as corner and text in the order
        // recordedTexts() uses, so that the loop below can strike them out. Each match removes one
        // entry: a text written twice at one corner but taken by one arrow is still listed once on
        // its own.
        if (!a.label.isEmpty())
            labels.append({a.labelCorner, a.label});
    }
    // A text that labels no arrow would otherwise pass unseen.
    for (const auto &text : recordedTexts(calls))
        if (!labels.removeOne(text))
            strokes << QStringLiteral("text '%1'@%2").arg(text.second, point(text.first));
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
    // Both solid halves start at this fixed point, while the hatch halves share the start the
    // caller gives.
    const QPoint origin(200, 200);
    return {shaftStroke(color, origin, solidEnd1, false), shaftStroke(color, origin, solidEnd2, false),
            shaftStroke(color, hatchStart, hatchEnd1, true), shaftStroke(color, hatchStart, hatchEnd2, true)};
}
