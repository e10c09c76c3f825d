/*
 * Draws the phasing pictures onto a RecordingCanvas and compares the recorded calls with expected
 * pixels, pens, colours and texts, so no real painting is involved except for the button pictures.
 * The helpers turn the raw calls into arrows, and the tests then pick arrows by position, which
 * makes the drawing order part of what is checked. The drawing functions also write to the global
 * phasingState(). The helper or test resets it before drawing, and the tests read it afterwards to
 * check what the picture left there.
 */
#include "phasing/DrawingState.h"
#include "phasing/RecordingCanvas.h"
#include "phasing/SchemeButtonPictures.h"
#include "phasing/SchemePicture.h"
#include "phasing/ZeroSequencePhasing.h"
#include "support/RecordedArrows.h"

#include <QtTest>

using Op = RecordingCanvas::Op;

namespace {

// Phase A is drawn in Olive, B in Lime and C in Red. Yellow appears in the winding chains, where
// no arrow is Olive.
const QColor Olive(128, 128, 0), Lime(0, 255, 0), Red(255, 0, 0), Yellow(255, 255, 0);

// One expected arrow of a scheme's chain. The offset is relative to the tip: tip (333, 243) with
// offset (5, 0) puts the label's corner at (338, 243).
struct Winding {
    QColor color;
    QPoint start, tip;
    QString label;
    QPoint offset;
};

// Drops lines without an arrowhead and keeps the drawing order, so callers can rely on indexes 0
// to 2 for the star and 3 to 5 for the winding chain.
QList<RecordedArrow> headedArrows(const RecordingCanvas &canvas)
{
    QList<RecordedArrow> arrows;
    for (const RecordedArrow &arrow : recordedArrows(canvas.calls))
        if (arrow.head)
            arrows.append(arrow);
    return arrows;
}

// Resets the shared state before drawing, so nothing left by an earlier row can influence the
// picture. Headless lines stay in the result. The caller supplies a fresh canvas, because the
// indexes used by the tests count from its first recorded arrow.
QList<RecordedArrow> zeroSequence(const ZeroSequenceInputs &inputs, RecordingCanvas &canvas)
{
    phasingState() = PhasingState{};
    drawZeroSequencePhasing(&canvas, inputs);
    return recordedArrows(canvas.calls);
}

// Three equal currents 120 degrees apart. Since none is zero, all three are drawn and the boundary
// lines start at index 6 of the recorded arrows; tests that zero a current have to count
// differently.
ZeroSequenceInputs defaultInputs()
{
    ZeroSequenceInputs inputs;
    inputs.currents = {"1", "-30", "1", "-150", "1", "90"};
    inputs.sensitivityAngle = "250";
    inputs.schemeNumber = 1;
    return inputs;
}

} // namespace

// Lets a list of windings travel through a QTest data column. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Winding>)

class TestPhasingSchemes : public QObject {
    Q_OBJECT
private slots:
    void schemeChains_data();
    void schemeChains();
    void schemeOneStarAndEarthMark();
    void buttonPicturesDiffer();
    void zeroSequenceDefaults();
    void zeroSequenceSchemes_data();
    void zeroSequenceSchemes();
    void zeroSequenceReversedPolarity();
    void zeroSequenceCurrents_data();
    void zeroSequenceCurrents();
};

// In each row a winding starts exactly at the tip of the one before, and the third comes back
// close to where the first began. The schemes go in pairs that share a special phase: 1 and 2 have
// Uао, 3 and 4 its negative, and so on to 11 and 12.
void TestPhasingSchemes::schemeChains_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QList<Winding>>("windings");
    QTest::addColumn<QString>("special");
    QTest::addColumn<QString>("caption");
    // The tip of the star's phase B arrow, from which the chains of schemes 1, 2, 5, 6, 9 and 10
    // start exactly. The others start a few pixels away.
    const QPoint k(198, 165);
    // Ends in a space, and the negative captions begin with another, so those captions carry two
    // spaces before the minus. The special column writes the same phase without spaces, as "-Uао".
    const QString prefix = "Особая фаза для фазировки ТЗНП: ";
    QTest::newRow("1") << 1 << QList<Winding>{{Lime, k, {333, 243}, "Ф", {5, 0}}, {Red, {333, 243}, {198, 321}, "И", {0, 5}},
                                             {Yellow, {198, 321}, {198, 173}, "Н", {-20, 0}}}
                       << "Uао" << prefix + "Uао";
    QTest::newRow("2") << 2 << QList<Winding>{{Red, k, {63, 243}, "Ф", {-13, 0}}, {Lime, {63, 243}, {198, 321}, "И", {0, 5}},
                                             {Yellow, {198, 321}, {198, 173}, "Н", {10, 5}}}
                       << "Uао" << prefix + "Uао";
    QTest::newRow("3") << 3 << QList<Winding>{{Yellow, {198, 155}, {198, 9}, "И", {-18, 10}}, {Lime, {198, 9}, {333, 87}, "Ф", {7, 0}},
                                             {Red, {333, 87}, {198, 165}, "Н", {5, -30}}}
                       << "-Uао" << prefix + " - Uао";
    QTest::newRow("4") << 4 << QList<Winding>{{Yellow, {198, 155}, {198, 9}, "И", {10, 0}}, {Red, {198, 9}, {63, 87}, "Ф", {-10, 0}},
                                             {Lime, {63, 87}, {191, 161}, "Н", {15, -20}}}
                       << "-Uао" << prefix + " - Uао";
    QTest::newRow("5") << 5 << QList<Winding>{{Yellow, k, {198, 9}, "Ф", {10, 0}}, {Red, {198, 9}, {63, 87}, "И", {-10, 0}},
                                             {Lime, {63, 87}, {191, 161}, "Н", {-15, -30}}}
                       << "Uво" << prefix + "Uво";
    QTest::newRow("6") << 6 << QList<Winding>{{Red, k, {63, 243}, "Ф", {-10, 0}}, {Yellow, {63, 243}, {63, 87}, "И", {10, -13}},
                                             {Lime, {63, 87}, {191, 161}, "Н", {-10, -30}}}
                       << "Uво" << prefix + "Uво";
    QTest::newRow("7") << 7 << QList<Winding>{{Lime, {205, 170}, {331, 243}, "И", {-5, -25}}, {Red, {331, 243}, {196, 321}, "Ф", {-10, 0}},
                                             {Yellow, {196, 321}, {196, 165}, "Н", {15, 15}}}
                       << "-Uво" << prefix + " - Uво";
    QTest::newRow("8") << 8 << QList<Winding>{{Lime, {205, 170}, {331, 243}, "И", {-15, -30}}, {Yellow, {331, 243}, {331, 87}, "Ф", {10, 0}},
                                             {Red, {331, 87}, {196, 165}, "Н", {0, 10}}}
                       << "-Uво" << prefix + " - Uво";
    QTest::newRow("9") << 9 << QList<Winding>{{Yellow, k, {198, 9}, "Ф", {-20, 0}}, {Lime, {198, 9}, {333, 87}, "И", {-7, -25}},
                                             {Red, {333, 87}, {205, 161}, "Н", {0, -30}}}
                       << "Uсо" << prefix + "Uсо";
    QTest::newRow("10") << 10 << QList<Winding>{{Lime, k, {333, 243}, "Ф", {-18, -30}}, {Yellow, {333, 243}, {333, 87}, "И", {7, 0}},
                                               {Red, {333, 87}, {205, 161}, "Н", {0, -30}}}
                        << "Uсо" << prefix + "Uсо";
    QTest::newRow("11") << 11 << QList<Winding>{{Red, {191, 170}, {71, 239}, "И", {5, 0}}, {Yellow, {71, 239}, {71, 91}, "Ф", {-20, 0}},
                                               {Lime, {71, 91}, {199, 165}, "Н", {-15, 10}}}
                        << "-Uсо" << prefix + " - Uсо";
    QTest::newRow("12") << 12 << QList<Winding>{{Red, {191, 170}, {71, 239}, "И", {-5, -25}}, {Lime, {71, 239}, {199, 313}, "Ф", {-30, -5}},
                                               {Yellow, {199, 313}, {199, 165}, "Н", {-17, 10}}}
                        << "-Uсо" << prefix + " - Uсо";
}

// Checks one scheme's chain, its texts and the state it leaves behind. The star is the same code
// path for each row and is checked in detail in schemeOneStarAndEarthMark.
void TestPhasingSchemes::schemeChains()
{
    QFETCH(int, scheme);
    QFETCH(QList<Winding>, windings);
    QFETCH(QString, special);
    QFETCH(QString, caption);
    phasingState() = PhasingState{};
    RecordingCanvas canvas;
    drawVoltageTransformerScheme(&canvas, scheme);
    const QList<RecordedArrow> arrows = headedArrows(canvas);
    // Three star arrows followed by three windings. This check also protects the at() calls below
    // from running past the end.
    QCOMPARE(arrows.size(), 6);
    for (int i = 0; i < 3; ++i) {
        // Skips the star, which is drawn first.
        const RecordedArrow &drawn = arrows.at(3 + i);
        const Winding &expected = windings.at(i);
        QCOMPARE(drawn.color, expected.color);
        QCOMPARE(drawn.penWidth, 2);
        QCOMPARE(drawn.start, expected.start);
        QCOMPARE(drawn.end, expected.tip);
        QCOMPARE(drawn.label, expected.label);
        // For scheme 1 the second winding ends at (198, 321) with offset (0, 5), so its label's
        // corner must be at (198, 326).
        QCOMPARE(drawn.labelCorner, expected.tip + expected.offset);
    }
    // The state keeps the tip of the last arrow drawn, which is the third winding: (198, 173) for
    // scheme 1.
    QCOMPARE(phasingState().VectorEnd, windings.last().tip);
    QCOMPARE(voltageTransformerScheme(scheme).specialPhase, special);
    const auto texts = recordedTexts(canvas.calls);
    // The number and the caption must be the last two texts, in this order. Counting from the end
    // keeps the check independent of how many labels come before.
    QCOMPARE(texts.at(texts.size() - 2), qMakePair(QPoint(20, 20), QString::number(scheme)));
    QCOMPARE(texts.last(), qMakePair(QPoint(20, 375), caption));
    QCOMPARE(phasingState().SchemeNumber, scheme);
    // Number and caption are written larger than the labels.
    const auto sizes = std::count_if(canvas.calls.cbegin(), canvas.calls.cend(),
                                     [](const auto &c) { return c.op == Op::FontSize && c.x == 16; });
    // Exactly one switch to size 16, so the number and the caption have to share it. A second
    // switch fails the test even if the picture looks the same.
    QCOMPARE(sizes, 1);
}

// Checks the part in front of the chain: background, star and earth mark. The star's arrows are 90
// pixels long from (120, 120), for example (198, 165) is 78 right and 45 down.
void TestPhasingSchemes::schemeOneStarAndEarthMark()
{
    phasingState() = PhasingState{};
    RecordingCanvas canvas;
    drawVoltageTransformerScheme(&canvas, 1);
    const auto &calls = canvas.calls;
    // The white brush and the rectangle have to come first, since a background drawn later would
    // cover the arrows.
    QCOMPARE(calls.at(0), RecordingCanvas::Call(Op::BrushColor, 0, 0, 0, 0, {}, Qt::white));
    QCOMPARE(calls.at(1), RecordingCanvas::Call(Op::Rectangle, -1, -1, 408, 408));
    const QList<RecordedArrow> arrows = headedArrows(canvas);
    // Here the last point is the label's absolute corner, not an offset from the tip as in
    // Winding.
    const QList<std::tuple<QColor, QPoint, QString, QPoint>> star{
        {Olive, {120, 30}, "Uао", {130, 30}}, {Lime, {198, 165}, "Uво,К", {133, 160}}, {Red, {42, 165}, "Uсо", {57, 160}}};
    for (int i = 0; i < 3; ++i) {
        const auto &[color, tip, label, corner] = star.at(i);
        QCOMPARE(arrows.at(i).start, QPoint(120, 120));
        QCOMPARE(arrows.at(i).color, color);
        QCOMPARE(arrows.at(i).end, tip);
        QCOMPARE(arrows.at(i).label, label);
        QCOMPARE(arrows.at(i).labelCorner, corner);
    }
    // The earth mark follows phase B's arrow, still in its colour.
    const qsizetype mark = calls.indexOf(RecordingCanvas::Call(Op::Move, 198, 165));
    // indexOf gives -1 when the call is absent, and the positions computed from mark below would
    // then point at unrelated calls. The first match is the wanted one, as scheme 1's chain starts
    // from the same point later on.
    QVERIFY(mark > 0);
    // From the tip the mark runs 25 pixels right, then swings between y = 158 and y = 172 while
    // moving back one pixel in x per stroke.
    const QList<RecordingCanvas::Call> zigzag{{Op::Line, 223, 165}, {Op::Line, 223, 170}, {Op::Line, 223, 158},
                                              {Op::Line, 222, 172}, {Op::Line, 221, 158}, {Op::Line, 220, 172}};
    QCOMPARE(calls.mid(mark + 1, 6), zigzag);
    // The next call after the six strokes is phase C's pen colour. No pen change may occur inside
    // the mark, or it would lose phase B's colour.
    QCOMPARE(calls.at(mark + 7), RecordingCanvas::Call(Op::PenColor, 0, 0, 0, 0, {}, Red));
}

// Compares each picture with those already collected, so every pair of schemes is compared once.
void TestPhasingSchemes::buttonPicturesDiffer()
{
    QList<QImage> pictures;
    for (int scheme = 1; scheme <= SchemeCount; ++scheme) {
        const QImage picture = schemeButtonPicture(scheme);
        QVERIFY(!pictures.contains(picture));
        // A trip through one bit per pixel must return the same picture. Grey or antialiased
        // pixels would not survive it, so this fails as soon as a picture has more than two
        // shades.
        QCOMPARE(picture.convertToFormat(QImage::Format_Mono).convertToFormat(picture.format()), picture);
        pictures.append(picture);
    }
}

// Pins the full picture for the default inputs: three voltages, three currents, two solid halves
// of the boundary line and two dotted ones, ten in total.
void TestPhasingSchemes::zeroSequenceDefaults()
{
    RecordingCanvas canvas;
    const QList<RecordedArrow> arrows = zeroSequence(defaultInputs(), canvas);
    QCOMPARE(arrows.size(), 10);
    // Voltages are 100 pixels long and drawn in the order A, C, B; currents are 180 long and drawn
    // A, B, C. With 0 degrees up and counter-clockwise positive, Ia at -30 lands 90 right and 156
    // up of (200, 200), which is (290, 44).
    const QList<std::tuple<QColor, QPoint, QString, QPoint>> phasors{
        {Olive, {200, 100}, "Uао", {10, 0}}, {Red, {113, 250}, "Uсо", {15, -5}}, {Lime, {287, 250}, "Uво", {-40, -5}},
        {Olive, {290, 44}, "Ia", {5, 5}},    {Lime, {290, 356}, "Iв", {5, 5}},  {Red, {20, 200}, "Ic", {5, 5}}};
    for (int i = 0; i < 6; ++i) {
        const auto &[color, tip, label, offset] = phasors.at(i);
        QCOMPARE(arrows.at(i).start, QPoint(200, 200));
        QCOMPARE(arrows.at(i).color, color);
        QCOMPARE(arrows.at(i).penWidth, 2);
        QCOMPARE(arrows.at(i).end, tip);
        QCOMPARE(arrows.at(i).label, label);
        QCOMPARE(arrows.at(i).labelCorner, tip + offset);
    }
    // The dotted lines are the solid ones shifted by (-6, -6), in reverse order: (262, 370)
    // becomes (256, 364), then (138, 30) becomes (132, 24).
    const QList<std::tuple<QPoint, QPoint, bool>> lines{
        {{200, 200}, {138, 30}, false}, {{200, 200}, {262, 370}, false},
        {{194, 194}, {256, 364}, true}, {{194, 194}, {132, 24}, true}};
    for (int i = 0; i < 4; ++i) {
        const auto &[start, end, dotted] = lines.at(i);
        const RecordedArrow &line = arrows.at(6 + i);
        QCOMPARE(line.color, Red);
        QCOMPARE(line.penWidth, 1);
        QCOMPARE(line.dotted, dotted);
        QCOMPARE(line.head, false);
        QCOMPARE(line.start, start);
        QCOMPARE(line.end, end);
    }
    // The state does not keep the typed 250 but a value 180 higher.
    QCOMPARE(phasingState().SensitivityAngle, 430);
}

// The line angles follow from the special phase's angle less the typed angle less 90. Scheme 1
// gives 0 - 250 - 90 = -340, scheme 5 gives -120 - 250 - 90 = -460. The hatch start lies off the
// origin on the side of maximum sensitivity. The f suffixes matter, because QTest requires a value
// of the column's exact type.
void TestPhasingSchemes::zeroSequenceSchemes_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<float>("lineAngle");
    QTest::addColumn<QPoint>("hatchStart");
    QTest::addColumn<QPoint>("firstEnd");
    QTest::newRow("1") << 1 << "250" << -340.0f << QPoint(194, 194) << QPoint(138, 30);
    QTest::newRow("2") << 2 << "250" << -340.0f << QPoint(194, 194) << QPoint(138, 30);
    QTest::newRow("3: same line, drawn the other way first") << 3 << "250" << -160.0f << QPoint(206, 206) << QPoint(262, 370);
    QTest::newRow("5") << 5 << "250" << -460.0f << QPoint(204, 196) << QPoint(378, 232);
    QTest::newRow("7") << 7 << "250" << -280.0f << QPoint(196, 204) << QPoint(22, 168);
    QTest::newRow("10") << 10 << "250" << -220.0f << QPoint(204, 204) << QPoint(84, 339);
    QTest::newRow("12") << 12 << "250" << -40.0f << QPoint(196, 196) << QPoint(316, 61);
    // The angles -110 and 250 are a full turn apart, so the pixels match row 1 while the stored
    // line angle differs by 360.
    QTest::newRow("1 with -110 gives the same line") << 1 << "-110" << 20.0f << QPoint(194, 194) << QPoint(138, 30);
}

void TestPhasingSchemes::zeroSequenceSchemes()
{
    QFETCH(int, scheme);
    QFETCH(QString, angle);
    QFETCH(float, lineAngle);
    QFETCH(QPoint, hatchStart);
    QFETCH(QPoint, firstEnd);
    ZeroSequenceInputs inputs = defaultInputs();
    inputs.schemeNumber = scheme;
    inputs.sensitivityAngle = angle;
    RecordingCanvas canvas;
    const QList<RecordedArrow> arrows = zeroSequence(inputs, canvas);
    // Index 6 is the first solid half, 8 and 9 are the dotted ones; both dotted halves leave from
    // the same shifted origin.
    QCOMPARE(arrows.at(6).start, QPoint(200, 200));
    QCOMPARE(arrows.at(6).end, firstEnd);
    QCOMPARE(arrows.at(8).start, hatchStart);
    QCOMPARE(arrows.at(9).start, hatchStart);
    QCOMPARE(phasingState().HatchOffset, hatchStart - QPoint(200, 200));
    // Drawing leaves the angle one full turn above the column's value: -340 in the first row is
    // stored as 20.
    QCOMPARE(phasingState().LineAngle, lineAngle + 360);
    // Both solid halves form one straight line through the origin.
    const QPoint a = arrows.at(6).end - QPoint(200, 200), b = arrows.at(7).end - QPoint(200, 200);
    // The two ends are opposite, so their sums are near zero. One pixel is allowed because each
    // end is converted to whole pixels.
    QVERIFY(qAbs(a.x() + b.x()) <= 1 && qAbs(a.y() + b.y()) <= 1);
}

// Reversal turns the currents by 180 degrees and leaves the voltages and the boundary line alone.
// Ia's tip moves from (290, 44) to its mirror through the origin, (110, 356).
void TestPhasingSchemes::zeroSequenceReversedPolarity()
{
    ZeroSequenceInputs inputs = defaultInputs();
    inputs.polarityReversed = true;
    RecordingCanvas canvas;
    const QList<RecordedArrow> arrows = zeroSequence(inputs, canvas);
    QCOMPARE(arrows.at(0).end, QPoint(200, 100));
    QCOMPARE(arrows.at(3).end, QPoint(110, 356));
    QCOMPARE(arrows.at(4).end, QPoint(110, 44));
    QCOMPARE(arrows.at(5).end, QPoint(380, 200));
    QCOMPARE(arrows.at(6).end, QPoint(138, 30));
}

// Lengths are scaled so that the largest current gets 180 pixels: 2 and 0.5 give 180 and 45. Zero,
// negative, empty and unreadable magnitudes get no arrow, hence the shorter lists. The line colour
// is that of the last phasor drawn, which with no current at all is the voltage Uво, in Lime.
void TestPhasingSchemes::zeroSequenceCurrents_data()
{
    QTest::addColumn<QStringList>("magnitudes");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QColor>("lineColour");
    QTest::newRow("2, 0.5 and 0 A") << QStringList{"2", "0.5", "0"} << QList<int>{180, 45} << Lime;
    QTest::newRow("only phase A") << QStringList{"3", "0", "-1"} << QList<int>{180} << Olive;
    QTest::newRow("no current") << QStringList{"0", "", "x"} << QList<int>{} << Lime;
    QTest::newRow("phase C largest") << QStringList{"1", "1", "4"} << QList<int>{45, 45, 180} << Red;
}

void TestPhasingSchemes::zeroSequenceCurrents()
{
    QFETCH(QStringList, magnitudes);
    QFETCH(QList<int>, lengths);
    QFETCH(QColor, lineColour);
    ZeroSequenceInputs inputs = defaultInputs();
    inputs.currents.magnitudeA = magnitudes.at(0);
    inputs.currents.magnitudeB = magnitudes.at(1);
    inputs.currents.magnitudeC = magnitudes.at(2);
    // With the angles at zero the currents point straight up, so a tip's y alone shows the length.
    inputs.currents.angleA = inputs.currents.angleB = inputs.currents.angleC = "0";
    RecordingCanvas canvas;
    const QList<RecordedArrow> arrows = zeroSequence(inputs, canvas);
    // Three voltages, the currents that have an arrow, and four line halves.
    QCOMPARE(arrows.size(), 3 + lengths.size() + 4);
    for (int i = 0; i < lengths.size(); ++i)
        QCOMPARE(arrows.at(3 + i).end, QPoint(200, 200 - lengths.at(i)));
    // The boundary line keeps the pen colour left by the phasor before it, so it changes with the
    // set of currents drawn.
    QCOMPARE(arrows.last().color, lineColour);
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestPhasingSchemes)
#include "test_phasing_schemes.moc"
