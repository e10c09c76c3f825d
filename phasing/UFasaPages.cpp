// The workbench's pages: the scheme page and the analysis pages with their inputs and pictures.
#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/NumberKeyFilter.h"
#include "phasing/PhasingFields.h"
#include "phasing/SchemeButtonPictures.h"
#include "phasing/SchemePicture.h"
#include "phasing/WorkbenchLook.h"
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

namespace {

const QString PolarityCaption = QStringLiteral("Изменение полярности трансформаторов тока");

QFont titleFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    font.setPixelSize(37);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

// There are no layouts on these pages, so the label has to be sized to its text by hand after it
// is placed.
QLabel *label(QWidget *parent, const QString &text, int x, int y)
{
    auto *caption = new QLabel(text, parent);
    caption->move(x, y);
    caption->adjustSize();
    return caption;
}

// Group boxes share the left edge 4 and the width 309, so they end at 313, clear of the pictures
// that start at 319 or 320. Callers stack them by y and height.
QGroupBox *group(QWidget *parent, const QString &caption, int y, int height)
{
    auto *box = new QGroupBox(caption, parent);
    box->setGeometry(4, y, 309, height);
    return box;
}

} // namespace

// The object name is the key by which the analyses find the field again, and the position is
// relative to the parent box. The key filter is a single object shared by these fields.
QLineEdit *TFFasa::numberEdit(QWidget *parent, const char *name, const QString &text, int x, int y, int width)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(x, y, width, 21);
    edit->installEventFilter(keyFilter);
    return edit;
}

// The panel is 412 square with a 2-pixel frame, which leaves 408 for the surface at offset 2. A
// narrower surface shows the white panel beside it, which is why the panel fills its own
// background.
DrawSurface *TFFasa::picturePanel(QWidget *page, const char *name, int x, int y, int surfaceWidth, int surfaceLeft)
{
    auto *panel = new QFrame(page);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setGeometry(x, y, 412, 412);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    panel->setAutoFillBackground(true);
    auto *surface = new DrawSurface(surfaceWidth, 408, panel);
    surface->setObjectName(QLatin1String(name));
    surface->move(surfaceLeft, 2);
    return surface;
}

// Places the label on the page, not in the panel, so the panel must already have its final
// position. A panel at y = 90 has its bottom at 501, so the text starts at 505 and has room for
// four lines of 15 pixels.
void TFFasa::addVerdictText(DrawSurface *picture)
{
    const QWidget *panel = picture->parentWidget();
    auto *text = new QLabel(panel->parentWidget());
    // Keeps the number of the surface's name: "DrawSurface3" gives "Verdict3".
    text->setObjectName(QStringLiteral("Verdict") + picture->objectName().mid(QStringLiteral("DrawSurface").size()));
    QFont plain = font();
    plain.setBold(false);
    text->setFont(plain);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setGeometry(panel->x(), panel->geometry().bottom() + 4, panel->width(), 4 * 15 + 2);
    // showVerdict finds the label through this map, with the surface as the key.
    verdictTexts.insert(picture, text);
}

// The page is created without a parent; adding it to the tab widget gives it an owner.
QWidget *TFFasa::analysisPage(const char *name, const QString &title)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto *heading = new QLabel(title, page);
    heading->setObjectName(QLatin1String(name) + QStringLiteral("Title"));
    heading->setFont(titleFont());
    QPalette colours = heading->palette();
    colours.setColor(QPalette::WindowText, WorkbenchMaroon);
    heading->setPalette(colours);
    heading->setGeometry(4, 8, 740, 46);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return page;
}

QCheckBox *TFFasa::polarityBox(QWidget *parent, const char *name, int x, int y)
{
    auto *box = new QCheckBox(PolarityCaption, parent);
    box->setObjectName(QLatin1String(name));
    box->move(x, y);
    box->adjustSize();
    // The toggled signal also fires when the code changes the box, which RadioGroup11Click relies
    // on.
    connect(box, &QCheckBox::toggled, this, &TFFasa::CheckBox2Click);
    return box;
}

// Rows are 28 pixels apart, at 24, 52 and 80, which puts the polarity box at 108. The box is
// returned because the overcurrent page has to tick it from code.
QCheckBox *TFFasa::currentGroup(QWidget *page, int y, const PhaseFieldNames &names, const char *checkBoxName)
{
    QGroupBox *box = group(page, QStringLiteral("Измеренные токи ТТ:"), y, 136);
    const QString rows[3] = {QStringLiteral("Ток и угол фазы А:"), QStringLiteral("Ток и угол фазы В:"),
                             QStringLiteral("Ток и угол фазы С:")};
    const char *magnitudes[3] = {"1", "1", "1"};
    // With the default voltages at 0, -120 and 120 degrees, these angles make each current lag its
    // phase voltage by 30 degrees.
    const char *angles[3] = {"-30", "-150", "90"};
    for (int i = 0; i < 3; ++i) {
        label(box, rows[i], 8, 24 + 28 * i);
        // Phase i uses names 2i and 2i + 1, so phase B takes entries 2 and 3. currentFields reads
        // them back in the same order.
        numberEdit(box, names[2 * i], QLatin1String(magnitudes[i]), 186, 21 + 28 * i);
        numberEdit(box, names[2 * i + 1], QLatin1String(angles[i]), 243, 21 + 28 * i, 56);
    }
    return polarityBox(box, checkBoxName, 8, 108);
}

// Builds the same rows as currentGroup but without a polarity box, hence the smaller height of
// 108. The defaults are a balanced star of 58 with phase A at 0 degrees.
void TFFasa::voltageGroup(QWidget *page, int y, const PhaseFieldNames &names)
{
    QGroupBox *box = group(page, QStringLiteral("Изменренные напряжения ТН:"), y, 108);
    const QString rows[3] = {QStringLiteral("Напряжение и угол фазы АO:"), QStringLiteral("Напряжение и угол фазы ВO:"),
                             QStringLiteral("Напряжение и угол фазы СO:")};
    const char *angles[3] = {"0", "-120", "120"};
    for (int i = 0; i < 3; ++i) {
        label(box, rows[i], 8, 24 + 28 * i);
        numberEdit(box, names[2 * i], QStringLiteral("58"), 186, 21 + 28 * i);
        numberEdit(box, names[2 * i + 1], QLatin1String(angles[i]), 243, 21 + 28 * i, 56);
    }
}

// Accepts either a combo box or a line edit, already named by the caller. The box takes ownership,
// and the geometry is set after the change of parent because it is relative to the new one.
QWidget *TFFasa::relayAngleGroup(QWidget *page, QWidget *angleField)
{
    QGroupBox *box = group(page, QStringLiteral("Данные реле:"), 60, 54);
    label(box, QStringLiteral("Угол максим. чувствительности, Град:"), 8, 24);
    angleField->setParent(box);
    angleField->setGeometry(243, 21, 56, 21);
    return box;
}

QWidget *TFFasa::buildSchemePage()
{
    TabSheet9 = new QWidget;
    TabSheet9->setObjectName(QStringLiteral("TabSheet9"));
    auto *scroll = new QScrollArea(TabSheet9);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setGeometry(0, 10, 309, 499);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *buttonsArea = new QWidget;
    // Must hold the button grid: the right column ends at 148 + 137 = 285 and the last row at 551
    // + 105 = 656. The scroll area shows 499 of this height.
    buttonsArea->resize(289, 660);
    schemeButtons = new QButtonGroup(this);
    schemeButtons->setExclusive(true);
    const int rowY[6] = {4, 115, 225, 335, 445, 551};
    for (int scheme = 1; scheme <= SchemeCount; ++scheme) {
        // Schemes fill the grid row by row: scheme 5 goes to row 2, column 0, and scheme 12 to row
        // 5, column 1.
        const int row = (scheme - 1) / 2, column = (scheme - 1) % 2;
        auto *button = new QToolButton(buttonsArea);
        // The names run from SpeedButton8 to SpeedButton19, clear of the strip's SpeedButton1, 2
        // and 5.
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(scheme + 7));
        button->setCheckable(true);
        button->setIcon(QPixmap::fromImage(schemeButtonPicture(scheme)));
        // Equal to the size of the generated picture, so the thin black lines are not rescaled.
        button->setIconSize(QSize(129, 95));
        button->setGeometry(column == 0 ? 4 : 148, rowY[row], 137, row == 4 ? 101 : 105);
        button->setCursor(Qt::PointingHandCursor);
        // The scheme number serves as the button id, and TR_Napr gets it back through checkedId.
        schemeButtons->addButton(button, scheme);
    }
    // Checking a button from code does not emit idClicked, so the constructor calls TR_Napr itself
    // to draw the first scheme.
    schemeButtons->button(1)->setChecked(true);
    connect(schemeButtons, &QButtonGroup::idClicked, this, &TFFasa::TR_Napr);
    scroll->setWidget(buttonsArea);
    DrawSurface1 = picturePanel(TabSheet9, "DrawSurface1", 319, 36);
    return TabSheet9;
}

// Instead of measured voltages this page shows the chosen scheme: its small picture, its number
// and its special phase. These widgets are created empty here and filled by TR_Napr, so the page
// must be built before the first call to it.
QWidget *TFFasa::buildZeroSequencePage()
{
    TabSheet11 = analysisPage("TabSheet11", QStringLiteral("Фазировка реле мощности  ТЗНП"));
    QGroupBox *protection = group(TabSheet11, QStringLiteral("Данные о защите:"), 60, 54);
    label(protection, QStringLiteral("Угол максим. чувствит. ТЗНП, Град:"), 8, 24);
    const AnalysisPageFields &fields = PhasingFields::ZeroSequence;
    numberEdit(protection, fields.sensitivityAngle, QStringLiteral("250"), 243, 21, 56);
    currentGroup(TabSheet11, 120, fields.currents, fields.polarityReversed);

    Image2 = new QLabel(TabSheet11);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The 129 by 95 picture is stretched to fill the larger frame.
    Image2->setScaledContents(true);
    Image2->setGeometry(4, 268, 135, 121);

    // These fields display what TR_Napr writes. They refuse the focus, so that the Tab key passes
    // from one input to the next without stopping at them.
    const auto readOnlyField = [this](const char *name, int y, int width) {
        auto *field = new QLineEdit(TabSheet11);
        field->setObjectName(QLatin1String(name));
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        QPalette grey = field->palette();
        grey.setColor(QPalette::Base, QColor(192, 192, 192));
        field->setPalette(grey);
        field->setGeometry(154, y, width, 21);
        return field;
    };
    label(TabSheet11, QStringLiteral("Номер схемы ТН:"), 154, 272);
    Edit76 = readOnlyField("Edit76", 290, 60);
    label(TabSheet11, QStringLiteral("Особая фаза:"), 154, 330);
    Edit77 = readOnlyField("Edit77", 348, 60);

    DrawSurface3 = picturePanel(TabSheet11, "DrawSurface3", 320, 90);
    return TabSheet11;
}

QWidget *TFFasa::buildOvercurrentPage()
{
    TabSheet12 = analysisPage("TabSheet12", QStringLiteral("Фазировка реле мощности  МТЗ"));
    QGroupBox *protection = group(TabSheet12, QStringLiteral("Данные о защите:"), 60, 196);
    label(protection, QStringLiteral("Тип реле напр. мощности:"), 8, 24);
    ComboBox15 = new QComboBox(protection);
    ComboBox15->setObjectName(QStringLiteral("ComboBox15"));
    ComboBox15->setEditable(true);
    ComboBox15->addItems({QStringLiteral("РБМ-171"), QStringLiteral("РБМ-271"), QStringLiteral("РМ-11 -30"),
                          QStringLiteral("РМ-11 -45")});
    // The box starts with no type chosen, and the signal is connected afterwards, so clearing it
    // does not touch the angle field.
    ComboBox15->setCurrentIndex(-1);
    ComboBox15->setEditText(QString());
    ComboBox15->setGeometry(199, 21, 100, 21);
    connect(ComboBox15, &QComboBox::currentTextChanged, this, &TFFasa::ComboBox15Change);
    label(protection, QStringLiteral("Угол максим. чувствит. реле, Град:"), 8, 52);
    const AnalysisPageFields &fields = PhasingFields::Overcurrent;
    // Kept as a member because ComboBox15Change writes the angle belonging to the chosen relay
    // type into it.
    Edit78 = numberEdit(protection, fields.sensitivityAngle, QStringLiteral("-30"), 243, 49, 56);
    RadioGroup11 = new RadioGroup(QStringLiteral("Схема включения реле мощности:"),
                                  {QStringLiteral("90-градус.  (Uвc/Ia      Uca/Iв      Uaв/Ic)"), QStringLiteral("30-градус.  (Uac/Ia      Uвa/Iв      Ucв/Ic)"),
                                   QStringLiteral("60-градус.  (Uc/-Ia       Ua/-Iв       Uв/-Ic)"), QStringLiteral("60-градус.  (Uac/Ia-Iв  Uвa/Iв-Ic  Ucв/Ic-Ia)")},
                                  1, protection);
    RadioGroup11->setObjectName(QStringLiteral("RadioGroup11"));
    RadioGroup11->setGeometry(6, 78, 297, 110);
    RadioGroup11->setItemIndex(0);
    connect(RadioGroup11, &RadioGroup::clicked, this, &TFFasa::RadioGroup11Click);

    // The one polarity box kept as a member, since the choice of connection sets it.
    CheckBox4 = currentGroup(TabSheet12, 262, fields.currents, fields.polarityReversed);

    auto *relay = new RadioGroup(QStringLiteral("Фазировка реле:"),
                                 {QStringLiteral("Реле фА"), QStringLiteral("Реле фB"), QStringLiteral("Реле фС")}, 3,
                                 TabSheet12);
    relay->setObjectName(QStringLiteral("RadioGroup12"));
    relay->setGeometry(4, 404, 309, 44);
    // Selected before the signal is connected, so building the page cannot start an analysis.
    relay->setItemIndex(0);
    connect(relay, &RadioGroup::clicked, this, &TFFasa::RadioGroup12Click);

    // The surface is narrower here and pushed to the right: 68 + 342 = 410, which is the inner
    // edge of the 412-pixel panel. The white strip left of it belongs to the panel.
    DrawSurface4 = picturePanel(TabSheet12, "DrawSurface4", 320, 90, 342, 68);
    return TabSheet12;
}

QWidget *TFFasa::buildEpzPage()
{
    TabSheet13 = analysisPage("TabSheet13", QStringLiteral("Фазировка реле сопротивления ЭПЗ-1636"));
    auto *angle = new QComboBox;
    const AnalysisPageFields &fields = PhasingFields::Epz;
    // The combo box carries the name under which the analysis looks up the angle, as the line
    // edits do on the pages below. It is editable, so angles other than the two offered can be
    // typed.
    angle->setObjectName(QLatin1String(fields.sensitivityAngle));
    angle->setEditable(true);
    angle->addItems({QStringLiteral("65"), QStringLiteral("80")});
    angle->setEditText(QStringLiteral("65"));
    relayAngleGroup(TabSheet13, angle);
    voltageGroup(TabSheet13, 120, fields.voltages);
    currentGroup(TabSheet13, 234, fields.currents, fields.polarityReversed);
    // The phases are listed as C, B, A, and DZ_EPZ passes the bare index on, so index 0 means
    // phase C.
    auto *phase = new RadioGroup(QStringLiteral("Подается на РСав только фаза подпитки:"),
                                 {QStringLiteral("Фаза  Uс"), QStringLiteral("Фаза  Uв"), QStringLiteral("Фаза  Uа")}, 3,
                                 TabSheet13);
    phase->setObjectName(QStringLiteral("RadioGroup13"));
    phase->setGeometry(4, 376, 309, 44);
    phase->setItemIndex(0);
    // Reuses the overcurrent page's slot, which does no more than run the analysis of the page
    // shown.
    connect(phase, &RadioGroup::clicked, this, &TFFasa::RadioGroup12Click);
    DrawSurface5 = picturePanel(TabSheet13, "DrawSurface5", 320, 90);
    return TabSheet13;
}

// One page serves both the ШДЭ-2801 and the ШЭ-2607 entries of the protection list. The groups are
// stacked with gaps of 6 pixels: angle 60 to 114, voltages 120 to 228, currents 234 to 370, then
// the choice at 376.
QWidget *TFFasa::buildShePage()
{
    TabSheet14 = analysisPage("TabSheet14", QStringLiteral("Фазировка реле сопротивления ШДЭ-2801"));
    auto *angle = new QLineEdit(QStringLiteral("75"));
    const AnalysisPageFields &fields = PhasingFields::She;
    angle->setObjectName(QLatin1String(fields.sensitivityAngle));
    relayAngleGroup(TabSheet14, angle);
    voltageGroup(TabSheet14, 120, fields.voltages);
    currentGroup(TabSheet14, 234, fields.currents, fields.polarityReversed);
    // The order must agree with the LineVoltage values used by drawShePhasing; index 1, for
    // instance, makes it build the difference B-C.
    auto *voltage = new RadioGroup(QStringLiteral("Подается на РСав пониженное напряжение:"),
                                   {QStringLiteral("Uа-Uв"), QStringLiteral("Uв-Uс"), QStringLiteral("Uс-Uа")},
                                   3, TabSheet14);
    voltage->setObjectName(QStringLiteral("RadioGroup14"));
    voltage->setGeometry(4, 376, 309, 44);
    voltage->setItemIndex(0);
    connect(voltage, &RadioGroup::clicked, this, &TFFasa::RadioGroup12Click);
    DrawSurface6 = picturePanel(TabSheet14, "DrawSurface6", 320, 90);
    return TabSheet14;
}

// Uses the same angle, voltage and current groups as the two impedance pages, with no choice below
// them.
QWidget *TFFasa::buildRmopPage()
{
    TabSheet15 = analysisPage("TabSheet15", QStringLiteral("Фазировка реле мощности  обр. последов."));
    auto *angle = new QLineEdit(QStringLiteral("-110"));
    const AnalysisPageFields &fields = PhasingFields::Rmop;
    angle->setObjectName(QLatin1String(fields.sensitivityAngle));
    relayAngleGroup(TabSheet15, angle);
    voltageGroup(TabSheet15, 120, fields.voltages);
    currentGroup(TabSheet15, 234, fields.currents, fields.polarityReversed);
    // The method caption has always stood within the picture frame's area, where the frame covers it.
    auto *method = label(TabSheet15, QStringLiteral("Метод однофазного КЗ на фазе А"), 432, 433);
    method->setObjectName(QStringLiteral("MethodCaption"));
    method->resize(636 - 432, method->height());
    // Created after the caption on purpose: a later sibling is stacked on top, and the panel,
    // spanning x 320 to 731 and y 90 to 501, covers the caption at (432, 433). Swapping the two
    // would bring the caption out over the picture.
    DrawSurface7 = picturePanel(TabSheet15, "DrawSurface7", 320, 90);
    return TabSheet15;
}

// ---- commands and events ----
