/*
 * Computes the currents of current-transformer exercises and draws their wiring schemes from the
 * same data. secondaryCurrents() gives the three CT phasors, relayPhasors() combines them as the
 * scheme's wiring does, and relayCurrents() reduces the result to rounded magnitudes.
 * SchemePainter draws the circuit and, for an answer, adds those magnitudes and a vector diagram.
 * The task and answer pictures therefore differ only in the answer flag. A new scheme needs a case
 * in relayPhasors(), schemeTitle() and SchemePainter::paint().
 */
#include "demo/CtExercises.h"

#include "demo/DemoPainting.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

using Phasor = std::complex<double>;

// The first three slots equal the phase indexes 0 to 2, which lets the star drawing pass a phase
// where a slot is expected.
constexpr int slotA = 0, slotB = 1, slotC = 2, slotZero = 3;

// Secondary currents of the three CTs, phase A at 0 degrees; a CT with swapped leads gives the
// opposite current.
std::array<Phasor, 3> secondaryCurrents(const CtExercise &exercise)
{
    // The cast comes first so that the whole expression is computed in double. For a 600/5 CT at
    // 480 A it gives 480 * 5 / 600 = 4 A. primaryRated must not be 0.
    const double magnitude = double(exercise.loadCurrent) * exercise.secondaryRated / exercise.primaryRated;
    const double third = 2 * std::numbers::pi / 3;
    std::array<Phasor, 3> currents = {std::polar(magnitude, 0.0), std::polar(magnitude, -third),
                                      std::polar(magnitude, third)};
    // reversedPhase is 0 for no reversal, otherwise a letter from 'A' to 'C': 'B' gives index 1.
    if (exercise.reversedPhase)
        currents[exercise.reversedPhase - 'A'] = -currents[exercise.reversedPhase - 'A'];
    return currents;
}

// Relay currents as phasors, in the slots A, B, C, zero.
std::array<std::optional<Phasor>, 4> relayPhasors(const CtExercise &exercise)
{
    // An empty slot means the scheme has no relay there, which differs from a relay that carries 0
    // A.
    const auto [ia, ib, ic] = secondaryCurrents(exercise);
    switch (exercise.scheme) {
    case CtScheme::FullStar:
        // With a symmetrical load the sum is zero. If phase B is reversed it becomes -2 ib, so
        // with 4 A per phase the neutral relay carries 8 A.
        return {ia, ib, ic, ia + ib + ic};
    case CtScheme::IncompleteStar:
        // ia + ic equals -ib, so 4 A per phase gives 4 A in the return wire. With C reversed it
        // turns into a difference, 4 * 1.732 = 6.93 A.
        return {ia, std::nullopt, ic, ia + ic};  // the return wire carries the sum of both
    case CtScheme::Delta:
        // Each relay gets the difference of two phases, 6.93 A for 4 A per phase. With B reversed
        // and 0.8 A per phase, the first two relays carry 0.8 A and the third 1.39 A.
        return {ia - ib, ib - ic, ic - ia, std::nullopt};
    case CtScheme::PhaseDifference:
        return {ia - ic, std::nullopt, std::nullopt, std::nullopt};
    case CtScheme::ZeroSequence:
        return {std::nullopt, std::nullopt, std::nullopt, ia + ib + ic};
    }
    return {};
}

}  // namespace

RelayCurrents relayCurrents(const CtExercise &exercise)
{
    RelayCurrents magnitudes;
    const auto phasors = relayPhasors(exercise);
    for (int slot = 0; slot < 4; ++slot)
        if (phasors[slot]) {
            // Rounded to hundredths: 6.9282 becomes 6.93. This also removes the tiny remainder
            // that floating-point sums leave where the currents cancel out.
            const double value = std::round(std::abs(*phasors[slot]) * 100) / 100;
            magnitudes[slot] = value == 0 ? 0.0 : value;  // no "-0"
        }
    return magnitudes;
}

QString currentText(const std::optional<double> &current)
{
    // No relay gives an empty text, while a relay without current gives "0".
    if (!current)
        return {};
    QString text = QString::number(*current, 'f', 2);
    // Zeros are cut only while a point is present, so "10.00" shrinks to "10." and then "10" but
    // never to "1"; "1.50" ends as "1,5".
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text.replace(u'.', u',');
}

QString schemeTitle(CtScheme scheme)
{
    switch (scheme) {
    case CtScheme::FullStar: return QStringLiteral("Полная звезда");
    case CtScheme::IncompleteStar: return QStringLiteral("Неполная звезда");
    case CtScheme::Delta: return QStringLiteral("Треугольник");
    case CtScheme::PhaseDifference: return QStringLiteral("Включение реле на разность токов двух фаз");
    case CtScheme::ZeroSequence: return QStringLiteral("Фильтр токов нулевой последовательности");
    }
    return {};
}

namespace {

constexpr int pictureWidth = 680;
constexpr int pictureHeight = 420;
// Positions in these constants are pixels of the picture, with y growing downwards.
constexpr int phaseY[3] = {82, 104, 126};
constexpr int lineStart = 40;
constexpr int lineEnd = 505;
constexpr int coilY = 170;
constexpr int leadEnd = 196;   // where the secondary leads leave the CT
constexpr int leadHalf = 12;   // leads sit this far left and right of the CT
constexpr int relayHeight = 46;
constexpr int relayWidth = 24;
const QColor answerColour(200, 0, 0);
const QColor phaseColours[3] = {QColor(190, 150, 0), QColor(0, 130, 0), QColor(200, 0, 0)};
const QString phaseNames[3] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
const QString slotNames[4] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("0")};

// Draws one exercise on the image given to the constructor. It keeps a reference to the exercise
// and an open QPainter on the image, so both must outlive it. The drawing methods share the
// painter's state: one that changes the pen restores the wire pen before it returns, while fonts
// are not restored and have to be set before each text.
class SchemePainter {
public:
    SchemePainter(QImage &image, const CtExercise &exercise, bool answer, bool heading)
        : m_painter(&image), m_exercise(exercise), m_answer(answer), m_heading(heading), m_currents(relayCurrents(exercise))
    {
        preparePainter(m_painter);
    }

    void paint()
    {
        if (m_heading)
            heading();
        // The phase lines come first, so that the CT rings and marks are drawn on top of them.
        phases();
        switch (m_exercise.scheme) {
        case CtScheme::FullStar: starScheme(true); break;
        case CtScheme::IncompleteStar: starScheme(false); break;
        case CtScheme::Delta: deltaScheme(); break;
        case CtScheme::PhaseDifference: differenceScheme(); break;
        case CtScheme::ZeroSequence: zeroSequenceScheme(); break;
        }
        if (m_answer)
            vectorDiagram();
    }

private:
    void heading()
    {
        m_painter.setFont(pictureFont(17, true));
        m_painter.setPen(QColor(0, 0, 128));
        m_painter.drawText(QPoint(16, 26), QStringLiteral("Схема № %1. %2").arg(m_exercise.number).arg(schemeTitle(m_exercise.scheme)));
        m_painter.setFont(pictureFont(14));
        m_painter.setPen(Qt::black);
        m_painter.drawText(QPoint(16, 50), QStringLiteral("ТТ %1/%2 А, первичный ток нагрузки %3 А (нагрузка симметричная)")
                                               .arg(m_exercise.primaryRated).arg(m_exercise.secondaryRated).arg(m_exercise.loadCurrent));
        setWirePen();
    }

    void phases()
    {
        for (int phase = 0; phase < 3; ++phase) {
            m_painter.setPen(QPen(phaseColours[phase], 3));
            m_painter.drawLine(lineStart, phaseY[phase], lineEnd, phaseY[phase]);
            drawArrow(m_painter, QPointF(lineEnd - 1, phaseY[phase]), QPointF(lineEnd + 12, phaseY[phase]), 9);
            m_painter.setPen(Qt::black);
            m_painter.setFont(pictureFont(15, true));
            m_painter.drawText(QPoint(18, phaseY[phase] + 6), phaseNames[phase]);
        }
        m_painter.setFont(pictureFont(12));
        m_painter.drawText(QPoint(lineEnd + 18, phaseY[1] - 4), QStringLiteral("к"));
        m_painter.drawText(QPoint(lineEnd + 18, phaseY[1] + 10), QStringLiteral("нагрузке"));
        setWirePen();
    }

    void setWirePen() { m_painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)); }

    // A reversedPhase of 0 matches no phase, since the comparison is with the codes of 'A', 'B'
    // and 'C'.
    bool reversed(int phase) const { return m_exercise.reversedPhase == 'A' + phase; }

    // The CT of a phase at x: its ring on the phase line, the magnetic coupling, the secondary winding
    // and its two leads down to leadEnd. leftIsStart: the left lead is the start И1 (for a CT
    // connected the right way round).
    void currentTransformer(int phase, int x, bool leftIsStart)
    {
        const int y = phaseY[phase];
        m_painter.drawEllipse(QPoint(x, y), 10, 10);
        m_painter.setFont(pictureFont(10));
        m_painter.drawText(QPoint(x - 30, y - 6), QStringLiteral("Л1"));
        m_painter.drawText(QPoint(x + 13, y - 6), QStringLiteral("Л2"));
        m_painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        m_painter.drawLine(x, y + 11, x, coilY - 7);
        setWirePen();
        // three turns of the secondary winding
        for (int turn = 0; turn < 3; ++turn)
            m_painter.drawArc(QRect(x - leadHalf + turn * 8, coilY - 4, 8, 8), 0, 180 * 16);
        // The three turns are 8 pixels wide each, 24 together, so the winding ends exactly on the
        // leads at x - 12 and x + 12.
        m_painter.drawLine(x - leadHalf, coilY, x - leadHalf, leadEnd);
        m_painter.drawLine(x + leadHalf, coilY, x + leadHalf, leadEnd);
        m_painter.setFont(pictureFont(12, true));
        m_painter.drawText(QPoint(x + leadHalf + 16, coilY - 2), QStringLiteral("TA-%1").arg(phaseNames[phase]));
        // lead marks: a CT connected the wrong way round has them swapped
        const bool startLeft = leftIsStart != reversed(phase);
        m_painter.setFont(pictureFont(11));
        // A reversed CT keeps its wires as drawn; only the marks change sides. With leftIsStart
        // true and the phase reversed, startLeft is false and the left lead reads И2.
        m_painter.drawText(QPoint(x - leadHalf - 19, leadEnd - 4), startLeft ? QStringLiteral("И1") : QStringLiteral("И2"));
        m_painter.drawText(QPoint(x + leadHalf + 3, leadEnd - 4), startLeft ? QStringLiteral("И2") : QStringLiteral("И1"));
        // The secondary dot moves with the start lead И1. The primary dot on the next line stays
        // on the Л1 side, so the two together show a reversal.
        drawJunction(m_painter, QPointF(startLeft ? x - leadHalf - 6 : x + leadHalf + 6, coilY - 7));  // polarity mark
        drawJunction(m_painter, QPointF(x - 13, y - 12));
    }

    void wire(std::initializer_list<QPoint> points)
    {
        m_painter.drawPolyline(QPolygon(QList<QPoint>(points)));
    }

    // A relay coil on a vertical wire with its top at (x, top); its label and, on the answer, its
    // current beside it.
    void relay(int x, int top, int slot, const QString &label = {})
    {
        // The white fill hides the wire behind the coil, so the wire has to be drawn before
        // relay() is called.
        m_painter.fillRect(QRect(x - relayWidth / 2, top, relayWidth, relayHeight), Qt::white);
        m_painter.drawRect(QRect(x - relayWidth / 2, top, relayWidth, relayHeight));
        m_painter.setFont(pictureFont(13, true));
        m_painter.drawText(QPoint(x + relayWidth / 2 + 5, top + 18), label.isEmpty() ? QStringLiteral("КА-%1").arg(slotNames[slot]) : label);
        if (m_answer) {
            m_painter.setPen(answerColour);
            m_painter.setFont(pictureFont(14, true));
            // The slot must be one that relayPhasors() fills for this scheme; an empty one would
            // print the unit without a number.
            m_painter.drawText(QPoint(x + relayWidth / 2 + 5, top + 38), QStringLiteral("%1 А").arg(currentText(m_currents[slot])));
            setWirePen();
        }
    }

    // Three CTs (or two: A and C) in star, relays in the phase wires and in the neutral wire.
    void starScheme(bool threeCts)
    {
        const int xs[3] = {140, 260, 380};
        const int neutralX = 462, starY = 216, relayTop = 248, returnY = 332;
        for (int phase = 0; phase < 3; ++phase) {
            // The incomplete star has no CT in phase B, so its column stays empty while A and C
            // keep their places.
            if (!threeCts && phase == 1)
                continue;
            const int x = xs[phase];
            currentTransformer(phase, x, true);
            // The left lead, the start of the winding, runs down through the phase relay to the
            // common return line.
            wire({{x - leadHalf, leadEnd}, {x - leadHalf, returnY}});
            relay(x - leadHalf, relayTop, phase);
            wire({{x + leadHalf, leadEnd}, {x + leadHalf, starY}});
            // Phase A sits at the corner of the common wire, where the line only bends; the other
            // phases join it from above and need a dot.
            if (phase != 0)
                drawJunction(m_painter, QPointF(x + leadHalf, starY));
            if (phase != 0)
                drawJunction(m_painter, QPointF(x - leadHalf, returnY));
        }
        // One line joins the right-hand leads at starY, runs down the neutral branch and returns
        // along returnY to the phase relays. The relay in that branch therefore carries the sum
        // held in slotZero.
        wire({{xs[0] + leadHalf, starY}, {neutralX, starY}, {neutralX, returnY}, {xs[0] - leadHalf, returnY}});
        relay(neutralX, relayTop + 8, slotZero);
        m_painter.setFont(pictureFont(12));
        m_painter.drawText(QPoint(neutralX + 6, starY + 16), threeCts ? QStringLiteral("нулевой") : QStringLiteral("обратный"));
        m_painter.drawText(QPoint(neutralX + 6, starY + 30), QStringLiteral("провод"));
        if (m_answer && !threeCts) {
            m_painter.setFont(pictureFont(12));
            m_painter.setPen(answerColour);
            m_painter.drawText(QPoint(60, 380), QStringLiteral("В фазе B ТТ нет: реле КА-B отсутствует."));
            setWirePen();
        }
    }

    // Three CTs in delta: each junction joins the start of one CT with the end of the next; the
    // relays hang from the junctions and meet in a star.
    void deltaScheme()
    {
        const int xs[3] = {130, 250, 370};
        const int joinY = 214, relayTop = 250, starY = 330, loopRight = 480, loopBottom = 372;
        for (int phase = 0; phase < 3; ++phase)
            currentTransformer(phase, xs[phase], false);
        // The junctions lie midway between neighbouring CTs: (142 + 238) / 2 = 190 and (262 + 358)
        // / 2 = 310. The third has no neighbour to its right and gets a fixed place on the closing
        // wire.
        const int joinA = (xs[0] + leadHalf + xs[1] - leadHalf) / 2;
        const int joinB = (xs[1] + leadHalf + xs[2] - leadHalf) / 2;
        const int joinC = 430;
        // The CTs are drawn with the start on the right, so this wire joins the start of A to the
        // end of B. Its junction supplies ia - ib, as relayPhasors() has it for slot A.
        wire({{xs[0] + leadHalf, leadEnd}, {xs[0] + leadHalf, joinY}, {xs[1] - leadHalf, joinY}, {xs[1] - leadHalf, leadEnd}});
        wire({{xs[1] + leadHalf, leadEnd}, {xs[1] + leadHalf, joinY}, {xs[2] - leadHalf, joinY}, {xs[2] - leadHalf, leadEnd}});
        // This closes the triangle from the start of C to the end of A. It passes at loopBottom,
        // below starY, so it does not touch the star point of the relays.
        wire({{xs[2] + leadHalf, leadEnd}, {xs[2] + leadHalf, joinY}, {loopRight, joinY}, {loopRight, loopBottom},
              {xs[0] - leadHalf, loopBottom}, {xs[0] - leadHalf, leadEnd}});
        const int joins[3] = {joinA, joinB, joinC};
        for (int slot = 0; slot < 3; ++slot) {
            drawJunction(m_painter, QPointF(joins[slot], joinY));
            wire({{joins[slot], joinY}, {joins[slot], starY}});
            relay(joins[slot], relayTop, slot);
        }
        wire({{joinA, starY}, {joinC, starY}});
        // Only the middle relay meets the star wire partway along; the outer two end at its
        // corners.
        drawJunction(m_painter, QPointF(joinB, starY));
    }

    // CTs of phases A and C connected against each other, one relay in the common branch.
    void differenceScheme()
    {
        const int xA = 140, xC = 380, joinY = 214, bottomY = 360, relayTop = 262;
        currentTransformer(0, xA, true);
        currentTransformer(2, xC, true);
        const int middle = (xA + xC) / 2;
        // The end of A meets the start of C here, and the next wire joins the two remaining leads.
        // The branch between them carries ia - ic.
        wire({{xA + leadHalf, leadEnd}, {xA + leadHalf, joinY}, {xC - leadHalf, joinY}, {xC - leadHalf, leadEnd}});
        wire({{xA - leadHalf, leadEnd}, {xA - leadHalf, bottomY}, {xC + leadHalf, bottomY}, {xC + leadHalf, leadEnd}});
        wire({{middle, joinY}, {middle, bottomY}});
        drawJunction(m_painter, QPointF(middle, joinY));
        drawJunction(m_painter, QPointF(middle, bottomY));
        // The current is stored in slotA, but the relay belongs to no single phase, so a label
        // without a letter replaces the default one.
        relay(middle, relayTop, slotA, QStringLiteral("КА"));
    }

    // Three CTs in parallel: all starts joined, all ends joined, the relay between them.
    void zeroSequenceScheme()
    {
        const int xs[3] = {140, 260, 380};
        const int relayX = 462, topY = 216, bottomY = 356, relayTop = 262;
        for (int phase = 0; phase < 3; ++phase) {
            const int x = xs[phase];
            currentTransformer(phase, x, true);
            // The right-hand leads share the top wire and the left-hand ones the bottom wire, so
            // the three windings are in parallel and the relay gets the sum of their currents.
            wire({{x + leadHalf, leadEnd}, {x + leadHalf, topY}});
            wire({{x - leadHalf, leadEnd}, {x - leadHalf, bottomY}});
            if (phase != 0) {
                drawJunction(m_painter, QPointF(x + leadHalf, topY));
                drawJunction(m_painter, QPointF(x - leadHalf, bottomY));
            }
        }
        wire({{xs[0] + leadHalf, topY}, {relayX, topY}, {relayX, bottomY}, {xs[0] - leadHalf, bottomY}});
        relay(relayX, relayTop, slotZero);
    }

    // CT secondary currents (thin, phase colours) and relay currents (red), 0 degrees up.
    void vectorDiagram()
    {
        const QRect box(522, 196, 152, 212);
        m_painter.setPen(QPen(Qt::gray, 1));
        m_painter.drawRect(box);
        m_painter.setPen(Qt::black);
        m_painter.setFont(pictureFont(12, true));
        m_painter.drawText(QPoint(box.left() + 6, box.top() + 16), QStringLiteral("Векторы токов"));
        const QPointF centre(box.center().x(), box.center().y() + 6);
        const auto secondary = secondaryCurrents(m_exercise);
        const auto relays = relayPhasors(m_exercise);
        // One CT current is enough to start with, because the three have equal magnitudes even
        // when one is reversed.
        double longest = std::abs(secondary[0]);
        for (const auto &current : relays)
            if (current)
                longest = std::max(longest, std::abs(*current));
        // The longest vector is drawn 60 pixels long. With 6.93 A as the longest, a 4 A current
        // gets about 35 pixels. The load current must not be 0, as the scale would then have no
        // finite value.
        const double scale = 60 / longest;
        auto tip = [&](Phasor current) {  // up is 0 degrees, angles counter-clockwise
            // The real part points up and y grows downwards, hence the minus signs. Phase A at 0
            // degrees points straight up and phase C at +120 degrees to the lower left.
            return centre + QPointF(-current.imag(), -current.real()) * scale;
        };
        for (int phase = 0; phase < 3; ++phase) {
            // secondaryCurrents() fills all three phases whatever the scheme, so phase B is
            // skipped here where the scheme has no CT for it.
            if ((m_exercise.scheme == CtScheme::IncompleteStar || m_exercise.scheme == CtScheme::PhaseDifference) && phase == 1)
                continue;
            m_painter.setPen(QPen(phaseColours[phase], 1));
            drawArrow(m_painter, centre, tip(secondary[phase]), 7);
            m_painter.setFont(pictureFont(11));
            // Multiplying the phasor by 1.22 puts the label past the arrowhead in the same
            // direction.
            m_painter.drawText(tip(secondary[phase] * 1.22) + QPointF(-14, 4), QStringLiteral("i%1").arg(phaseNames[phase].toLower()));
        }
        for (int slot = 0; slot < 4; ++slot) {
            if (!relays[slot])
                continue;
            m_painter.setPen(QPen(answerColour, 2));
            m_painter.setFont(pictureFont(11, true));
            // Currents that cancel leave a remainder near 1e-16, so the test uses a threshold and
            // not equality. Such a vector has no meaningful direction: a dot at the centre and a
            // text at the bottom of the box stand for it.
            if (std::abs(*relays[slot]) < 1e-9) {
                m_painter.setBrush(answerColour);
                m_painter.drawEllipse(centre, 3, 3);
                // The brush is cleared again so that shapes drawn later are not filled with red.
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawText(QPointF(box.left() + 6, box.bottom() - 8), QStringLiteral("I%1 = 0").arg(slotNames[slot]));
                continue;
            }
            drawArrow(m_painter, centre, tip(*relays[slot]), 9);
            m_painter.drawText(tip(*relays[slot] * 1.12) + QPointF(3, -2), QStringLiteral("I%1").arg(slotNames[slot]));
        }
        setWirePen();
    }

    QPainter m_painter;
    const CtExercise &m_exercise;
    bool m_answer;
    bool m_heading;
    // Holds rounded magnitudes for the relay labels; the vector diagram needs directions too and
    // so calls relayPhasors() itself.
    RelayCurrents m_currents;
};

}  // namespace

QImage ctSchemeImage(const CtExercise &exercise, bool answer, bool heading)
{
    QImage image = blankPicture(pictureWidth, pictureHeight);
    {
        // The inner block destroys the painter, and with it the QPainter, before the image is
        // returned; painting must have ended by then.
        SchemePainter painter(image, exercise, answer, heading);
        painter.paint();
    }
    return image;
}

QByteArray ctTaskPicture(const CtExercise &exercise)
{
    return bmpBytes(ctSchemeImage(exercise, false, true));
}

QByteArray ctAnswerPicture(const CtExercise &exercise)
{
    return bmpBytes(ctSchemeImage(exercise, true, true));
}

QList<CtExercise> demoCtExercises()
{
    // The values are number, scheme, primary and secondary rating, load current and reversed phase
    // (0 for none). In an incomplete star the reversed phase has to be A or C: B has no CT there,
    // so swapping it would change neither the currents nor the drawing.
    return {
        {1, CtScheme::FullStar, 600, 5, 480, 0},
        {2, CtScheme::IncompleteStar, 400, 5, 320, 0},
        {3, CtScheme::Delta, 300, 5, 240, 0},
        {4, CtScheme::PhaseDifference, 200, 5, 160, 0},
        {5, CtScheme::ZeroSequence, 1000, 5, 600, 0},
        {6, CtScheme::FullStar, 750, 5, 600, 'B'},
        {7, CtScheme::IncompleteStar, 800, 5, 640, 'C'},
        {8, CtScheme::Delta, 1500, 1, 1200, 'B'},
    };
}
