/*
 * Checks the phasor drawing code without a screen: a recording canvas stores the pen, text and
 * brush calls, and the tests compare that list with an expected one. The drawing routines take
 * their input from one shared program-wide state and leave results such as the arrow tip or vector
 * length in it. A drawing test therefore resets the state, sets the fields it needs, calls the
 * routine, then reads both canvas and state. Coordinates are pixels with y growing downwards, and
 * angles count counterclockwise from straight up. The number readers and the rounding rule are
 * checked directly.
 */
#include "phasing/DrawingState.h"
#include "phasing/RecordingCanvas.h"
#include "phasing/VectorDrawing.h"

#include <QLocale>
#include <QtTest>
#include <numbers>

using Op = RecordingCanvas::Op;
using Call = RecordingCanvas::Call;

// Lets a list of calls be a column type for addColumn and QFETCH; the macro has to stand at global
// scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<RecordingCanvas::Call>)

namespace {

Call move(int x, int y) { return {Op::Move, x, y}; }
Call line(int x, int y) { return {Op::Line, x, y}; }
// The two zeros fill the fields that a Rectangle call uses for its last two numbers, so that the
// string lands in the text field.
Call text(int x, int y, const QString &s) { return {Op::Text, x, y, 0, 0, s}; }

// Fresh program-wide state drawing onto the given recorder.
void startDrawing(RecordingCanvas &canvas)
{
    // The reset comes first because it also wipes ActiveSurface. The state keeps only a pointer to
    // a canvas local to the test, so each drawing test must call this again before it draws.
    phasingState() = PhasingState{};
    phasingState().ActiveSurface = &canvas;
}

// Leaving out the label writes an empty one, which records no Text call.
void arrowFrom(QPoint start, int length, long double degrees, const QString &label = {}, QPoint offset = {})
{
    setArrow(start, length, degrees);
    phasingState().ArrowLabel = label;
    phasingState().LabelOffset = offset;
}

} // namespace

class TestPhasingDrawing : public QObject {
    Q_OBJECT
private slots:
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void arrowPenPath_data();
    void arrowPenPath();
    void arrowAdvancesAngleAndEmptiesLabel();
    void shaftOnlyKeepsLabel();
    void vektorMeasures_data();
    void vektorMeasures();
    void readsNumbersWithDotWhateverTheLocale_data();
    void readsNumbersWithDotWhateverTheLocale();
    void readsWholeNumbers_data();
    void readsWholeNumbers();
    void voltagesScaleToRoundedPixels_data();
    void voltagesScaleToRoundedPixels();
    void currentsScaleToFullLength();
    void noCurrentKeepsPreviousScale();
    void sensitivityLinesPath();
    void surfacePreparationCoversPicture();
};

void TestPhasingDrawing::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("100.5") << 100.5 << 100;
    QTest::newRow("101.5") << 101.5 << 102;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("2.49") << 2.49 << 2;
    QTest::newRow("-2.51") << -2.51 << -3;
}

void TestPhasingDrawing::roundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(roundHalfEven(value), expected);
}

// Each path is the shaft, one head stroke, a move to the other head corner and a stroke back to
// the tip. For 20 degrees, 100·sin 20 = 34.2 and 100·cos 20 = 94.0, so the tip is (200 - 34, 200 -
// 94) = (166, 106).
void TestPhasingDrawing::arrowPenPath_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<Call>>("expected");
    // A 20-pixel head stroke at about 10 degrees to the shaft reaches 19.7 back and 3.5 sideways,
    // which rounds to (197, 120) and (203, 120). The label stands at the tip plus the offset (10,
    // -5).
    QTest::newRow("up, labelled") << 0 << "Uао"
        << QList<Call>{move(200, 200), line(200, 100), line(197, 120), move(203, 120), line(200, 100),
                       text(210, 95, "Uао")};
    QTest::newRow("20 degrees") << 20 << ""
        << QList<Call>{move(200, 200), line(166, 106), line(169, 126), move(176, 123), line(166, 106)};
    // A full turn changes nothing: -340 + 360 = 20, so the path must equal the row above.
    QTest::newRow("-340 as 20") << -340 << ""
        << QList<Call>{move(200, 200), line(166, 106), line(169, 126), move(176, 123), line(166, 106)};
    QTest::newRow("90 points left") << 90 << ""
        << QList<Call>{move(200, 200), line(100, 200), line(120, 203), move(120, 197), line(100, 200)};
    // The label offset does not turn with the arrow: tip (300, 200) plus (10, -5) is (310, 195).
    QTest::newRow("-90 points right, label still written") << -90 << "Ic"
        << QList<Call>{move(200, 200), line(300, 200), line(280, 197), move(280, 203), line(300, 200),
                       text(310, 195, "Ic")};
    QTest::newRow("180 points down") << 180 << ""
        << QList<Call>{move(200, 200), line(200, 300), line(203, 280), move(197, 280), line(200, 300)};
}

void TestPhasingDrawing::arrowPenPath()
{
    QFETCH(int, degrees);
    QFETCH(QString, label);
    QFETCH(QList<Call>, expected);
    RecordingCanvas canvas;
    startDrawing(canvas);
    arrowFrom({200, 200}, 100, degrees, label, {10, -5});
    DrawArrow();
    QCOMPARE(canvas.calls, expected);
    // Entry 1 of each expected list must stay the shaft line, because its end is taken as the
    // expected tip.
    QCOMPARE(phasingState().ArrowTip, QPoint(expected.at(1).x, expected.at(1).y));
}

// DrawArrow changes the state it reads. Afterwards ArrowAngle holds the angle in radians plus a
// quarter turn, here 0.5236 + 1.5708 = 2.0944, and the label is gone, so a caller must set it
// again for the next arrow.
void TestPhasingDrawing::arrowAdvancesAngleAndEmptiesLabel()
{
    RecordingCanvas canvas;
    startDrawing(canvas);
    arrowFrom({200, 200}, 100, 30, QStringLiteral("Ia"));
    DrawArrow();
    const PhasingState &s = phasingState();
    QCOMPARE(double(s.ArrowAngle), double(30 / DegPerRad + std::numbers::pi_v<long double> / 2));
    QVERIFY(s.ArrowLabel.isEmpty());
    // Ten degrees would be 0.174533; the comparison of doubles is tight enough to tell the two
    // apart, so the constant must not be replaced by a computed 10 degrees.
    QCOMPARE(double(s.ArrowHeadAngle), 0.174520069808);
}

// DrawArrowBS draws no head and no label. Its line stops 20 pixels short, at y = 120, while
// ArrowTip still gets the full length, y = 100. The label survives for a later call, but the angle
// is turned by a quarter just as in DrawArrow.
void TestPhasingDrawing::shaftOnlyKeepsLabel()
{
    RecordingCanvas canvas;
    startDrawing(canvas);
    arrowFrom({200, 200}, 100, 0, QStringLiteral("Uво"));
    DrawArrowBS();
    QCOMPARE(canvas.calls, (QList<Call>{move(200, 200), line(200, 120)}));
    QCOMPARE(phasingState().ArrowTip, QPoint(200, 100));
    QCOMPARE(phasingState().ArrowLabel, QStringLiteral("Uво"));
    QCOMPARE(double(phasingState().ArrowAngle), double(std::numbers::pi_v<long double> / 2));
}

// WorkPoint gets the absolute distances from the origin, so the sign survives only in the angle:
// left is positive, right negative. For (275, 70) they are 75 and 130, the length is 150.08,
// rounded to 150, and the angle 29.98, rounded to 30 and negated. Straight down is 180, not -180,
// and a zero vector gives angle 0.
void TestPhasingDrawing::vektorMeasures_data()
{
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QPoint>("work");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("length");
    QTest::newRow("up and right") << QPoint(275, 70) << QPoint(75, 130) << -30 << 150;
    QTest::newRow("up and left") << QPoint(125, 70) << QPoint(75, 130) << 30 << 150;
    QTest::newRow("down and left") << QPoint(125, 330) << QPoint(75, 130) << 150 << 150;
    QTest::newRow("down and right") << QPoint(275, 330) << QPoint(75, 130) << -150 << 150;
    QTest::newRow("straight down") << QPoint(200, 290) << QPoint(0, 90) << 180 << 90;
    QTest::newRow("straight up") << QPoint(200, 26) << QPoint(0, 174) << 0 << 174;
    QTest::newRow("straight right") << QPoint(350, 200) << QPoint(150, 0) << -90 << 150;
    QTest::newRow("straight left") << QPoint(100, 200) << QPoint(100, 0) << 90 << 100;
    QTest::newRow("on the origin") << QPoint(200, 200) << QPoint(0, 0) << 0 << 0;
}

void TestPhasingDrawing::vektorMeasures()
{
    QFETCH(QPoint, end);
    QFETCH(QPoint, work);
    QFETCH(int, angle);
    QFETCH(int, length);
    RecordingCanvas canvas;
    startDrawing(canvas);
    PhasingState &s = phasingState();
    s.DiagramOrigin = {200, 200};
    s.VectorEnd = end;
    Vektor();
    QCOMPARE(s.WorkPoint, work);
    QCOMPARE(s.VectorAngle, float(angle));
    QCOMPARE(s.VectorLength, length);
    // Vektor only measures; it must leave the canvas untouched.
    QVERIFY(canvas.calls.isEmpty());
}

void TestPhasingDrawing::readsNumbersWithDotWhateverTheLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("fraction") << "1.5" << 1.5;
    QTest::newRow("blanks, sign, exponent") << "  -2.5e1" << -25.0;
    QTest::newRow("leading dot") << ".5" << 0.5;
    QTest::newRow("plus sign") << "+7" << 7.0;
    // Text that is not a number as a whole gives 0 and not its leading part: "1,5" does not become
    // 1, and an overflow does not become infinity.
    QTest::newRow("comma") << "1,5" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("minus alone") << "-" << 0.0;
    QTest::newRow("1-2") << "1-2" << 0.0;
    QTest::newRow("two dots") << "1.2.3" << 0.0;
    QTest::newRow("overflow") << "1e999" << 0.0;
}

void TestPhasingDrawing::readsNumbersWithDotWhateverTheLocale()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // Holds the default locale in force before the switch to Russian, whose decimal sign is a
    // comma. It is restored before the comparison because a failing QCOMPARE leaves the function
    // at once and would pass the Russian locale on to later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const double value = readNumber(text);
    QLocale::setDefault(previous);
    QCOMPARE(value, expected);
}

void TestPhasingDrawing::readsWholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("positive") << "250" << 250;
    QTest::newRow("negative") << "-110" << -110;
    QTest::newRow("blanks and plus") << " +12 " << 12;
    // A fraction is refused, not cut to 2, and a value beyond the range of int gives 0 instead of
    // wrapping.
    QTest::newRow("fraction") << "2.5" << 0;
    QTest::newRow("too large") << "99999999999" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("1-2") << "1-2" << 0;
}

void TestPhasingDrawing::readsWholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(readWholeNumber(text), expected);
}

void TestPhasingDrawing::voltagesScaleToRoundedPixels_data()
{
    QTest::addColumn<float>("volts");
    QTest::addColumn<int>("pixels");
    // At 1.5 pixels per volt, 67 V is 100.5, a tie that goes to the even 100. The last row is
    // 101.505 and rounds up to 102.
    QTest::newRow("67 V") << 67.0f << 100;
    QTest::newRow("58 V") << 58.0f << 87;
    QTest::newRow("67.67 V") << 67.67f << 102;
}

void TestPhasingDrawing::voltagesScaleToRoundedPixels()
{
    QFETCH(float, volts);
    QFETCH(int, pixels);
    RecordingCanvas canvas;
    startDrawing(canvas);
    phasingState().DiagramOrigin = {200, 200};
    drawPhasor(volts, 1.5f, 0, PhaseColor::A, {}, {});
    QCOMPARE(phasingState().VectorLength, pixels);
    QCOMPARE(phasingState().ArrowTip, QPoint(200, 200 - pixels));
    // The phase colour must already be set in the first recorded call, before a stroke is made.
    QCOMPARE(canvas.calls.first().color, QColor(128, 128, 0));
}

void TestPhasingDrawing::currentsScaleToFullLength()
{
    RecordingCanvas canvas;
    startDrawing(canvas);
    PhasingState &s = phasingState();
    s.DiagramOrigin = {200, 200};
    // The strings are magnitude and angle pairs for A, B and C. The largest current, 2, becomes
    // 180 long, so 0.5 becomes 180 · 0.5 / 2 = 45, and each angle comes out 180 degrees larger.
    scaleCurrents({"2", "10", "0.5", "20", "0", "30"}, true, 180);
    QCOMPARE(s.CurrentMagA, 180.0f);
    QCOMPARE(s.CurrentMagB, 45.0f);
    QCOMPARE(s.CurrentMagC, 0.0f);
    QCOMPARE(s.CurrentAngleA, 190.0f);
    QCOMPARE(s.CurrentAngleB, 200.0f);
    QCOMPARE(s.CurrentAngleC, 210.0f);
    // A zero magnitude draws nothing at all, not even its label.
    drawPhasor(s.CurrentMagC, 1, s.CurrentAngleC, PhaseColor::C, QStringLiteral("Ic"), {5, 5});
    QVERIFY(canvas.calls.isEmpty());
    drawPhasor(s.CurrentMagB, 1, 0, PhaseColor::B, QStringLiteral("Iв"), {5, 5});
    QCOMPARE(s.ArrowTip, QPoint(200, 155));
}

// With no positive current there is nothing to scale by, so the earlier scale, marked here by 42,
// has to stay. Negative and empty magnitudes count as no current; the check asks only that none is
// above zero.
void TestPhasingDrawing::noCurrentKeepsPreviousScale()
{
    RecordingCanvas canvas;
    startDrawing(canvas);
    PhasingState &s = phasingState();
    s.CurrentScale = 42;
    scaleCurrents({"0", "0", "-1", "0", "", "0"}, false, 180);
    QCOMPARE(s.CurrentScale, 42.0f);
    QVERIFY(!(s.CurrentMagA > 0) && !(s.CurrentMagB > 0) && !(s.CurrentMagC > 0));
}

void TestPhasingDrawing::sensitivityLinesPath()
{
    RecordingCanvas canvas;
    startDrawing(canvas);
    PhasingState &s = phasingState();
    s.DiagramOrigin = {200, 200};
    s.VoltageMagB = 67;
    s.VoltageScale = 1.5f;
    drawSensitivityLines(-340, {-6, -6});
    // The arrow length is 2 · 67 · 1.5 = 201, and like a bare shaft each line stops 20 short: 181
    // at 20 degrees is 62 across and 170 up, giving (138, 30). The dotted pair starts from the
    // origin shifted by (-6, -6) and runs in the opposite order. The dotted pen is switched off
    // last so that later strokes are solid.
    const QList<Call> expected{
        {Op::PenWidth, 1},
        move(200, 200), line(138, 30),
        move(200, 200), line(262, 370),
        {Op::PenDotted, 1},
        move(194, 194), line(256, 364),
        move(194, 194), line(132, 24),
        {Op::PenDotted, 0}};
    QCOMPARE(canvas.calls, expected);
    QCOMPARE(s.VectorLength, 201);
    // Left by the last dotted line, at its full length: (194 - 69, 194 - 189).
    QCOMPARE(s.VectorEnd, QPoint(125, 5));
}

void TestPhasingDrawing::surfacePreparationCoversPicture()
{
    RecordingCanvas canvas(342, 408);
    startDrawing(canvas);
    prepareSurface(&canvas);
    // The white brush must be set before the rectangle it fills. Starting at -1 puts the top and
    // left outline outside the picture.
    const QList<Call> expected{
        {Op::BrushColor, 0, 0, 0, 0, {}, Qt::white},
        {Op::Rectangle, -1, -1, 342, 408},
        {Op::PenWidth, 2},
        {Op::FontSize, 12},
        {Op::PenColor, 0, 0, 0, 0, {}, Qt::black}};
    QCOMPARE(canvas.calls, expected);
    QCOMPARE(phasingState().DiagramOrigin, QPoint(200, 200));
    QCOMPARE(phasingState().VoltageScale, 1.5f);
}

// The recorder needs no window system, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestPhasingDrawing)
#include "test_phasing_drawing.moc"
