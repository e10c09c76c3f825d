/*
 * Drives the real TFFasa window and checks how its pages feed the phasing analyses and what
 * becomes of the picture. Controls are looked up by object name, filled in and clicked, and the
 * image of a DrawSurface is then compared with the same analysis drawn directly on a fresh
 * surface. Picking an item in RadioGroup15 opens a page and draws it, while a typed field takes
 * effect only at the next analysis. Further tests cover saving and copying the picture, the page
 * layout and the verdict text under the pictures.
 */
#include "phasing/DrawSurface.h"
#include "phasing/DrawingState.h"
#include "phasing/EpzPhasing.h"
#include "phasing/MtzPhasing.h"
#include "phasing/RmopPhasing.h"
#include "phasing/ShePhasing.h"
#include "phasing/UFasa.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using Drawing = std::function<void(Canvas *)>;
// Lets a table row carry the expected drawing as a function, since QTest stores its columns as
// QVariants. The declaration has to come before the first addColumn or QFETCH of this type.
Q_DECLARE_METATYPE(Drawing)

namespace {

// Finds a control at any depth by type and object name. A wrong name ends the whole run through
// qFatal instead of returning null, so callers use the result unchecked. The window keeps
// ownership.
template<typename T> T *child(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QImage shownImage(QWidget *window, const char *surface)
{
    return child<DrawSurface>(window, QLatin1String(surface))->image();
}

// Guards the comparisons against passing on two empty pictures. The alpha value counts too, so a
// transparent pixel is not white, and an image without pixels is reported as all white.
bool allWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// What a page's analysis should have drawn: the plain analysis on a fresh surface of the same size.
QImage expectedPicture(const Drawing &draw, int width)
{
    // The width has to be that of the page's own surface, because QImages of different size never
    // compare equal. Drawing on the same class gives both pictures the same rendering.
    DrawSurface surface(width, 408);
    draw(&surface);
    return surface.image();
}

} // namespace

class TestPhasingAnalysesWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageAnalysisReadsItsOwnFields_data();
    void pageAnalysisReadsItsOwnFields();
    void relayTypeLeavesPictureUntilAnalysis_data();
    void relayTypeLeavesPictureUntilAnalysis();
    void bothDistancePanelItemsDrawTheSamePicture();
    void overcurrentPictureClipsAtItsNarrowEdge();
    void methodCaptionStandsUnderThePictureFrame();
    void savesShownPictureAsPng_data();
    void savesShownPictureAsPng();
    void unwritableFileIsRefused();
    void copiesShownPictureToClipboard();
    void verdictStandsUnderEachPicture_data();
    void verdictStandsUnderEachPicture();
    void verdictWaitsForTheAnalysis();

private:
    // Lives for one table row: created in init, destroyed in cleanup. Pointers obtained through
    // child must not be kept beyond that.
    std::unique_ptr<TFFasa> window;
};

// Qt Test calls this before every test function and every row, so each starts with the window's
// initial field values. The window has to be really shown, because the verdict test asks whether a
// label is visible.
void TestPhasingAnalysesWindow::init()
{
    window = std::make_unique<TFFasa>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestPhasingAnalysesWindow::cleanup()
{
    window.reset();
}

// Each row names the selector item, the controls to fill, the surface to look at and the direct
// call that should give the same picture. The polarity box is ticked in every row, so a box that
// is not read shows as well.
void TestPhasingAnalysesWindow::pageAnalysisReadsItsOwnFields_data()
{
    QTest::addColumn<int>("selectorItem");
    QTest::addColumn<QVariantMap>("texts");   // field (or editable list) -> text
    QTest::addColumn<QStringList>("ticked");  // check boxes to tick
    QTest::addColumn<QVariantMap>("choices"); // radio group -> item
    QTest::addColumn<QString>("surface");
    QTest::addColumn<int>("surfaceWidth");
    QTest::addColumn<Drawing>("expected");

    // Every field gets its own value, so that a field read in place of another shows.
    const CurrentFields currents{"2", "-20", "1.5", "-140", "1", "100"};
    const VoltageFields voltages{"57", "5", "50", "-115", "55", "125"};

    QTest::newRow("МТЗ") << 1
        << QVariantMap{{"Edit81", "2"}, {"Edit82", "-20"}, {"Edit83", "1.5"}, {"Edit84", "-140"},
                       {"Edit85", "1"}, {"Edit86", "100"}, {"Edit78", "-45"}}
        << QStringList{"CheckBox4"} << QVariantMap{{"RadioGroup11", 3}, {"RadioGroup12", 1}}
        << "DrawSurface4" << 342
        << Drawing([=](Canvas *c) { drawMtzPhasing(c, {currents, true, "-45", 3, 1}); });
    // ComboBox16 holds the angle of this page as an editable list, so it travels in the same map
    // as the line edits and is told apart in the test.
    QTest::newRow("ДЗ ЭПЗ-1636") << 2
        << QVariantMap{{"Edit90", "57"}, {"Edit91", "5"}, {"Edit92", "50"}, {"Edit93", "-115"}, {"Edit94", "55"},
                       {"Edit95", "125"}, {"Edit96", "2"}, {"Edit97", "-20"}, {"Edit98", "1.5"},
                       {"Edit99", "-140"}, {"Edit100", "1"}, {"Edit101", "100"}, {"ComboBox16", "80"}}
        << QStringList{"CheckBox6"} << QVariantMap{{"RadioGroup13", 1}} << "DrawSurface5" << 408
        << Drawing([=](Canvas *c) { drawEpzPhasing(c, {voltages, currents, true, "80", 1}); });
    // Selector items 3 and 4 share one page, so both rows use the same fields, the same surface
    // and the same expected drawing.
    const QVariantMap sheTexts{{"Edit103", "57"}, {"Edit104", "5"}, {"Edit105", "50"}, {"Edit106", "-115"},
                               {"Edit107", "55"}, {"Edit108", "125"}, {"Edit115", "2"}, {"Edit116", "-20"},
                               {"Edit117", "1.5"}, {"Edit118", "-140"}, {"Edit119", "1"}, {"Edit120", "100"},
                               {"Edit109", "70"}};
    // The lambda copies the field values. It runs in the test function, after this function has
    // returned and its locals are gone.
    const Drawing she = [=](Canvas *c) { drawShePhasing(c, {voltages, currents, true, "70", 2}); };
    QTest::newRow("ДЗ ШДЭ-2801") << 3 << sheTexts << QStringList{"CheckBox7"} << QVariantMap{{"RadioGroup14", 2}}
        << "DrawSurface6" << 408 << she;
    QTest::newRow("ДЗ ШЭ-2607") << 4 << sheTexts << QStringList{"CheckBox7"} << QVariantMap{{"RadioGroup14", 2}}
        << "DrawSurface6" << 408 << she;
    QTest::newRow("РМОП") << 5
        << QVariantMap{{"Edit113", "57"}, {"Edit114", "5"}, {"Edit121", "50"}, {"Edit122", "-115"},
                       {"Edit123", "55"}, {"Edit124", "125"}, {"Edit125", "2"}, {"Edit126", "-20"},
                       {"Edit127", "1.5"}, {"Edit128", "-140"}, {"Edit129", "1"}, {"Edit130", "100"},
                       {"Edit112", "-100"}}
        << QStringList{"CheckBox8"} << QVariantMap{} << "DrawSurface7" << 408
        << Drawing([=](Canvas *c) { drawRmopPhasing(c, {voltages, currents, true, "-100"}); });
}

void TestPhasingAnalysesWindow::pageAnalysisReadsItsOwnFields()
{
    QFETCH(int, selectorItem);
    QFETCH(QVariantMap, texts);
    QFETCH(QStringList, ticked);
    QFETCH(QVariantMap, choices);
    QFETCH(QString, surface);
    QFETCH(int, surfaceWidth);
    QFETCH(Drawing, expected);

    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // An editable list is tried first and a line edit second. A name that matches neither
        // stops the run in child.
        if (auto *list = window->findChild<QComboBox *>(it.key()))
            list->setEditText(it.value().toString());
        else
            child<QLineEdit>(window.get(), it.key())->setText(it.value().toString());
    }
    for (const QString &box : ticked)
        child<QCheckBox>(window.get(), box)->setChecked(true);
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        child<RadioGroup>(window.get(), it.key())->setItemIndex(it.value().toInt());
    // Comes after all the inputs, because this click runs the analysis that reads them. Clicked
    // earlier, it would draw the initial values and leave the typed ones out of the picture.
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(selectorItem);

    const QImage shown = child<DrawSurface>(window.get(), surface)->image();
    // Checked separately so that a wrong surface size is reported as a width and not just as two
    // unequal images.
    QCOMPARE(shown.width(), surfaceWidth);
    QCOMPARE(shown, expectedPicture(expected, surfaceWidth));
}

// Both items set an angle of -45. It has to differ from the angle of the first picture, otherwise
// the later check that the picture changed would fail.
void TestPhasingAnalysesWindow::relayTypeLeavesPictureUntilAnalysis_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("angle");
    QTest::newRow("РБМ-271") << 1 << "-45";
    QTest::newRow("РМ-11 -45") << 3 << "-45";
}

void TestPhasingAnalysesWindow::relayTypeLeavesPictureUntilAnalysis()
{
    QFETCH(int, item);
    QFETCH(QString, angle);
    // Opens the overcurrent page and draws it with the initial fields, which gives a picture that
    // the relay type must leave alone.
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(1);
    const QImage before = shownImage(window.get(), "DrawSurface4");
    QVERIFY(!allWhite(before));

    // Choosing a relay type writes its angle into Edit78 and does no more. The old picture stays
    // until the analysis is run.
    child<QComboBox>(window.get(), "ComboBox15")->setCurrentIndex(item);
    QCOMPARE(child<QLineEdit>(window.get(), "Edit78")->text(), angle);
    QCOMPARE(shownImage(window.get(), "DrawSurface4"), before);

    window->SpeedButton2Click();
    const QImage after = shownImage(window.get(), "DrawSurface4");
    QVERIFY(after != before);
    // For relay A of the 90-degree scheme an angle of -45 puts the line at -90 + 90 + 45 = 45
    // degrees. The other arguments repeat the window's initial inputs.
    QCOMPARE(after, expectedPicture([&](Canvas *c) {
        drawMtzPhasing(c, {{"1", "-30", "1", "-150", "1", "90"}, false, angle, 0, 0});
    }, 342));
}

void TestPhasingAnalysesWindow::bothDistancePanelItemsDrawTheSamePicture()
{
    // A second window starts from an empty picture, so its picture is what item 4 itself drew.
    TFFasa other;
    // Both windows get the same changed angle for Ib, so equal pictures also show that both items
    // read this field rather than a fixed set of values.
    for (TFFasa *w : {window.get(), &other})
        child<QLineEdit>(w, "Edit118")->setText("-100");
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(3);
    child<RadioGroup>(&other, "RadioGroup15")->clickItem(4);

    const QImage shdePicture = shownImage(window.get(), "DrawSurface6");
    QVERIFY(!allWhite(shdePicture));
    QCOMPARE(shownImage(&other, "DrawSurface6"), shdePicture);
    // Item 4 has to open the shared page as well as draw on it.
    QCOMPARE(child<QTabWidget>(&other, "PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet14"));
}

void TestPhasingAnalysesWindow::overcurrentPictureClipsAtItsNarrowEdge()
{
    // 30-degree scheme, relay B: one half of the line points right, 154 pixels from x = 200.
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(1);
    // A click on the scheme or the relay redraws the picture at once, so no separate run of the
    // analysis is needed before the image is taken.
    child<RadioGroup>(window.get(), "RadioGroup11")->clickItem(1);
    child<RadioGroup>(window.get(), "RadioGroup12")->clickItem(1);
    const QImage picture = shownImage(window.get(), "DrawSurface4");
    QCOMPARE(picture.size(), QSize(342, 408));
    // The line reaches from x = 200 to 354, but the surface ends at column 341. A red pixel in
    // that last column shows that the line runs up to the edge and is cut there.
    QCOMPARE(picture.pixelColor(341, 200), QColor(255, 0, 0));
    // The shared state still holds the values of the window's last drawing. Another drawing made
    // before this check would overwrite them.
    QCOMPARE(phasingState().LineAngle, float(-90 + 360));
}

// Under means behind here, not below: the caption lies within the frame's rectangle and is stacked
// beneath it.
void TestPhasingAnalysesWindow::methodCaptionStandsUnderThePictureFrame()
{
    auto *caption = child<QLabel>(window.get(), "MethodCaption");
    QCOMPARE(caption->text(), QStringLiteral("Метод однофазного КЗ на фазе А"));
    QCOMPARE(caption->geometry().topLeft(), QPoint(432, 433));
    QCOMPARE(caption->width(), 636 - 432);
    // Siblings stack in creation order: the frame, created later, lies over the caption.
    QWidget *frame = child<DrawSurface>(window.get(), "DrawSurface7")->parentWidget();
    // Geometry and stacking order can be compared only between children of the same parent, so
    // this is settled first.
    QCOMPARE(frame->parentWidget(), caption->parentWidget());
    // Qt keeps child widgets in stacking order, the topmost last. A higher index therefore means
    // that the frame covers the caption.
    const QObjectList siblings = caption->parentWidget()->children();
    QVERIFY(siblings.indexOf(frame) > siblings.indexOf(caption));
    QVERIFY(frame->geometry().contains(caption->geometry()));
}

// The name rule is that .png is added unless the name already ends in it, in either case. So
// mtz.PNG stays as it is, while she.v2 becomes she.v2.png, its own suffix kept. The inner page
// matters for selector item 0, whose two pages have different surfaces.
void TestPhasingAnalysesWindow::savesShownPictureAsPng_data()
{
    QTest::addColumn<int>("selectorItem");
    QTest::addColumn<int>("innerPage");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<QString>("savedName");
    QTest::addColumn<bool>("withVerdict");
    QTest::newRow("scheme page") << 0 << 0 << "DrawSurface1" << "scheme" << "scheme.png" << false;
    QTest::newRow("zero-sequence page") << 0 << 1 << "DrawSurface3" << "tznp.png" << "tznp.png" << true;
    QTest::newRow("overcurrent, narrow picture") << 1 << 0 << "DrawSurface4" << "mtz.PNG" << "mtz.PNG" << true;
    QTest::newRow("EPZ-1636") << 2 << 0 << "DrawSurface5" << "epz" << "epz.png" << true;
    QTest::newRow("SHE-2607") << 4 << 0 << "DrawSurface6" << "she.v2" << "she.v2.png" << true;
    QTest::newRow("negative sequence") << 5 << 0 << "DrawSurface7" << "rmop" << "rmop.png" << true;
}

void TestPhasingAnalysesWindow::savesShownPictureAsPng()
{
    QFETCH(int, selectorItem);
    QFETCH(int, innerPage);
    QFETCH(QString, surface);
    QFETCH(QString, chosenName);
    QFETCH(QString, savedName);
    QFETCH(bool, withVerdict);
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(selectorItem);
    child<QTabWidget>(window.get(), "PageControl4")->setCurrentIndex(innerPage);
    const QImage shown = child<DrawSurface>(window.get(), surface)->image();
    // An empty picture would let the comparisons below pass without proving anything.
    QVERIFY(!allWhite(shown));

    QTemporaryDir dir;
    QVERIFY(window->savePicture(dir.filePath(chosenName)));
    // Naming the format makes the load fail if the file holds something other than PNG data.
    QImage saved(dir.filePath(savedName), "PNG");
    QVERIFY(!saved.isNull());
    // The drawing pixel for pixel at the top left; the verdict, where the page has one, below it.
    QCOMPARE(saved.convertToFormat(shown.format()).copy(QRect(QPoint(0, 0), shown.size())), shown);
    // The saved image is taller than the drawing exactly when the page has a verdict. The scheme
    // page has none, so its file keeps the height of the surface.
    QCOMPARE(saved.height() > shown.height(), withVerdict);
    QCOMPARE(window->shownVerdict().isEmpty(), !withVerdict);
    if (withVerdict) {
        const QImage below = saved.convertToFormat(shown.format()).copy(0, shown.height(), saved.width(),
                                                                          saved.height() - shown.height());
        // Extra height alone would also come from a blank strip, so the part below the drawing
        // must contain something that is not white.
        QVERIFY(!allWhite(below));
    }
    // Exporting must not paint the verdict onto the surface or otherwise alter the picture on
    // screen.
    QCOMPARE(child<DrawSurface>(window.get(), surface)->image(), shown);
}

// The target folder does not exist. savePicture has to report the failure through its result and
// must not create the folder to make the save succeed.
void TestPhasingAnalysesWindow::unwritableFileIsRefused()
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath("missing/picture.png");
    QVERIFY(!window->savePicture(missingFolder));
    QVERIFY(!QFile::exists(missingFolder));
}

void TestPhasingAnalysesWindow::copiesShownPictureToClipboard()
{
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(2);
    // Only the texts of the window's actions are collected. The copy itself is started below by
    // calling its handler directly.
    const QStringList menu = [this] {
        QStringList texts;
        for (QAction *action : window->actions())
            texts << action->text();
        return texts;
    }();
    QVERIFY2(menu.contains(QStringLiteral("Калькулятор")), qPrintable(menu.join('|')));
    QVERIFY2(menu.contains(QStringLiteral("Копировать рисунок")), qPrintable(menu.join('|')));
    QVERIFY2(menu.contains(QStringLiteral("Сохранить рисунок в файл PNG...")), qPrintable(menu.join('|')));

    window->copyPictureClick();
    const QImage shown = shownImage(window.get(), "DrawSurface5");
    // The clipboard may return another pixel format than the surface uses, and QImages that differ
    // in format can compare unequal, hence the conversion before both checks.
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(shown.format());
    QCOMPARE(copied, window->exportedPicture());
    QCOMPARE(copied.copy(QRect(QPoint(0, 0), shown.size())), shown);
}

// Each row links a selector item to its surface, its verdict label and the polarity box of the
// same page. Items 3 and 4 share all three controls.
void TestPhasingAnalysesWindow::verdictStandsUnderEachPicture_data()
{
    QTest::addColumn<int>("selectorItem");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("polarityBox");
    QTest::newRow("ТЗНП") << 0 << "DrawSurface3" << "Verdict3" << "CheckBox2";
    QTest::newRow("МТЗ") << 1 << "DrawSurface4" << "Verdict4" << "CheckBox4";
    QTest::newRow("ДЗ ЭПЗ-1636") << 2 << "DrawSurface5" << "Verdict5" << "CheckBox6";
    QTest::newRow("ДЗ ШДЭ-2801") << 3 << "DrawSurface6" << "Verdict6" << "CheckBox7";
    QTest::newRow("ДЗ ШЭ-2607") << 4 << "DrawSurface6" << "Verdict6" << "CheckBox7";
    QTest::newRow("РМОП") << 5 << "DrawSurface7" << "Verdict7" << "CheckBox8";
}

void TestPhasingAnalysesWindow::verdictStandsUnderEachPicture()
{
    QFETCH(int, selectorItem);
    QFETCH(QString, surface);
    QFETCH(QString, verdict);
    QFETCH(QString, polarityBox);
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(selectorItem);
    // The verdict of item 0 belongs to the second inner page. Without this switch its label would
    // not be visible and its picture would not be the shown one.
    if (selectorItem == 0)
        child<QTabWidget>(window.get(), "PageControl4")->setCurrentIndex(1);

    auto *text = child<QLabel>(window.get(), verdict);
    QWidget *frame = child<DrawSurface>(window.get(), surface)->parentWidget();
    QCOMPARE(text->parentWidget(), frame->parentWidget());
    QCOMPARE(text->x(), frame->x());
    // QRect::bottom() is the last row inside the frame, so a label starting on the very next row
    // already passes.
    QVERIFY(text->y() > frame->geometry().bottom());
    QVERIFY(text->isVisible());
    QVERIFY2(text->geometry().bottom() < text->parentWidget()->height(), "the verdict is cut off by the page");
    // A label cuts off text that does not fit without reporting it. Comparing the size hint with
    // the real size shows that all lines have room.
    QVERIFY(text->sizeHint().height() <= text->height());
    QVERIFY(text->sizeHint().width() <= text->width());

    const QStringList before = text->text().split(u'\n');
    QCOMPARE(window->shownVerdict(), before);
    QVERIFY(before.first().startsWith(QStringLiteral("Направление максимальной чувствительности: ")));
    // Counts the lines that end with the given zone text. The first line gives the direction and
    // the others one current each, so inside and outside together must make the number of lines
    // minus one.
    const auto count = [](const QStringList &lines, const QString &zone) {
        return std::count_if(lines.begin(), lines.end(), [&](const QString &line) { return line.endsWith(zone); });
    };
    const QString inside = QStringLiteral("— в зоне действия"), outside = QStringLiteral("— вне зоны действия");
    QCOMPARE(count(before, inside) + count(before, outside), before.size() - 1);

    // Reversing the current transformers' polarity turns every judged current over.
    child<QCheckBox>(window.get(), polarityBox)->setChecked(true);
    const QStringList after = text->text().split(u'\n');
    // The direction depends on the voltages and the angle, not on the currents, so it stays. Each
    // current turns by 180 degrees and changes sides, which swaps the two counts.
    QCOMPARE(after.first(), before.first());
    QCOMPARE(count(after, inside), count(before, outside));
    QCOMPARE(count(after, outside), count(before, inside));
}

void TestPhasingAnalysesWindow::verdictWaitsForTheAnalysis()
{
    child<RadioGroup>(window.get(), "RadioGroup15")->clickItem(5);
    auto *text = child<QLabel>(window.get(), "Verdict7");
    const QString before = text->text();
    // The deviation is the current's angle minus the direction of maximum sensitivity, here 110
    // degrees: 90 - 110 = -20. After Edit130 is set to 0 it becomes 0 - 110 = -110, which is
    // outside the zone.
    QVERIFY(before.contains(QStringLiteral("Iс: отклонение -20° — в зоне действия")));
    child<QLineEdit>(window.get(), "Edit130")->setText(QStringLiteral("0"));
    // A typed value alone must not touch the verdict, or the text would no longer match the
    // picture above it. The two change together when the analysis is run.
    QCOMPARE(text->text(), before);
    window->SpeedButton2Click();
    QVERIFY2(text->text().contains(QStringLiteral("Iс: отклонение -110° — вне зоны действия")), qPrintable(text->text()));
}

// Starts a full widget application, which the windows and the clipboard of these tests need.
QTEST_MAIN(TestPhasingAnalysesWindow)
#include "test_phasing_analyses_window.moc"
