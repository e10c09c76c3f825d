/*
 * Holds the table of the twelve open-delta schemes and draws one of them as a vector diagram. A
 * lookup by scheme number serves the caption, the diagram and the button pictures alike. Drawing
 * goes through the shared phasing state: the surface, origin, arrow and label are stored there,
 * DrawArrow is called, and the tip it leaves becomes the start of the next arrow. At the end the
 * scheme number is left in that state for the zero-sequence analysis.
 */
#include "phasing/SchemePicture.h"

#include "phasing/Canvas.h"
#include "phasing/DrawingState.h"
#include "phasing/VectorDrawing.h"

namespace {

const QString F = QStringLiteral("\u0424");  // Ф
const QString I = QStringLiteral("\u0418");  // И
const QString N = QStringLiteral("\u041D");  // Н

// A Latin U followed by Cyrillic letters. The table below copies these strings while it is being
// initialised, so they must stay defined above it.
const QString Ua = QStringLiteral("U\u0430\u043E");
const QString Ub = QStringLiteral("U\u0432\u043E");
const QString Uc = QStringLiteral("U\u0441\u043E");

// Each row gives the shift of the chain's start, the windings in chain order and the special
// phase. A positive special phase is that of the last winding, with terminals in the order Ф, И,
// Н; a negative one is that of the first winding, with И before Ф. Lengths differ slightly so that
// the triangle stays open: in scheme 1, two arrows of 156 carry the chain 156 pixels down and the
// last climbs 148, ending 8 below its start.
const std::array<VoltageTransformerScheme, SchemeCount> schemes = {{
    {{0, 0}, {{{-120, 156, F, {5, 0}}, {120, 156, I, {0, 5}}, {0, 148, N, {-20, 0}}}}, Ua},
    {{0, 0}, {{{120, 156, F, {-13, 0}}, {-120, 156, I, {0, 5}}, {0, 148, N, {10, 5}}}}, Ua},
    {{0, -10}, {{{0, 146, I, {-18, 10}}, {-120, 156, F, {7, 0}}, {120, 156, N, {5, -30}}}}, "-" + Ua},
    {{0, -10}, {{{0, 146, I, {10, 0}}, {120, 156, F, {-10, 0}}, {-120, 148, N, {15, -20}}}}, "-" + Ua},
    {{0, 0}, {{{0, 156, F, {10, 0}}, {120, 156, I, {-10, 0}}, {-120, 148, N, {-15, -30}}}}, Ub},
    {{0, 0}, {{{120, 156, F, {-10, 0}}, {0, 156, I, {10, -13}}, {-120, 148, N, {-10, -30}}}}, Ub},
    {{7, 5}, {{{-120, 146, I, {-5, -25}}, {120, 156, F, {-10, 0}}, {0, 156, N, {15, 15}}}}, "-" + Ub},
    {{7, 5}, {{{-120, 146, I, {-15, -30}}, {0, 156, F, {10, 0}}, {120, 156, N, {0, 10}}}}, "-" + Ub},
    {{0, 0}, {{{0, 156, F, {-20, 0}}, {-120, 156, I, {-7, -25}}, {120, 148, N, {0, -30}}}}, Uc},
    {{0, 0}, {{{-120, 156, F, {-18, -30}}, {0, 156, I, {7, 0}}, {120, 148, N, {0, -30}}}}, Uc},
    {{-7, 5}, {{{120, 138, I, {5, 0}}, {0, 148, F, {-20, 0}}, {-120, 148, N, {-15, 10}}}}, "-" + Uc},
    {{-7, 5}, {{{120, 138, I, {-5, -25}}, {-120, 148, F, {-30, -5}}, {0, 148, N, {-17, 10}}}}, "-" + Uc},
}};

// Uses the same sign rule as the button pictures. Phase A windings get a colour constant of their
// own, not the one used for the star's A arrow.
QColor windingColor(int direction)
{
    if (direction == 0)
        return PhaseColor::AlongA;
    return direction < 0 ? PhaseColor::B : PhaseColor::C;
}

void starArrow(const QColor &color, int direction, const QString &label, QPoint offset)
{
    PhasingState &s = phasingState();
    s.ActiveSurface->setPenColor(color);
    setArrow(s.DiagramOrigin, 90, direction);
    s.ArrowLabel = label;
    s.LabelOffset = offset;
    DrawArrow();
}

} // namespace

// Scheme numbers count from 1 and the array from 0. The checked at() throws std::out_of_range for
// 0 or 13, and the reference stays valid because the table is static.
const VoltageTransformerScheme &voltageTransformerScheme(int number)
{
    return schemes.at(number - 1);
}

QString specialPhaseCaption(int number)
{
    const QString phase = voltageTransformerScheme(number).specialPhase;
    const QString prefix = QStringLiteral("Особая фаза для фазировки ТЗНП: ");
    // A leading minus is cut off and written back with spaces around it, so "-Uао" of scheme 3
    // reads " - Uао".
    if (phase.startsWith(QLatin1Char('-')))
        return prefix + QStringLiteral(" - ") + phase.mid(1);
    return prefix + phase;
}

void drawVoltageTransformerScheme(Canvas *surface, int number)
{
    const VoltageTransformerScheme &scheme = voltageTransformerScheme(number);
    PhasingState &s = phasingState();
    s.ActiveSurface = surface;
    surface->setBrushColor(Qt::white);
    surface->rectangle(-1, -1, surface->width(), surface->height());
    surface->setFontSize(12);
    surface->setPenWidth(2);

    // Direction 0 points up and negative angles turn clockwise, so the 90-pixel phase B arrow ends
    // at about (120 + 78, 120 + 45) = (198, 165), the value of EarthPoint.
    s.DiagramOrigin = {120, 120};
    starArrow(PhaseColor::A, 0, Ua, {10, 0});
    starArrow(PhaseColor::B, -120, QStringLiteral("U\u0432\u043E,\u041A"), {-65, -5});
    s.VectorEnd = s.ArrowTip;

    // Earth mark at К: a lead to the right ending in a short zig-zag.
    const QPoint k = s.VectorEnd;
    surface->moveTo(k.x(), k.y());
    for (const QPoint step : {QPoint(25, 0), QPoint(25, 5), QPoint(25, -7), QPoint(24, 7), QPoint(23, -7),
                              QPoint(22, 7)})
        surface->lineTo(k.x() + step.x(), k.y() + step.y());

    starArrow(PhaseColor::C, 120, Uc, {15, -5});

    // The chain starts again from К, because the phase C arrow drawn in between has its own tip.
    s.VectorEnd = k;
    bool first = true;
    for (const SchemeWinding &winding : scheme.windings) {
        surface->setPenColor(windingColor(winding.direction));
        // The first winding starts at К plus the scheme's shift, for example (205, 170) for scheme
        // 7; the later ones start at the tip of the winding before.
        setArrow(first ? k + scheme.firstShift : s.VectorEnd, winding.length, winding.direction);
        s.ArrowLabel = winding.terminal;
        s.LabelOffset = winding.labelOffset;
        DrawArrow();
        s.VectorEnd = s.ArrowTip;
        first = false;
    }

    surface->setFontSize(16);
    surface->textOut(20, 20, QString::number(number));
    surface->textOut(20, 375, specialPhaseCaption(number));
    // TZNPFaza reads this number, so a scheme has to be drawn before the zero-sequence analysis
    // runs.
    s.SchemeNumber = number;
}
