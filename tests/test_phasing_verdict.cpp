// The verdict under the analysis pictures: each page's judged currents against its direction of
// maximum sensitivity. Expected angles are worked out here from the pictures' convention (0 degrees
// up, counter-clockwise positive) with plain plane vectors, not with the code under test.
#include "phasing/DrawingState.h"
#include "phasing/EpzPhasing.h"
#include "phasing/MtzPhasing.h"
#include "phasing/PhasingVerdict.h"
#include "phasing/RecordingCanvas.h"
#include "phasing/RmopPhasing.h"
#include "phasing/ShePhasing.h"
#include "phasing/ZeroSequencePhasing.h"

#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// The vertical axis runs opposite to the canvas, where y grows downwards.
struct Vec {
    double x, y;  // x to the right, y up
};

constexpr double Pi = 3.14159265358979323846;

// A phasor of the pictures: 0 degrees points up, positive angles turn counter-clockwise.
Vec phasor(double magnitude, double degrees)
{
    // The minus before the sine makes positive angles turn left: 90 degrees gives (-1, 0) and -90
    // gives (1, 0).
    return {-magnitude * std::sin(degrees * Pi / 180), magnitude * std::cos(degrees * Pi / 180)};
}

Vec minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }

// The inverse of phasor for the angle, between -180 and 180. It is used for line voltages: Ub - Uc
// points straight right, which gives -90.
double directionOf(Vec v) { return std::atan2(-v.x, v.y) * 180 / Pi; }

// Signed angle turning from the direction m to the vector v, counter-clockwise positive.
double angleFrom(double directionDegrees, Vec v)
{
    // With a unit vector for the direction, the cross product is the sine part and the dot product
    // the cosine part of the angle between. atan2 then gives a result already within half a turn,
    // whatever full turns the direction contains. For direction 110 and a vector at -30 it gives
    // -140.
    const Vec m = phasor(1, directionDegrees);
    return std::atan2(m.x * v.y - m.y * v.x, m.x * v.x + m.y * v.y) * 180 / Pi;
}

// These four strings must match zoneText character for character, including the dashes.
const QString Inside = QStringLiteral("в зоне действия");
const QString Outside = QStringLiteral("вне зоны действия");
const QString Border = QStringLiteral("на границе зоны — проверка недостоверна");
const QString Absent = QStringLiteral("ток отсутствует — оценка невозможна");

// What the test expects of one judged current: its zone's words and, unless absent, its angle.
struct Expected {
    QString zone;
    Vec current;  // the judged current as a vector
};

using Analysis = std::function<VerdictBasis(Canvas *)>;

// Resets the shared drawing state, lets the page draw on a throwaway canvas and judges the basis
// it returns. The reset makes two runs in one test, as for the polarity check, independent of each
// other.
PhasingVerdict runAnalysis(const Analysis &analysis)
{
    phasingState() = PhasingState{};
    RecordingCanvas canvas(408, 408);
    return judge(analysis(&canvas));
}

double number(const QString &text) { return text.toDouble(); }

// The three currents of a page as vectors, reversed when the polarity box is ticked.
QList<Vec> currentVectors(const CurrentFields &f, bool reversed)
{
    // Reversing adds half a turn. No wrapping is needed, since sine and cosine accept any angle.
    const double turn = reversed ? 180 : 0;
    return {phasor(number(f.magnitudeA), number(f.angleA) + turn), phasor(number(f.magnitudeB), number(f.angleB) + turn),
            phasor(number(f.magnitudeC), number(f.angleC) + turn)};
}

// The currents trail the voltages of the same phase by 30 degrees, so with equal magnitudes Ia -
// Ib points at 0 degrees.
const CurrentFields DefaultCurrents{"1", "-30", "1", "-150", "1", "90"};
const VoltageFields DefaultVoltages{"58", "0", "58", "-120", "58", "120"};

} // namespace

Q_DECLARE_METATYPE(Analysis)
Q_DECLARE_METATYPE(QList<Expected>)

class TestPhasingVerdict : public QObject {
    Q_OBJECT
private slots:
    // Slots ending in _data fill the rows for the slot of the same name, which Qt Test then runs
    // once per row.
    void zoneBoundaries_data();
    void zoneBoundaries();
    void verdictText();
    void pageVerdict_data();
    void pageVerdict();
    void reversedPolarityFlipsTheVerdict_data();
    void reversedPolarityFlipsTheVerdict();

private:
    // These are plain member functions because Qt Test would run them as separate tests if they
    // were private slots.
    void addZeroSequenceRows();
    void addOvercurrentRows();
    void addEpzRows();
    void addSheRows();
    void addRmopRows();
};

// The rows sit on both sides of the limits. A deviation of up to just under 85 degrees either way
// is inside, 85 to 95 is the border with both ends included, and beyond 95 is outside. The last
// row shows that zoneOf wraps its input: 276 is treated as -84.
void TestPhasingVerdict::zoneBoundaries_data()
{
    QTest::addColumn<double>("deviation");
    // Carried as int, so the column needs no metatype for the enum.
    QTest::addColumn<int>("zone");
    QTest::newRow("on the direction") << 0.0 << int(Zone::Inside);
    QTest::newRow("84.9") << 84.9 << int(Zone::Inside);
    QTest::newRow("85: border begins") << 85.0 << int(Zone::Border);
    QTest::newRow("90") << 90.0 << int(Zone::Border);
    QTest::newRow("-95: border ends") << -95.0 << int(Zone::Border);
    QTest::newRow("95.1") << 95.1 << int(Zone::Outside);
    QTest::newRow("180") << 180.0 << int(Zone::Outside);
    QTest::newRow("-84 after wrapping 276") << 276.0 << int(Zone::Inside);
}

void TestPhasingVerdict::zoneBoundaries()
{
    QFETCH(double, deviation);
    QFETCH(int, zone);
    QCOMPARE(int(zoneOf(deviation)), zone);
}

void TestPhasingVerdict::verdictText()
{
    // Results lie above -180 and up to 180 inclusive, so both ends of the half turn come out as
    // 180.
    QCOMPARE(wrapDegrees(-180), 180.0);
    QCOMPARE(wrapDegrees(540), 180.0);
    QCOMPARE(wrapDegrees(-190), 170.0);
    QCOMPARE(degreesText(-140), QStringLiteral("-140°"));
    // A tiny negative value must round to a plain zero without a minus sign. Other values keep at
    // most one decimal, and none when it is zero.
    QCOMPARE(degreesText(-0.01), QStringLiteral("0°"));
    QCOMPARE(degreesText(12.34), QStringLiteral("12.3°"));

    // The direction -250 is shown as 110. Iа at -30 deviates by -30 - 110 = -140 and is outside.
    // Iс has magnitude 0, so its angle of 90 is not judged and its line has no deviation.
    const PhasingVerdict verdict = judge({-250, {{QStringLiteral("Iа"), 1, -30}, {QStringLiteral("Iс"), 0, 90}}});
    QCOMPARE(verdict.lines(), (QStringList{QStringLiteral("Направление максимальной чувствительности: 110°"),
                                           QStringLiteral("Iа: отклонение -140° — вне зоны действия"),
                                           QStringLiteral("Iс: ток отсутствует — оценка невозможна")}));
    // With no currents to judge even the line with the direction is left out.
    QVERIFY(judge({}).lines().isEmpty());
}

// Each row carries a callable that draws its page, plus the direction and currents worked out
// here. Nothing is drawn while the rows are built; that happens when pageVerdict runs the
// callable.
void TestPhasingVerdict::pageVerdict_data()
{
    QTest::addColumn<Analysis>("analysis");
    QTest::addColumn<double>("direction");       // of maximum sensitivity, from the page's rule
    QTest::addColumn<QList<Expected>>("expected");
    addZeroSequenceRows();
    addOvercurrentRows();
    addEpzRows();
    addSheRows();
    addRmopRows();
}

// Zero-sequence: the special phase's voltage turned clockwise by the typed angle; Ia, Ib, Ic as drawn.
void TestPhasingVerdict::addZeroSequenceRows()
{
    const auto row = [](const char *name, const CurrentFields &currents, bool reversed, const char *angle, int scheme,
                        double specialPhase, const QStringList &zones) {
        const QList<Vec> v = currentVectors(currents, reversed);
        // Captures by value because the callable outlives this function. The angle is captured as
        // a pointer, which holds as long as rows pass string literals.
        QTest::newRow(name) << Analysis([=](Canvas *c) {
            return drawZeroSequencePhasing(c, {currents, reversed, angle, scheme});
        }) << specialPhase - number(angle)
                            << QList<Expected>{{zones[0], v[0]}, {zones[1], v[1]}, {zones[2], v[2]}};
    };
    // The direction is 0 - 250, the same as 110. Ia deviates by -140 and Ib by 100, both outside,
    // while Ic at 90 is only 20 degrees away.
    row("ТЗНП defaults, Uao: Ic in, Ia and Ib out", DefaultCurrents, false, "250", 1, 0, {Outside, Outside, Inside});
    // Against the direction 110, Ia at 198 deviates by 88 and Ib at 17 by -93, which covers the
    // border on both sides.
    row("ТЗНП border both sides, Ic zero", {"1", "198", "2", "17", "0", "90"}, false, "250", 2, 0,
        {Border, Border, Absent});
    row("ТЗНП -Uao, scheme 3", DefaultCurrents, false, "250", 3, 180, {Inside, Inside, Outside});
    row("ТЗНП Uvo, scheme 5, angle -110", DefaultCurrents, false, "-110", 5, -120, {Inside, Outside, Outside});
    // The direction is 300 - 250 = 50. Ia is 80 degrees off and still inside, Ic at 138 is 88 off
    // and on the border.
    row("ТЗНП -Uco, scheme 12", {"1", "-30", "0.5", "-150", "1", "138"}, false, "250", 12, 300,
        {Inside, Outside, Border});
}

// Overcurrent: LineAngle - 90; the relay's current as drawn, its difference in scheme 3.
void TestPhasingVerdict::addOvercurrentRows()
{
    const Vec ua = phasor(58, 0), ub = phasor(58, -120), uc = phasor(58, 120);
    // The judged current is passed as a function, because schemes 0 to 2 judge one phase while
    // scheme 3 judges a difference of two.
    const auto row = [](const char *name, const CurrentFields &currents, bool reversed, int scheme, int relay,
                        double direction, const QString &zone, const std::function<Vec(const QList<Vec> &)> &judged) {
        const Vec current = judged(currentVectors(currents, reversed));
        QTest::newRow(name) << Analysis([=](Canvas *c) {
            return drawMtzPhasing(c, {currents, reversed, "-30", scheme, relay});
        }) << direction << QList<Expected>{{zone, current}};
    };
    const auto a = [](const QList<Vec> &v) { return v[0]; };
    const auto b = [](const QList<Vec> &v) { return v[1]; };
    // phi = -30: subtracted in schemes 0 and 2, added in 1 and 3.
    row("МТЗ 90-degree relay A: Ia in", DefaultCurrents, false, 0, 0, directionOf(minus(ub, uc)) + 30, Inside, a);
    // Uc - Ua points at 150, so the direction is 180. Ib at -93 is then 87 degrees off.
    row("МТЗ 90-degree relay B, Ib on the border", {"1", "-30", "1", "-93", "1", "90"}, false, 0, 1,
        directionOf(minus(uc, ua)) + 30, Border, b);
    row("МТЗ 30-degree relay C: Ic out", {"1", "-30", "1", "-150", "1", "-90"}, false, 1, 2,
        directionOf(minus(uc, ub)) - 30, Outside, [](const QList<Vec> &v) { return v[2]; });
    // Reversal turns Ia from -30 to 150, exactly onto the direction 120 + 30, so the expected
    // deviation is zero.
    row("МТЗ phase voltage relay A, reversed Ia on the direction", DefaultCurrents, true, 2, 0, 120 + 30, Inside, a);
    // Ua - Uc points at -30, which makes the direction -60. Ia - Ib points at 0, so it deviates by
    // 60.
    row("МТЗ current difference relay A", DefaultCurrents, false, 3, 0, directionOf(minus(ua, uc)) - 30, Inside,
        [](const QList<Vec> &v) { return minus(v[0], v[1]); });
    row("МТЗ current difference relay C, Ic-Ia", DefaultCurrents, false, 3, 2, directionOf(minus(uc, ub)) - 30, Inside,
        [](const QList<Vec> &v) { return minus(v[2], v[0]); });
    // Both currents are present, yet their difference is the zero vector, and the verdict has to
    // be absent.
    row("МТЗ equal currents: no difference", {"1", "10", "1", "10", "1", "90"}, false, 3, 0,
        directionOf(minus(ua, uc)) - 30, Absent, [](const QList<Vec> &v) { return minus(v[0], v[1]); });
    row("МТЗ Ia zero", {"0", "-30", "1", "-150", "1", "90"}, false, 0, 0, directionOf(minus(ub, uc)) + 30, Absent, a);
}

// EPZ-1636: the line itself, feeding voltage - phi; Ia - Ib.
void TestPhasingVerdict::addEpzRows()
{
    // The feeding angle is that of the voltage chosen by index: 0 is Uc, 1 is Ub, 2 is Ua. With Uc
    // the direction is 120 - 65 = 55, and Ia - Ib at 0 degrees is 55 off, so inside.
    const auto row = [](const char *name, const CurrentFields &currents, int feeding, double feedingAngle,
                        const QString &zone) {
        const QList<Vec> v = currentVectors(currents, false);
        QTest::newRow(name) << Analysis([=](Canvas *c) {
            return drawEpzPhasing(c, {DefaultVoltages, currents, false, "65", feeding});
        }) << feedingAngle - 65 << QList<Expected>{{zone, minus(v[0], v[1])}};
    };
    row("ЭПЗ feeding Uc, defaults: in", DefaultCurrents, 0, 120, Inside);
    row("ЭПЗ feeding Ub: out", DefaultCurrents, 1, -120, Outside);
    // With Ib zero the difference is Ia itself. The direction is -65 and Ia stands at -150, which
    // is -85: the very start of the border.
    row("ЭПЗ feeding Ua, Ib zero: Ia on the border", {"1", "-150", "0", "-150", "1", "90"}, 2, 0, Border);
    row("ЭПЗ equal Ia and Ib", {"2", "45", "2", "45", "1", "90"}, 0, 120, Absent);
}

// SHDE-2801 / SHE-2607: LineAngle - 90 from the applied line voltage; Ia - Ib.
void TestPhasingVerdict::addSheRows()
{
    const Vec ua = phasor(58, 0), ub = phasor(58, -120), uc = phasor(58, 120);
    // For Ua - Ub the applied voltage points at 30 and the direction is 30 - 75 = -45, so Ia - Ib
    // at 0 degrees deviates by 45.
    const auto row = [](const char *name, const CurrentFields &currents, int lineVoltage, Vec applied,
                        const QString &zone) {
        const QList<Vec> v = currentVectors(currents, false);
        QTest::newRow(name) << Analysis([=](Canvas *c) {
            return drawShePhasing(c, {DefaultVoltages, currents, false, "75", lineVoltage});
        }) << directionOf(applied) - 75 << QList<Expected>{{zone, minus(v[0], v[1])}};
    };
    row("ШДЭ Ua-Ub, defaults: in", DefaultCurrents, 0, minus(ua, ub), Inside);
    row("ШДЭ Ub-Uc: out", DefaultCurrents, 1, minus(ub, uc), Outside);
    // The direction is 150 - 75 = 75. Ia at -20 deviates by -95, the last value that still counts
    // as border.
    row("ШДЭ Uc-Ua, Ib zero: border", {"1", "-20", "0", "0", "1", "90"}, 2, minus(uc, ua), Border);
    row("ШДЭ Ia and Ib zero", {"0", "-30", "0", "-150", "1", "90"}, 0, minus(ua, ub), Absent);
}

// Negative sequence: Ua - phi; Ia, Ib, Ic as drawn.
void TestPhasingVerdict::addRmopRows()
{
    // Adding 110 is subtracting the typed -110. The direction therefore follows the entered angle
    // of Ua and not a fixed zero.
    const auto row = [](const char *name, const VoltageFields &voltages, const CurrentFields &currents,
                        const QStringList &zones) {
        const QList<Vec> v = currentVectors(currents, false);
        QTest::newRow(name) << Analysis([=](Canvas *c) {
            return drawRmopPhasing(c, {voltages, currents, false, "-110"});
        }) << number(voltages.angleA) + 110
                            << QList<Expected>{{zones[0], v[0]}, {zones[1], v[1]}, {zones[2], v[2]}};
    };
    row("РМОП defaults", DefaultVoltages, DefaultCurrents, {Outside, Outside, Inside});
    // Ua at 30 moves the direction to 140: Ia at 50 is 90 degrees off, Ic at 140 lies exactly on
    // it.
    row("РМОП Ua at 30, border and zero", {"58", "30", "58", "-120", "58", "120"}, {"1", "50", "0", "0", "1", "140"},
        {Border, Absent, Inside});
}

void TestPhasingVerdict::pageVerdict()
{
    QFETCH(Analysis, analysis);
    QFETCH(double, direction);
    QFETCH(QList<Expected>, expected);
    const PhasingVerdict verdict = runAnalysis(analysis);
    // Compares directions through the angle between them, so -250 and 110 count as equal.
    QVERIFY(qAbs(angleFrom(direction, phasor(1, verdict.maximumSensitivity))) < 1e-6);
    QCOMPARE(verdict.currents.size(), expected.size());
    const QStringList lines = verdict.lines();
    for (int i = 0; i < expected.size(); ++i) {
        const CurrentVerdict &judged = verdict.currents.at(i);
        QCOMPARE(zoneText(judged.zone), expected[i].zone);
        QVERIFY2(lines.at(i + 1).endsWith(expected[i].zone), qPrintable(lines.at(i + 1)));
        // An absent current has no meaningful angle, and atan2 of its zero vector would yield an
        // arbitrary expectation.
        if (judged.zone == Zone::Absent)
            continue;
        const double deviation = angleFrom(direction, expected[i].current);
        QVERIFY2(qAbs(judged.deviation - deviation) < 1e-3,
                 qPrintable(QStringLiteral("%1: %2 instead of %3").arg(judged.name).arg(judged.deviation).arg(deviation)));
        // The text is checked against the angle worked out here, not against the deviation the
        // verdict reports.
        QVERIFY2(lines.at(i + 1).contains(degreesText(deviation)), qPrintable(lines.at(i + 1)));
    }
}

void TestPhasingVerdict::reversedPolarityFlipsTheVerdict_data()
{
    // A page is a function from the polarity setting to an analysis, so one row can be run both
    // ways with otherwise equal inputs.
    QTest::addColumn<std::function<Analysis(bool)>>("page");
    const CurrentFields c{"1", "-30", "1.5", "-180", "0.5", "80"};
    QTest::newRow("ТЗНП") << std::function<Analysis(bool)>([=](bool r) {
        return Analysis([=](Canvas *s) { return drawZeroSequencePhasing(s, {c, r, "250", 1}); });
    });
    for (int scheme = 0; scheme < 4; ++scheme)
        QTest::addRow("МТЗ scheme %d", scheme) << std::function<Analysis(bool)>([=](bool r) {
            return Analysis([=](Canvas *s) { return drawMtzPhasing(s, {c, r, "-30", scheme, 1}); });
        });
    QTest::newRow("ЭПЗ") << std::function<Analysis(bool)>([=](bool r) {
        return Analysis([=](Canvas *s) { return drawEpzPhasing(s, {DefaultVoltages, c, r, "65", 0}); });
    });
    QTest::newRow("ШДЭ/ШЭ") << std::function<Analysis(bool)>([=](bool r) {
        return Analysis([=](Canvas *s) { return drawShePhasing(s, {DefaultVoltages, c, r, "75", 0}); });
    });
    QTest::newRow("РМОП") << std::function<Analysis(bool)>([=](bool r) {
        return Analysis([=](Canvas *s) { return drawRmopPhasing(s, {DefaultVoltages, c, r, "-110"}); });
    });
}

// Reversal shifts each deviation by half a turn, which swaps inside and outside: 30 becomes -150.
void TestPhasingVerdict::reversedPolarityFlipsTheVerdict()
{
    using Page = std::function<Analysis(bool)>;
    QFETCH(Page, page);
    const PhasingVerdict plain = runAnalysis(page(false));
    const PhasingVerdict reversed = runAnalysis(page(true));
    QCOMPARE(reversed.maximumSensitivity, plain.maximumSensitivity);
    QCOMPARE(reversed.currents.size(), plain.currents.size());
    for (int i = 0; i < plain.currents.size(); ++i) {
        const CurrentVerdict &before = plain.currents.at(i), &after = reversed.currents.at(i);
        // The swap does not hold for the border, where 88 becomes -92 and stays border. The inputs
        // must therefore avoid border and absent currents, and this check reports the current's
        // name if changed inputs no longer do.
        QVERIFY2(before.zone == Zone::Inside || before.zone == Zone::Outside, qPrintable(before.name));
        QCOMPARE(int(after.zone), int(before.zone == Zone::Inside ? Zone::Outside : Zone::Inside));
        // Subtracting the half turn may leave a full turn over, as in -150 - 30 - 180 = -360,
        // which wrapDegrees brings back to 0.
        QVERIFY(qAbs(wrapDegrees(after.deviation - before.deviation - 180)) < 1e-3);
    }
}

QTEST_MAIN(TestPhasingVerdict)
#include "test_phasing_verdict.moc"
