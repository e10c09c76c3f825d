/*
 * Checks stroke by stroke what the four phasing analyses draw, without opening a window. The
 * picture tests run an analysis on a RecordingCanvas through drawnStrokes, which turns the
 * recorded calls into a list of strings, and compare it with a list assembled from arrowStroke and
 * lineStrokes, so the order of strokes counts as much as their colours, pixels and labels. One
 * further test ignores the strokes and reads the LineAngle that the analysis leaves in the shared
 * phasing state. In the expected pixels y grows downwards, angle 0 points up and positive angles
 * turn counter-clockwise.
 */
#include "phasing/DrawingState.h"
#include "phasing/EpzPhasing.h"
#include "phasing/MtzPhasing.h"
#include "phasing/RecordingCanvas.h"
#include "phasing/RmopPhasing.h"
#include "phasing/ShePhasing.h"
#include "support/PictureStrokes.h"

#include <QtTest>
#include <functional>

// QTest keeps table columns as QVariants, so both field structs need a metatype. The declarations
// have to stand at global scope, ahead of the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(CurrentFields)
Q_DECLARE_METATYPE(VoltageFields)

namespace {

// The constants of this namespace are initialised from top to bottom and the later ones are built
// from the earlier. A phasor moved above its colour, its label or O would be built from an object
// that has not been constructed yet.
const QColor Olive(128, 128, 0), Lime(0, 255, 0), Red(255, 0, 0), Black(Qt::black), White(Qt::white);
// Common start of the phasors and resultants, and the centre of the sensitivity line.
const QPoint O(200, 200);

// Labels as the pictures write them; \u0430, \u0432, \u0441 are Cyrillic, a and c Latin.
const QString Ua = QStringLiteral("U\u0430"), Ub = QStringLiteral("U\u0432"), Uc = QStringLiteral("U\u0441");
// Only Ib carries a Cyrillic letter here. The strokes are compared as strings, so a label retyped
// in the other alphabet looks the same on screen and still fails the test.
const QString Ia = QStringLiteral("Ia"), Ib = QStringLiteral("I\u0432"), Ic = QStringLiteral("Ic");

// Magnitude and angle for phases a, b and c in turn, as typed text. Ia at -30 degrees and 100
// pixels ends at x = 200 + 100 sin 30 = 250 and y = 200 - 100 cos 30 = 113.
const CurrentFields DefaultCurrents{"1", "-30", "1", "-150", "1", "90"};
// Voltages are drawn at 1.5 pixels per volt, so 58 V gives 87 pixels. Ub at -120 degrees then ends
// 75 pixels right of the origin and 43 below it, at (275, 243).
const VoltageFields DefaultVoltages{"58", "0", "58", "-120", "58", "120"};

// Phasors of the default inputs: 87-pixel voltages, 100-pixel currents.
const QString UaMtz = arrowStroke(Olive, O, {200, 113}, Ua, {210, 113});
// Same arrow as UaMtz, but the label stands 30 pixels left of the tip instead of 10 pixels right
// of it. The overcurrent pictures use UaMtz, the other three analyses this one.
const QString UaLeft = arrowStroke(Olive, O, {200, 113}, Ua, {170, 113});
const QString UbDefault = arrowStroke(Lime, O, {275, 243}, Ub, {235, 238});
const QString UcDefault = arrowStroke(Red, O, {125, 243}, Uc, {140, 238});
const QString IaDefault = arrowStroke(Olive, O, {250, 113}, Ia, {255, 118});
const QString IbDefault = arrowStroke(Lime, O, {250, 287}, Ib, {255, 292});
const QString IcDefault = arrowStroke(Red, O, {100, 200}, Ic, {105, 205});
// The same currents turned by 180 degrees.
const QString IaReversed = arrowStroke(Olive, O, {150, 287}, Ia, {155, 292});
// A half turn mirrors the tip through O, so each coordinate becomes 400 minus the old one: (250,
// 287) turns into (150, 113). The label keeps its offset of 5 pixels right and 5 down from the new
// tip.
const QString IbReversed = arrowStroke(Lime, O, {150, 113}, Ib, {155, 118});
const QString IcReversed = arrowStroke(Red, O, {300, 200}, Ic, {305, 205});

// A constructed difference: the white construction vector and the resultant from the origin.
QStringList difference(QPoint from, QPoint to, const QString &constructionLabel, QPoint resultantTip,
                       const QString &resultantLabel, QPoint offset)
{
    // White comes first, since the analyses draw the construction before its resultant. Each label
    // is placed from the tip of its own vector, which matters when the two tips differ by a pixel.
    return {arrowStroke(White, from, to, constructionLabel, to + offset),
            arrowStroke(Black, O, resultantTip, resultantLabel, resultantTip + offset)};
}

// Runs one analysis from a cleared state and returns its strokes in drawing order. The state is
// left as the analysis set it, so a caller may read phasingState() until the next call clears it.
QStringList drawnStrokes(const std::function<void(Canvas *)> &draw, int width = 408)
{
    // The analyses keep values such as the last tip in this shared state, and some rows draw from
    // that tip. Without the reset a row could start from what the row before it left behind, and
    // its result would depend on the order of the tests.
    phasingState() = PhasingState{};
    RecordingCanvas canvas(width, 408);
    draw(&canvas);
    return strokesOf(canvas.calls);
}

// Sensitivity lines of the 174-pixel half-length (58 V on phase B).
const QStringList LineAt30 = lineStrokes(Red, {123, 66}, {277, 334}, {196, 204}, {273, 338}, {119, 70});

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row.
// Renaming one of a pair without the other leaves the test without its table.
class TestPhasingAnalyses : public QObject {
    Q_OBJECT
private slots:
    void overcurrentPicture_data();
    void overcurrentPicture();
    void overcurrentLinesCrossTheRelayVoltage_data();
    void overcurrentLinesCrossTheRelayVoltage();
    void epzPicture_data();
    void epzPicture();
    void shePicture_data();
    void shePicture();
    void rmopPicture_data();
    void rmopPicture();
};

// Schemes 0 to 3 are the 90-degree, 30-degree, phase-voltage and current-difference connections;
// relays 0 to 2 are A, B and C. The expected order is Ua, Ub, Uc, then the currents, then the
// line, with a difference placed directly after its first term. Ub-Uc therefore stands before Uc's
// own arrow.
void TestPhasingAnalyses::overcurrentPicture_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("relay");
    QTest::addColumn<CurrentFields>("currents");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QStringList>("expected");

    // VAB and VABc look alike but differ in the letter after the first U: Cyrillic for the
    // resultant, Latin for the construction vector. Merging the two constants would break the rows
    // that show Ua-Ub.
    const QString VBC = QStringLiteral("U\u0432-U\u0441"), VCA = QStringLiteral("Uc-Ua");
    const QString VAB = QStringLiteral("U\u0430-U\u0432"), VABc = QStringLiteral("Ua-U\u0432");
    const QString VAC = QStringLiteral("U\u0430-U\u0441"), VBA = QStringLiteral("U\u0432-U\u0430");
    const QString VCB = QStringLiteral("Uc-U\u0432");
    const QString IAB = QStringLiteral("I\u0430-I\u0432"), IBC = QStringLiteral("I\u0432-I\u0441");
    const QString ICA = QStringLiteral("Ic-Ia");
    // Subtracting Uc means going from Ub's tip against Uc. Uc runs 75 pixels left and 43 down, so
    // the step is 75 right and 43 up, from (275, 243) to (350, 200).
    const QStringList ubMinusUc = difference({275, 243}, {350, 200}, VBC, {350, 200}, VBC, {5, -20});
    const QStringList ucMinusUa = difference({125, 243}, {125, 330}, VCA, {125, 330}, VCA, {15, -20});
    // This tip lies at y = 69 while that of Ua-Uc lies at 70, although the two vectors mirror each
    // other. The exact height is 113 - 43.5 = 69.5, so the expected pixels cannot be derived from
    // one another by symmetry.
    const QStringList uaMinusUb = difference({200, 113}, {125, 69}, VABc, {125, 69}, VAB, {15, -20});
    const QStringList uaMinusUc = difference({200, 113}, {275, 70}, VAC, {275, 70}, VAC, {15, -20});
    const QStringList ubMinusUa = difference({275, 243}, {275, 330}, VBA, {275, 330}, VBA, {15, -20});
    // The resultant is redrawn from whole degrees and ends a pixel off the construction.
    const QStringList ucMinusUb = difference({125, 243}, {50, 199}, VCB, {50, 200}, VCB, {15, -25});
    // The first end lies in the direction of the line angle. The last three points are the origin
    // and both ends moved by 4 pixels across and 4 up or down. This line and lineB30 have the same
    // ends and differ only in that shift: right and up here, left and up there.
    const QStringList lineB90 = lineStrokes(Red, {354, 200}, {46, 200}, {204, 196}, {50, 196}, {358, 196});
    const QStringList lineAt150 = lineStrokes(Red, {123, 334}, {277, 66}, {204, 204}, {281, 70}, {127, 338});
    const QStringList lineB30 = lineStrokes(Red, {354, 200}, {46, 200}, {196, 196}, {42, 196}, {350, 196});
    const QStringList star = {UaMtz, UbDefault, UcDefault};
    const QStringList currents = {IaDefault, IbDefault, IcDefault};

    QTest::newRow("90-degree, relay A (defaults)") << 0 << 0 << DefaultCurrents << false
        << QStringList{UaMtz, UbDefault} + ubMinusUc + QStringList{UcDefault} + currents + LineAt30;
    QTest::newRow("90-degree, relay B") << 0 << 1 << DefaultCurrents << false
        << star + ucMinusUa + currents + lineB90;
    QTest::newRow("90-degree, relay C") << 0 << 2 << DefaultCurrents << false
        << QStringList{UaMtz} + uaMinusUb + QStringList{UbDefault, UcDefault} + currents + lineAt150;
    QTest::newRow("30-degree, relay A") << 1 << 0 << DefaultCurrents << false
        << QStringList{UaMtz} + uaMinusUc + QStringList{UbDefault, UcDefault} + currents + LineAt30;
    QTest::newRow("30-degree, relay B") << 1 << 1 << DefaultCurrents << false
        << QStringList{UaMtz, UbDefault} + ubMinusUa + QStringList{UcDefault} + currents + lineB30;
    QTest::newRow("30-degree, relay C") << 1 << 2 << DefaultCurrents << false
        << star + ucMinusUb + currents + lineAt150;

    // The page ticks the polarity box for this scheme: the reversed Ia lies on 150 degrees.
    const QStringList reversed = {IaReversed, IbReversed, IcReversed};
    // Ticking the polarity turns the currents but leaves voltages and line alone. Uc at 120
    // degrees plus 90 minus the angle of -30 gives 240, which puts the first end at (334, 277).
    QTest::newRow("60-degree on Uc, relay A, polarity ticked") << 2 << 0 << DefaultCurrents << true
        << star + reversed
               + lineStrokes(Red, {334, 277}, {66, 123}, {204, 196}, {70, 119}, {338, 273});
    QTest::newRow("60-degree on Ua, relay B, polarity ticked") << 2 << 1 << DefaultCurrents << true
        << star + reversed
               + lineStrokes(Red, {66, 277}, {334, 123}, {204, 204}, {338, 127}, {70, 281});
    QTest::newRow("60-degree on Ub, relay C, polarity ticked") << 2 << 2 << DefaultCurrents << true
        << star + reversed
               + lineStrokes(Red, {200, 46}, {200, 354}, {196, 196}, {196, 350}, {196, 42});

    // Going from Ia's tip against Ib gives (250 - 50, 113 - 87) = (200, 26). In the overcurrent
    // pictures the black resultant carries the label and the white vector has none.
    const QStringList iaMinusIb = {arrowStroke(White, {250, 113}, {200, 26}),
                                   arrowStroke(Black, O, {200, 26}, IAB, {215, 6})};
    QTest::newRow("current difference, relay A") << 3 << 0 << DefaultCurrents << false
        << QStringList{UaMtz} + uaMinusUc + QStringList{UbDefault, UcDefault, IaDefault} + iaMinusIb
               + QStringList{IbDefault, IcDefault} + LineAt30;
    QTest::newRow("current difference, relay B") << 3 << 1 << DefaultCurrents << false
        << QStringList{UaMtz, UbDefault} + ubMinusUa + QStringList{UcDefault, IaDefault, IbDefault}
               + QStringList{arrowStroke(White, {250, 287}, {350, 287}),
                             arrowStroke(Black, O, {350, 286}, IBC, {365, 266})}
               + QStringList{IcDefault} + lineB30;
    // Ic-Ia is the last step and leaves the pen black for the lines.
    QTest::newRow("current difference, relay C: black line") << 3 << 2 << DefaultCurrents << false
        << star + ucMinusUb + currents
               + QStringList{arrowStroke(White, {100, 200}, {50, 287}),
                             arrowStroke(Black, O, {50, 286}, ICA, {65, 286})}
               + lineStrokes(Black, {123, 334}, {277, 66}, {204, 204}, {281, 70}, {127, 338});

    // The largest current always gets 100 pixels and the others follow in proportion. With 5 as
    // the largest, one unit is 20 pixels, so 2.5 becomes 50 and 1 becomes 20.
    QTest::newRow("currents 5, 2.5 and 1: 100, 50 and 20 pixels") << 0 << 0
        << CurrentFields{"5", "-30", "2.5", "-150", "1", "90"} << false
        << QStringList{UaMtz, UbDefault} + ubMinusUc
               + QStringList{UcDefault, IaDefault, arrowStroke(Lime, O, {225, 243}, Ib, {230, 248}),
                             arrowStroke(Red, O, {180, 200}, Ic, {185, 205})}
               + LineAt30;

    // Without Ia the construction -Ib starts from the last recorded tip, Uc's.
    const QStringList fromUcTip = QStringList{UaMtz} + uaMinusUc + QStringList{UbDefault, UcDefault}
        + QStringList{arrowStroke(White, {125, 243}, {75, 156}), arrowStroke(Black, O, {74, 157}, IAB, {89, 137})}
        + QStringList{IbDefault, IcDefault} + LineAt30;
    // A zero current leaves no stroke and records no tip, so the last one is still Uc's (125,
    // 243). Going against Ib from there ends at (75, 156), and the resultant lands a pixel away at
    // (74, 157). A negative magnitude is expected to behave the same way.
    QTest::newRow("Ia zero: construction from Uc's tip") << 3 << 0
        << CurrentFields{"0", "-30", "1", "-150", "1", "90"} << false << fromUcTip;
    QTest::newRow("Ia negative: construction from Uc's tip") << 3 << 0
        << CurrentFields{"-1", "-30", "1", "-150", "1", "90"} << false << fromUcTip;
    // With no construction drawn, the last tip is still Ia's and the pen is still olive. The
    // resultant therefore repeats Ia's arrow to (250, 113) with the label of the difference.
    QTest::newRow("Ib zero: no construction, Ia again in olive") << 3 << 0
        << CurrentFields{"1", "-30", "0", "-150", "1", "90"} << false
        << QStringList{UaMtz} + uaMinusUc
               + QStringList{UbDefault, UcDefault, IaDefault, arrowStroke(Olive, O, {250, 113}, IAB, {265, 93}),
                             IcDefault}
               + LineAt30;
    // Ia points up and Ib left, so the construction runs from (200, 100) to (300, 100). That tip
    // is 100 pixels right and 100 up from the origin, exactly on the diagonal, and the list holds
    // no black resultant while the remaining strokes follow as usual.
    QTest::newRow("diagonal current difference is not drawn") << 3 << 0
        << CurrentFields{"1", "0", "1", "90", "1", "90"} << false
        << QStringList{UaMtz} + uaMinusUc
               + QStringList{UbDefault, UcDefault, arrowStroke(Olive, O, {200, 100}, Ia, {205, 105}),
                             arrowStroke(White, {200, 100}, {300, 100}),
                             arrowStroke(Lime, O, {100, 200}, Ib, {105, 205}),
                             arrowStroke(Red, O, {100, 200}, Ic, {105, 205})}
               + LineAt30;
}

void TestPhasingAnalyses::overcurrentPicture()
{
    QFETCH(int, scheme);
    QFETCH(int, relay);
    QFETCH(CurrentFields, currents);
    QFETCH(bool, reversed);
    QFETCH(QStringList, expected);
    const MtzInputs inputs{currents, reversed, QStringLiteral("-30"), scheme, relay};
    // The canvas is 342 pixels wide, yet the expected strokes reach x = 350 and 354. The recorded
    // coordinates are the ones asked for, not clipped to the width.
    QCOMPARE(drawnStrokes([&](Canvas *c) { drawMtzPhasing(c, inputs); }, 342), expected);
}

// The expected values follow from the angle of the relay voltage plus 90 degrees, with phi
// subtracted or added according to the scheme. For the 90-degree scheme, relay A, Ub-Uc lies at
// -90, and -90 + 90 + 30 gives 30.
void TestPhasingAnalyses::overcurrentLinesCrossTheRelayVoltage_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("relay");
    QTest::addColumn<QString>("phi");
    QTest::addColumn<float>("lineAngle");  // as the line steps leave it: the angle plus 360
    QTest::newRow("90-degree A") << 0 << 0 << "-30" << 30.0f + 360;
    QTest::newRow("90-degree B") << 0 << 1 << "-30" << 270.0f + 360;
    QTest::newRow("90-degree C") << 0 << 2 << "-30" << 150.0f + 360;
    QTest::newRow("30-degree A") << 1 << 0 << "-30" << 30.0f + 360;
    // The line lies as it does for relay B of the 90-degree scheme, but the angle is -90 rather
    // than 270. The stored values are 270 and 630, so the state is not brought into a single turn.
    QTest::newRow("30-degree B: half-line to the right") << 1 << 1 << "-30" << -90.0f + 360;
    QTest::newRow("30-degree C") << 1 << 2 << "-30" << 150.0f + 360;
    QTest::newRow("phase voltage A") << 2 << 0 << "-30" << 240.0f + 360;
    QTest::newRow("phase voltage B") << 2 << 1 << "-30" << 120.0f + 360;
    QTest::newRow("phase voltage C") << 2 << 2 << "-30" << 0.0f + 360;
    // Ua-Uc lies at -30, and -30 + 90 - 45 gives 15. The next row has the opposite sign: -90 + 90
    // + 45 gives 45. Using -45 in both shows which way phi enters.
    QTest::newRow("current difference A, phi added") << 3 << 0 << "-45" << 15.0f + 360;
    QTest::newRow("90-degree A, phi subtracted") << 0 << 0 << "-45" << 45.0f + 360;
    // The last character is the letter O, not a zero, so the text is no number. With phi taken as
    // 0 the sum is -90 + 90 = 0.
    QTest::newRow("ill-formed angle reads as 0") << 0 << 0 << "-3O" << 0.0f + 360;
}

void TestPhasingAnalyses::overcurrentLinesCrossTheRelayVoltage()
{
    QFETCH(int, scheme);
    QFETCH(int, relay);
    QFETCH(QString, phi);
    QFETCH(float, lineAngle);
    // Only the state matters here, so the returned strokes are dropped. LineAngle has to be read
    // before another drawing, because the next call to drawnStrokes clears it.
    drawnStrokes([&](Canvas *c) { drawMtzPhasing(c, {DefaultCurrents, false, phi, scheme, relay}); });
    QCOMPARE(phasingState().LineAngle, lineAngle);
}

// The line angle is that of the feeding voltage minus phi: 120 - 65 = 55 for Uc, -120 - 65 = -185
// for Ub and 0 - 65 = -65 for Ua. Note the order of the choice: 0 is Uc, 1 is Ub and 2 is Ua.
void TestPhasingAnalyses::epzPicture_data()
{
    QTest::addColumn<VoltageFields>("voltages");
    QTest::addColumn<CurrentFields>("currents");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QString>("phi");
    QTest::addColumn<int>("feedingPhase");
    QTest::addColumn<QStringList>("expected");

    const QString IAB = QStringLiteral("I\u0430-I\u0432");
    // Uc is drawn before Ub here, unlike in the overcurrent pictures. The order also decides which
    // tip is the last one recorded when the currents begin.
    const QStringList voltages = {UaLeft, UcDefault, UbDefault};
    // The label sits on the construction vector; the resultant has none.
    const QStringList iaMinusIb = {arrowStroke(White, {250, 113}, {200, 26}, IAB, {215, 6}),
                                   arrowStroke(Black, O, {200, 26})};
    const QStringList defaults = voltages + QStringList{IaDefault} + iaMinusIb + QStringList{IbDefault, IcDefault};
    const QStringList lineAt55 = lineStrokes(Red, {73, 111}, {327, 289}, {196, 204}, {323, 293}, {70, 115});

    QTest::newRow("feeding Uc (defaults): line at 55") << DefaultVoltages << DefaultCurrents << false << "65" << 0
        << defaults + lineAt55;
    QTest::newRow("feeding Ub: line at -185") << DefaultVoltages << DefaultCurrents << false << "65" << 1
        << defaults + lineStrokes(Red, {186, 354}, {214, 46}, {204, 204}, {218, 50}, {190, 358});
    QTest::newRow("feeding Ua: line at -65") << DefaultVoltages << DefaultCurrents << false << "65" << 2
        << defaults + lineStrokes(Red, {340, 134}, {60, 266}, {196, 196}, {56, 262}, {336, 131});
    QTest::newRow("angle 80 turns the line 15 degrees clockwise") << DefaultVoltages << DefaultCurrents << false
        << "80" << 0 << defaults + lineStrokes(Red, {100, 82}, {300, 318}, {196, 204}, {296, 322}, {96, 86});
    // Both currents turn, so the difference turns with them: (150 + 50, 287 + 87) = (200, 374).
    // The line depends on the voltage and phi alone and stays at 55.
    QTest::newRow("polarity reversed") << DefaultVoltages << DefaultCurrents << true << "65" << 0
        << voltages + QStringList{IaReversed, arrowStroke(White, {150, 287}, {200, 374}, IAB, {215, 354}),
                                  arrowStroke(Black, O, {200, 374}), IbReversed, IcReversed}
               + lineAt55;
    // Ub of 43.5 pixels rounds to the even 44; the half-line is 87 pixels instead of 174.
    QTest::newRow("Ub of 29 V halves the line") << VoltageFields{"58", "0", "29", "-120", "58", "120"}
        << DefaultCurrents << false << "65" << 0
        << QStringList{UaLeft, UcDefault, arrowStroke(Lime, O, {238, 222}, Ub, {198, 217}), IaDefault} + iaMinusIb
               + QStringList{IbDefault, IcDefault}
               + lineStrokes(Red, {145, 161}, {255, 239}, {196, 204}, {251, 243}, {141, 165});
    // Ub is the last voltage drawn in this picture, so the construction starts at (275, 243) and
    // goes against Ib to (225, 156). In the overcurrent picture the same input starts from Uc's
    // tip.
    QTest::newRow("Ia zero: construction from Ub's tip") << DefaultVoltages
        << CurrentFields{"0", "-30", "1", "-150", "1", "90"} << false << "65" << 0
        << voltages + QStringList{arrowStroke(White, {275, 243}, {225, 156}, IAB, {240, 136}),
                                  arrowStroke(Black, O, {225, 156}), IbDefault, IcDefault}
               + lineAt55;
    QTest::newRow("Ib zero: resultant is Ia again, in olive") << DefaultVoltages
        << CurrentFields{"1", "-30", "0", "-150", "1", "90"} << false << "65" << 0
        << voltages + QStringList{IaDefault, arrowStroke(Olive, O, {250, 113}), IcDefault} + lineAt55;
}

void TestPhasingAnalyses::epzPicture()
{
    QFETCH(VoltageFields, voltages);
    QFETCH(CurrentFields, currents);
    QFETCH(bool, reversed);
    QFETCH(QString, phi);
    QFETCH(int, feedingPhase);
    QFETCH(QStringList, expected);
    const EpzInputs inputs{voltages, currents, reversed, phi, feedingPhase};
    QCOMPARE(drawnStrokes([&](Canvas *c) { drawEpzPhasing(c, inputs); }), expected);
}

// The line lies at the angle of the chosen line voltage plus 90 minus the fixed phi of 75, that is
// 15 degrees further. Ua-Ub at 30 gives 45, Ub-Uc at -90 gives -75 and Uc-Ua at 150 gives 165.
void TestPhasingAnalyses::shePicture_data()
{
    QTest::addColumn<VoltageFields>("voltages");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<int>("lineVoltage");
    QTest::addColumn<QStringList>("expected");

    const QString IAB = QStringLiteral("I\u0430-I\u0432");
    const QStringList currents = {IaDefault, arrowStroke(White, {250, 113}, {200, 26}, IAB, {215, 6}),
                                  arrowStroke(Black, O, {200, 26}), IbDefault, IcDefault};
    const QString VAB = QStringLiteral("U\u0430-U\u0432"), VABc = QStringLiteral("Ua-U\u0432");
    const QString VBC = QStringLiteral("U\u0432-U\u0441"), VCA = QStringLiteral("Uc-Ua");

    QTest::newRow("Ua-Ub (defaults): line at 45") << DefaultVoltages << false << 0
        << QStringList{UaLeft} + difference({200, 113}, {125, 69}, VABc, {125, 69}, VAB, {15, -20})
               + QStringList{UcDefault, UbDefault} + currents
               + lineStrokes(Red, {90, 90}, {310, 310}, {196, 204}, {306, 314}, {86, 94});
    // Ub is the last voltage drawn, so its difference with Uc ends the voltage group. For the
    // other two choices the difference stands between the voltage arrows, again right after its
    // first term.
    QTest::newRow("Ub-Uc: line at -75") << DefaultVoltages << false << 1
        << QStringList{UaLeft, UcDefault, UbDefault}
               + difference({275, 243}, {350, 200}, VBC, {350, 200}, VBC, {5, -20}) + currents
               + lineStrokes(Red, {349, 160}, {51, 240}, {196, 196}, {47, 236}, {345, 156});
    QTest::newRow("Uc-Ua: line at 165") << DefaultVoltages << false << 2
        << QStringList{UaLeft, UcDefault} + difference({125, 243}, {125, 330}, VCA, {125, 330}, VCA, {15, -20})
               + QStringList{UbDefault} + currents
               + lineStrokes(Red, {160, 349}, {240, 51}, {204, 204}, {244, 55}, {164, 353});
    QTest::newRow("polarity reversed") << DefaultVoltages << true << 0
        << QStringList{UaLeft} + difference({200, 113}, {125, 69}, VABc, {125, 69}, VAB, {15, -20})
               + QStringList{UcDefault, UbDefault, IaReversed,
                             arrowStroke(White, {150, 287}, {200, 374}, IAB, {215, 354}),
                             arrowStroke(Black, O, {200, 374}), IbReversed, IcReversed}
               + lineStrokes(Red, {90, 90}, {310, 310}, {196, 204}, {306, 314}, {86, 94});
    // Ub at -90 puts Ua-Ub exactly on the pixel diagonal: measured at 45 degrees, not drawn.
    QTest::newRow("diagonal line voltage is not drawn") << VoltageFields{"58", "0", "58", "-90", "58", "120"}
        << false << 0
        << QStringList{UaLeft, arrowStroke(White, {200, 113}, {113, 113}, VABc, {128, 93}), UcDefault,
                       arrowStroke(Lime, O, {287, 200}, Ub, {247, 195})}
               + currents + lineStrokes(Red, {66, 123}, {334, 277}, {196, 204}, {330, 281}, {62, 127});
}

void TestPhasingAnalyses::shePicture()
{
    QFETCH(VoltageFields, voltages);
    QFETCH(bool, reversed);
    QFETCH(int, lineVoltage);
    QFETCH(QStringList, expected);
    const SheInputs inputs{voltages, DefaultCurrents, reversed, QStringLiteral("75"), lineVoltage};
    QCOMPARE(drawnStrokes([&](Canvas *c) { drawShePhasing(c, inputs); }), expected);
}

// The line is referred to Ua: its angle plus 90 minus the fixed phi of -110. Ua at 0 gives 200 and
// Ua at 30 gives 230. The picture has no difference vectors, only the phasors and the line.
void TestPhasingAnalyses::rmopPicture_data()
{
    QTest::addColumn<VoltageFields>("voltages");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QStringList>("expected");

    const QStringList lineAt200 = lineStrokes(Red, {252, 346}, {148, 54}, {196, 204}, {144, 58}, {248, 350});
    QTest::newRow("defaults: line at 200") << DefaultVoltages << false
        << QStringList{UaLeft, UcDefault, UbDefault, IaDefault, IbDefault, IcDefault} + lineAt200;
    QTest::newRow("polarity reversed") << DefaultVoltages << true
        << QStringList{UaLeft, UcDefault, UbDefault, IaReversed, IbReversed, IcReversed} + lineAt200;
    QTest::newRow("Ua at 30 degrees: line at 230") << VoltageFields{"58", "30", "58", "-120", "58", "120"} << false
        << QStringList{arrowStroke(Olive, O, {157, 125}, Ua, {127, 125}), UcDefault, UbDefault, IaDefault,
                       IbDefault, IcDefault}
               + lineStrokes(Red, {318, 300}, {82, 100}, {196, 204}, {78, 104}, {314, 304});
    // A zero magnitude removes Ua's arrow but not its typed angle of 0, so the line stays at 200
    // as in the default row.
    QTest::newRow("Ua zero: line still referred to its angle") << VoltageFields{"0", "0", "58", "-120", "58", "120"}
        << false << QStringList{UcDefault, UbDefault, IaDefault, IbDefault, IcDefault} + lineAt200;
}

void TestPhasingAnalyses::rmopPicture()
{
    QFETCH(VoltageFields, voltages);
    QFETCH(bool, reversed);
    QFETCH(QStringList, expected);
    const RmopInputs inputs{voltages, DefaultCurrents, reversed, QStringLiteral("-110")};
    QCOMPARE(drawnStrokes([&](Canvas *c) { drawRmopPhasing(c, inputs); }), expected);
}

// Runs with a core application only, which is enough because the strokes are recorded, not
// painted. A test here that needs widgets, fonts or pixmaps would need another main macro.
QTEST_GUILESS_MAIN(TestPhasingAnalyses)
#include "test_phasing_analyses.moc"
