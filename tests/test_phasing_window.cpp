/*
 * Works the phasing window as a user would, with key presses and mouse clicks on its controls
 * found by object name, and then reads back texts, ticks, pages, help topics and pixels of the
 * drawn pictures. Every test gets a new window from init() and cleanup() deletes it, whereas
 * phasingState() is global and is shared by the windows. The final tests cover the window's own
 * life: closing deletes it, and the main window can have several open at once.
 */
#include "app/UTarvo_IB.h"
#include "phasing/DrawSurface.h"
#include "phasing/DrawingState.h"
#include "phasing/NumberKeyFilter.h"
#include "phasing/PhasingFields.h"
#include "phasing/UFasa.h"
#include "widgets/HelpViewer.h"
#include "support/MessageBoxAnswerer.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

class TestPhasingWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWithDefaults_data();
    void startsWithDefaults();
    void keyFilterPassesNumberKeys_data();
    void keyFilterPassesNumberKeys();
    void fieldsWithoutKeyFilter_data();
    void fieldsWithoutKeyFilter();
    void selectorShowsPage_data();
    void selectorShowsPage();
    void schemeButtonRedrawsAndHandsOver_data();
    void schemeButtonRedrawsAndHandsOver();
    void turningToPhasingPageDrawsIt();
    void polarityBoxRedrawsAtOnce();
    void phaseColoursAtTheTips_data();
    void phaseColoursAtTheTips();
    void overcurrentSchemeTicksPolarity_data();
    void overcurrentSchemeTicksPolarity();
    void relayTypeFillsAngle_data();
    void relayTypeFillsAngle();
    void everyNamedInputIsOnItsPage_data();
    void everyNamedInputIsOnItsPage();
    void missingInputReadsAsEmpty();
    void closingDeletesWindow();
    void everyControlStaysOnTheWindow();
    void mainMenuOpensAnotherWorkbenchEachTime();

private:
    // Stops the whole run when a name is missing, so callers can use the result without a null
    // check. A control that exists under the name but has another type counts as missing too.
    template<typename T> T *child(const char *name)
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Types each character as its own key press, as a keyboard with any layout does.
    static void type(QWidget *edit, const QString &text)
    {
        // The key code is derived from the upper-case character and the text carries the character
        // itself, so letters without a Qt::Key constant, such as Ж, can be sent as well.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    void showZeroSequencePage() { child<QTabWidget>("PageControl4")->setCurrentIndex(1); }

    // Owned by the test between init() and cleanup(). It must be null whenever the window has
    // already deleted itself.
    TFFasa *window = nullptr;
};

// Waits until the window is really on screen, since visibility checks and simulated clicks depend
// on it.
void TestPhasingWindow::init()
{
    window = new TFFasa;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// Also runs after a failed test. Deleting null does nothing, which closingDeletesWindow relies on.
void TestPhasingWindow::cleanup()
{
    delete window;
    window = nullptr;
}

// A sample of fields with the text they hold in a window nobody has touched.
void TestPhasingWindow::startsWithDefaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QList<QPair<const char *, const char *>> defaults{
        {"Edit73", "250"}, {"Edit66", "1"}, {"Edit68", "-30"}, {"Edit69", "1"}, {"Edit70", "-150"},
        {"Edit71", "1"}, {"Edit72", "90"}, {"Edit76", "1"}, {"Edit77", "Uао"}, {"Edit78", "-30"},
        {"Edit81", "1"}, {"Edit82", "-30"}, {"Edit85", "1"}, {"Edit86", "90"},
        {"Edit90", "58"}, {"Edit93", "-120"}, {"Edit95", "120"}, {"Edit97", "-30"}, {"Edit101", "90"},
        {"Edit109", "75"}, {"Edit103", "58"}, {"Edit108", "120"}, {"Edit116", "-30"}, {"Edit120", "90"},
        {"Edit112", "-110"}, {"Edit113", "58"}, {"Edit122", "-120"}, {"Edit124", "120"}, {"Edit126", "-30"},
        {"Edit130", "90"}};
    // Object names are plain Latin, but Edit77's text has Cyrillic letters and so has to be read
    // as UTF-8.
    for (const auto &[name, text] : defaults)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text);
}

void TestPhasingWindow::startsWithDefaults()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(window->findChild<QLineEdit *>(name)->text(), text);
    QCOMPARE(window->windowTitle(), QStringLiteral("Фазировка устройств релейной защиты"));
    // This and the checks below do not depend on the row. They confirm that a new window selects
    // scheme 1 with its button, SpeedButton8, and leaves the relay type empty.
    QCOMPARE(phasingState().SchemeNumber, 1);
    QCOMPARE(child<QComboBox>("ComboBox15")->currentText(), QString());
    QCOMPARE(child<QComboBox>("ComboBox16")->currentText(), QStringLiteral("65"));
    QCOMPARE(child<RadioGroup>("RadioGroup15")->itemIndex(), 0);
    QVERIFY(child<QToolButton>("SpeedButton8")->isChecked());
}

// A refused key leaves no character and gives one signal. In "1,5x" the comma and the x are
// refused, so "15" stays and two refusals are counted.
void TestPhasingWindow::keyFilterPassesNumberKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("beeps");
    QTest::newRow("1-2") << "1-2" << "1-2" << 0;
    QTest::newRow("dot") << "." << "." << 0;
    QTest::newRow("comma") << "," << "" << 1;
    QTest::newRow("letters") << "aЖ" << "" << 2;
    QTest::newRow("mixed") << "1,5x" << "15" << 2;
}

void TestPhasingWindow::keyFilterPassesNumberKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, beeps);
    // One filter object serves the five fields tried here, so a single spy sees the refusals from
    // all of them.
    QSignalSpy refused(window->findChild<NumberKeyFilter *>(), &NumberKeyFilter::refused);
    for (const char *name : {"Edit66", "Edit73", "Edit78", "Edit90", "Edit130"}) {
        auto *edit = child<QLineEdit>(name);
        edit->clear();
        type(edit, typed);
        QCOMPARE(edit->text(), kept);
    }
    // The text is typed into five fields, so the total is five times the row's count: 10 for
    // "1,5x".
    QCOMPARE(refused.count(), 5 * beeps);
    auto *edit = child<QLineEdit>("Edit66");
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Backspace has to pass the filter even though it is not a number key: "15" becomes "1". On an
    // empty field it changes nothing.
    QCOMPARE(edit->text(), kept.chopped(kept.isEmpty() ? 0 : 1));
}

// These two angle fields take any character, unlike the fields in the test above. Attaching the
// filter to them would make this test fail.
void TestPhasingWindow::fieldsWithoutKeyFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Edit109") << "Edit109";
    QTest::newRow("Edit112") << "Edit112";
}

void TestPhasingWindow::fieldsWithoutKeyFilter()
{
    QFETCH(QString, name);
    auto *edit = window->findChild<QLineEdit *>(name);
    edit->clear();
    type(edit, QStringLiteral("7,5aЖ"));
    QCOMPARE(edit->text(), QStringLiteral("7,5aЖ"));
}

// Items 3 and 4 lead to the same page with the same title and help topic. Item 0 has empty title
// and surface, which skips those two checks. The double spaces in two of the titles are part of
// the compared text.
void TestPhasingWindow::selectorShowsPage_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<int>("help");
    QTest::newRow("ТН и ТЗНП") << 0 << "TabSheet8" << "" << "" << 210;
    QTest::newRow("МТЗ") << 1 << "TabSheet12" << "Фазировка реле мощности  МТЗ" << "DrawSurface4" << 230;
    QTest::newRow("ДЗ ЭПЗ-1636") << 2 << "TabSheet13" << "Фазировка реле сопротивления ЭПЗ-1636" << "DrawSurface5" << 240;
    QTest::newRow("ДЗ ШДЭ-2801") << 3 << "TabSheet14" << "Фазировка реле сопротивления ШДЭ-2801" << "DrawSurface6" << 250;
    QTest::newRow("ДЗ ШЭ-2607") << 4 << "TabSheet14" << "Фазировка реле сопротивления ШДЭ-2801" << "DrawSurface6" << 250;
    QTest::newRow("РМОП") << 5 << "TabSheet15" << "Фазировка реле мощности  обр. последов." << "DrawSurface7" << 260;
}

void TestPhasingWindow::selectorShowsPage()
{
    QFETCH(int, item);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, surface);
    QFETCH(int, help);
    auto *selector = child<RadioGroup>("RadioGroup15");
    // Moves to a different item first, so the click below is a real change even for item 0, which
    // is selected at the start.
    selector->clickItem(item == 0 ? 1 : 0);
    QRadioButton *button = selector->item(item);
    // Clicks near the left edge, where the round indicator is. The centre of a wide button with a
    // short caption may lie outside its clickable area.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    auto *pages = child<QTabWidget>("PageControl1");
    QCOMPARE(pages->currentWidget()->objectName(), page);
    QVERIFY(!pages->tabBar()->isVisible());
    QCOMPARE(window->helpContext(), help);
    QTest::mouseClick(child<QToolButton>("SpeedButton1"), Qt::LeftButton);
    QVERIFY(helpWindow());
    QCOMPARE(helpWindow()->topic(), help);
    // Closes the help window so that it does not stay open into the next row.
    helpWindow()->close();
    if (!title.isEmpty())
        QCOMPARE(child<QLabel>(qPrintable(page + "Title"))->text(), title);
    // The surface sits two levels below the page, inside one container, so the grandparent is
    // compared.
    if (!surface.isEmpty())
        QCOMPARE(child<DrawSurface>(qPrintable(surface))->parentWidget()->parentWidget(), pages->currentWidget());
}

// The names the analyses and the protocol read are the names the pages were built with: each
// names one input of the right kind on its own page.
void TestPhasingWindow::everyNamedInputIsOnItsPage_data()
{
    // An index stands in for the page's field names, since a pointer to them would need a metatype
    // of its own.
    QTest::addColumn<int>("pageIndex");  // in the list below
    QTest::addColumn<QString>("page");
    QTest::newRow("ТЗНП") << 0 << "TabSheet11";
    QTest::newRow("МТЗ") << 1 << "TabSheet12";
    QTest::newRow("ЭПЗ-1636") << 2 << "TabSheet13";
    QTest::newRow("ШДЭ-2801") << 3 << "TabSheet14";
    QTest::newRow("РМОП") << 4 << "TabSheet15";
}

void TestPhasingWindow::everyNamedInputIsOnItsPage()
{
    QFETCH(int, pageIndex);
    QFETCH(QString, page);
    const AnalysisPageFields *const pages[] = {&PhasingFields::ZeroSequence, &PhasingFields::Overcurrent,
                                               &PhasingFields::Epz, &PhasingFields::She, &PhasingFields::Rmop};
    const AnalysisPageFields &fields = *pages[pageIndex];
    QWidget *pageWidget = child<QWidget>(qPrintable(page));
    // Returns the control only if its name occurs once in the whole window and lies on the
    // expected page. Otherwise it gives null, the cast below stays null and the check fails with
    // the name as its message.
    const auto onPage = [&](const char *name) {
        const QList<QWidget *> found = window->findChildren<QWidget *>(QLatin1String(name));
        return found.size() == 1 && pageWidget->isAncestorOf(found.first()) ? found.first() : nullptr;
    };
    for (const PhaseFieldNames *phases : {&fields.voltages, &fields.currents}) {
        for (const char *name : *phases) {
            // A null entry is skipped, so a page can leave out inputs it does not have.
            if (name)
                QVERIFY2(qobject_cast<QLineEdit *>(onPage(name)), name);
        }
    }
    QVERIFY2(qobject_cast<QCheckBox *>(onPage(fields.polarityReversed)), fields.polarityReversed);
    QWidget *angle = onPage(fields.sensitivityAngle);
    // The angle may be a plain field or a combo box. fieldText has to read both kinds, which the
    // next check relies on.
    QVERIFY2(qobject_cast<QLineEdit *>(angle) || qobject_cast<QComboBox *>(angle), fields.sensitivityAngle);
    QVERIFY(!fieldText(window, fields.sensitivityAngle).isEmpty());
}

// Reading an unknown name must report the problem and fall back to empty text, unticked or -1
// instead of crashing. Each expected message is announced before the call that causes it, and the
// test fails if it does not appear.
void TestPhasingWindow::missingInputReadsAsEmpty()
{
    QTest::ignoreMessage(QtCriticalMsg, "The phasing form has no input Edit999");
    QCOMPARE(fieldText(window, "Edit999"), QString());
    QTest::ignoreMessage(QtCriticalMsg, "The phasing form has no input CheckBox99");
    QVERIFY(!ticked(window, "CheckBox99"));
    QTest::ignoreMessage(QtCriticalMsg, "The phasing form has no input RadioGroup99");
    QCOMPARE(chosenItem(window, "RadioGroup99"), -1);
}

// Schemes with positive and negative special phases, including the first and the last.
void TestPhasingWindow::schemeButtonRedrawsAndHandsOver_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("specialPhase");
    QTest::newRow("1") << 1 << "Uао";
    QTest::newRow("4") << 4 << "-Uао";
    QTest::newRow("6") << 6 << "Uво";
    QTest::newRow("11") << 11 << "-Uсо";
    QTest::newRow("12") << 12 << "-Uсо";
}

void TestPhasingWindow::schemeButtonRedrawsAndHandsOver()
{
    QFETCH(int, scheme);
    QFETCH(QString, specialPhase);
    // The twelve scheme buttons are numbered from SpeedButton8, so scheme 12 is SpeedButton19.
    auto *button = child<QToolButton>(qPrintable(QStringLiteral("SpeedButton%1").arg(scheme + 7)));
    auto *surface = child<DrawSurface>("DrawSurface1");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QCOMPARE(phasingState().SchemeNumber, scheme);
    // The scheme number and its special phase are handed to fields that the zero-sequence analysis
    // shows, so a click on this picture prepares the other page.
    QCOMPARE(child<QLineEdit>("Edit76")->text(), QString::number(scheme));
    QCOMPARE(child<QLineEdit>("Edit77")->text(), specialPhase);
    QVERIFY(!child<QLabel>("Image2")->pixmap().isNull());
    // Keeps the picture from the first press. The second press must neither release the button nor
    // draw on top of the old picture in a way that changes it.
    const QImage first = surface->image();
    QTest::mouseClick(button, Qt::LeftButton);  // pressing it again draws the same picture
    QVERIFY(button->isChecked());
    QCOMPARE(surface->image(), first);
}

void TestPhasingWindow::turningToPhasingPageDrawsIt()
{
    auto *surface = child<DrawSurface>("DrawSurface3");
    const QImage empty = surface->image();
    // Puts a foreign scheme into the shared state. Turning the page has to write this window's own
    // scheme 1 back before the picture is drawn, or it would show the other window's scheme.
    phasingState().SchemeNumber = 7;  // as another workbench window may have left it
    showZeroSequencePage();
    QCOMPARE(phasingState().SchemeNumber, 1);
    QVERIFY(surface->image() != empty);
    // The inner tab has a help topic of its own, different from 210 for the page that contains it.
    QCOMPARE(window->helpContext(), 220);
}

void TestPhasingWindow::polarityBoxRedrawsAtOnce()
{
    showZeroSequencePage();
    auto *surface = child<DrawSurface>("DrawSurface3");
    // Phase C's current points left (90 degrees): 180 pixels from the origin at (200, 200).
    const QColor red(255, 0, 0);
    // The point (40, 200) lies on the arrow's shaft, 20 pixels short of the tip. After reversal
    // the arrow points right and (360, 200) is the matching point.
    QCOMPARE(surface->image().pixelColor(40, 200), red);
    QTest::mouseClick(child<QCheckBox>("CheckBox2"), Qt::LeftButton);
    QVERIFY(surface->image().pixelColor(40, 200) != red);
    QCOMPARE(surface->image().pixelColor(360, 200), red);
}

// The points are the tips known from the recorded drawing, moved a pixel towards the origin: Ia's
// tip (290, 44) is looked for at (289, 45). Here the colours are checked in the painted image.
void TestPhasingWindow::phaseColoursAtTheTips_data()
{
    QTest::addColumn<QPoint>("tip");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Uао") << QPoint(200, 101) << QColor(128, 128, 0);
    QTest::newRow("Uсо") << QPoint(114, 249) << QColor(255, 0, 0);
    QTest::newRow("Uво") << QPoint(286, 249) << QColor(0, 255, 0);
    QTest::newRow("Ia") << QPoint(289, 45) << QColor(128, 128, 0);
    QTest::newRow("Iв") << QPoint(289, 355) << QColor(0, 255, 0);
    QTest::newRow("Ic") << QPoint(21, 200) << QColor(255, 0, 0);
}

void TestPhasingWindow::phaseColoursAtTheTips()
{
    QFETCH(QPoint, tip);
    QFETCH(QColor, colour);
    showZeroSequencePage();
    const QImage picture = child<DrawSurface>("DrawSurface3")->image();
    QCOMPARE(picture.size(), QSize(408, 408));
    bool found = false;
    // Looks at the nine pixels around the point and stops at the first with exactly the phase's
    // colour, which allows for a painter placing the tip a pixel away.
    for (int dx = -1; dx <= 1 && !found; ++dx)
        for (int dy = -1; dy <= 1 && !found; ++dy)
            found = picture.pixelColor(tip + QPoint(dx, dy)) == colour;
    QVERIFY2(found, qPrintable(picture.pixelColor(tip).name()));
}

// Choosing the scheme with phase voltage ticks the polarity box, and choosing any of the other
// three clears it.
void TestPhasingWindow::overcurrentSchemeTicksPolarity_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("90-degree") << 0 << false;
    QTest::newRow("30-degree") << 1 << false;
    QTest::newRow("60-degree with phase voltage") << 2 << true;
    QTest::newRow("60-degree with current difference") << 3 << false;
}

void TestPhasingWindow::overcurrentSchemeTicksPolarity()
{
    QFETCH(int, item);
    QFETCH(bool, ticked);
    auto *polarity = child<QCheckBox>("CheckBox4");
    // Starts from the opposite state, so the expected result can only come from the click.
    polarity->setChecked(!ticked);
    QRadioButton *button = child<RadioGroup>("RadioGroup11")->item(item);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    QCOMPARE(polarity->isChecked(), ticked);
}

void TestPhasingWindow::relayTypeFillsAngle_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("angle");
    QTest::newRow("РБМ-171") << "РБМ-171" << "-30";
    QTest::newRow("РБМ-271") << "РБМ-271" << "-45";
    QTest::newRow("РМ-11 -30") << "РМ-11 -30" << "-30";
    QTest::newRow("РМ-11 -45") << "РМ-11 -45" << "-45";
    QTest::newRow("typed text of no item") << "РБМ" << "7";
}

void TestPhasingWindow::relayTypeFillsAngle()
{
    QFETCH(QString, type);
    QFETCH(QString, angle);
    // No relay type in the rows gives 7, so the value shows whether the field was filled or left
    // alone.
    child<QLineEdit>("Edit78")->setText(QStringLiteral("7"));
    auto *types = child<QComboBox>("ComboBox15");
    const int index = types->findText(type);
    // findText looks for the exact text, so the bare "РБМ" is not found. It is then typed in, and
    // since it names no type, the angle must stay as it was.
    if (index >= 0)
        types->setCurrentIndex(index);
    else
        types->setEditText(type);
    QCOMPARE(child<QLineEdit>("Edit78")->text(), angle);
}

void TestPhasingWindow::closingDeletesWindow()
{
    // A QPointer turns null when its object is destroyed, which makes the deletion observable
    // without touching freed memory.
    QPointer<TFFasa> watched = window;
    QTest::mouseClick(child<QToolButton>("SpeedButton5"), Qt::LeftButton);
    // Keeps processing events while it waits, as the deletion need not be finished when the click
    // returns.
    QTRY_VERIFY(watched.isNull());
    // The window is gone, and cleanup() would otherwise delete it a second time. If the wait
    // fails, this line is not reached and cleanup() still deletes the window.
    window = nullptr;
}

void TestPhasingWindow::mainMenuOpensAnotherWorkbenchEachTime()
{
    // Declared before the main window, so the directory is removed only after the window using its
    // path has been destroyed.
    QTemporaryDir noDatabase;
    MessageBoxAnswerer answerer;
    TFTarvoIB mainWindow(noDatabase.path());
    mainWindow.show();
    auto *command = mainWindow.findChild<QAction *>(QStringLiteral("actionPhasing"));
    QVERIFY(command);
    command->trigger();
    command->trigger();
    // The workbenches are children of the main window, yet each must be a separate top-level
    // window that does not block the others.
    const QList<TFFasa *> workbenches = mainWindow.findChildren<TFFasa *>();
    QCOMPARE(workbenches.size(), 2);
    for (TFFasa *workbench : workbenches) {
        QVERIFY(workbench->isVisible());
        QVERIFY(workbench->isWindow());
        QCOMPARE(workbench->windowModality(), Qt::NonModal);
    }
    QVERIFY(!QApplication::activeModalWidget());
    QPointer<TFFasa> first = workbenches.first();
    first->close();
    // Closing one workbench deletes it and leaves the other open.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(mainWindow.findChildren<TFFasa *>().size(), 1);
}

void TestPhasingWindow::everyControlStaysOnTheWindow()
{
    // Made smaller than it can be: it keeps its minimum, at which the strip and a page are whole.
    window->resize(700, 500);
    QCOMPARE(window->size(), window->minimumSize());
    auto *pages = child<QTabWidget>("PageControl1");
    const QList<QWidget *> controls = {child<RadioGroup>("RadioGroup15"), child<QToolButton>("SpeedButton2"),
                                       child<QToolButton>("SpeedButton5"), child<QPushButton>("ProtocolButton"), pages};
    // geometry() is relative to the parent, so comparing it with the window's rectangle is
    // meaningful for controls placed directly on the window.
    for (QWidget *control : controls)
        QVERIFY2(window->rect().contains(control->geometry()), qPrintable(control->objectName()));
    // A wide window keeps the page in the middle of the room beside the strip.
    window->resize(1400, 700);
    // The room for the page starts at x = 131. QRect::right() is the last pixel inside, hence the
    // extra 1. The two gaps may differ by one pixel when the free width is odd.
    const int left = pages->x() - 131, right = window->width() - pages->geometry().right() - 1;
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    // The protocol is a button as well as the context menu's command.
    QVERIFY(child<QPushButton>("ProtocolButton")->text().contains(QStringLiteral("фазировки…")));
}

QTEST_MAIN(TestPhasingWindow)
#include "test_phasing_window.moc"
