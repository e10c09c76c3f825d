#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/DrawingState.h"
#include "phasing/NumberKeyFilter.h"
#include "phasing/SchemeButtonPictures.h"
#include "phasing/SchemePicture.h"
#include "widgets/Calculator.h"
#include "widgets/HelpViewer.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

namespace {

// The left strip (selector and buttons) and a page beside it.
constexpr int StripWidth = 131;
constexpr int PageWidth = 756;

const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);
const QString PolarityCaption = QStringLiteral("Изменение полярности трансформаторов тока");

QFont windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

QFont titleFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    font.setPixelSize(37);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QLabel *label(QWidget *parent, const QString &text, int x, int y)
{
    auto *caption = new QLabel(text, parent);
    caption->move(x, y);
    caption->adjustSize();
    return caption;
}

QGroupBox *group(QWidget *parent, const QString &caption, int y, int height)
{
    auto *box = new QGroupBox(caption, parent);
    box->setGeometry(4, y, 309, height);
    return box;
}

QToolButton *stripButton(QWidget *parent, const char *name, const QString &caption, const QPixmap &picture, int y)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setIcon(picture);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(17, y, 97, 22);
    return button;
}

} // namespace

TFFasa::TFFasa(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      keyFilter(new NumberKeyFilter(this))
{
    setObjectName(QStringLiteral("FFasa"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Фазировка устройств релейной защиты"));
    setFont(windowFont());
    QPalette colours = palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colours.setColor(role, Navy);
    setPalette(colours);
    move(55, 74);
    // Taller than the pages' inputs need, so that the verdict fits under the picture. Smaller than
    // the strip and a whole page, controls would fall off the window.
    setMinimumSize(StripWidth + PageWidth, 580);
    resize(887, 619);

    auto *help = stripButton(this, "SpeedButton1", QStringLiteral("Справка"), helpButtonPicture(), 10);
    auto *analysis = stripButton(this, "SpeedButton2", QStringLiteral("Анализ"), analysisButtonPicture(), 517);
    QPalette analysisColours = analysis->palette();
    analysisColours.setColor(QPalette::ButtonText, Maroon);
    analysis->setPalette(analysisColours);
    auto *close = stripButton(this, "SpeedButton5", QStringLiteral("Закрыть"), closeButtonPicture(), 542);
    connect(help, &QToolButton::clicked, this, &TFFasa::SpeedButton1Click);
    bindHelpKey(this, [this] { SpeedButton1Click(); });
    connect(analysis, &QToolButton::clicked, this, &TFFasa::SpeedButton2Click);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    auto *protocolButton = new QPushButton(QStringLiteral("Протокол\nфазировки…"), this);
    protocolButton->setObjectName(QStringLiteral("ProtocolButton"));
    protocolButton->setToolTip(QStringLiteral("Протокол фазировки (Ctrl+P)"));
    protocolButton->setGeometry(8, 462, 113, 44);
    connect(protocolButton, &QPushButton::clicked, this, &TFFasa::protocolClick);

    RadioGroup15 = new RadioGroup(QStringLiteral("Защита:"),
                                  {QStringLiteral("ТН и ТЗНП"), QStringLiteral("МТЗ"), QStringLiteral("ДЗ ЭПЗ-1636"),
                                   QStringLiteral("ДЗ ШДЭ-2801"), QStringLiteral("ДЗ ШЭ-2607"), QStringLiteral("РМОП")},
                                  1, this);
    RadioGroup15->setObjectName(QStringLiteral("RadioGroup15"));
    RadioGroup15->setGeometry(8, 54, 113, 271);
    RadioGroup15->setItemIndex(0);
    connect(RadioGroup15, &RadioGroup::clicked, this, &TFFasa::RadioGroup15Click);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    PageControl->tabBar()->hide();
    PageControl->setGeometry(131, 0, 756, 572);

    TabSheet8 = new QWidget;
    TabSheet8->setObjectName(QStringLiteral("TabSheet8"));
    PageControl4 = new QTabWidget(TabSheet8);
    PageControl4->setObjectName(QStringLiteral("PageControl4"));
    PageControl4->setGeometry(0, 0, 750, 566);
    PageControl4->addTab(buildSchemePage(), QStringLiteral("Схемы соединения ТН"));
    PageControl4->addTab(buildZeroSequencePage(), QStringLiteral("Фазировка ТЗНП"));
    connect(PageControl4, &QTabWidget::currentChanged, this, &TFFasa::PageControl4Change);

    PageControl->addTab(TabSheet8, QStringLiteral("ТЗНП"));
    PageControl->addTab(buildOvercurrentPage(), QStringLiteral("МТЗ"));
    PageControl->addTab(buildEpzPage(), QStringLiteral("ДЗ ЭПЗ-1636"));
    PageControl->addTab(buildShePage(), QStringLiteral("ДЗ ШЭ-2607 (ШДЭ-2801)"));
    PageControl->addTab(buildRmopPage(), QStringLiteral("РМОП"));
    PageControl->setCurrentWidget(TabSheet8);
    for (DrawSurface *picture : {DrawSurface3, DrawSurface4, DrawSurface5, DrawSurface6, DrawSurface7})
        addVerdictText(picture);

    auto *calculator = new QAction(QStringLiteral("Калькулятор"), this);
    calculator->setObjectName(QStringLiteral("N1"));
    connect(calculator, &QAction::triggered, this, &TFFasa::calculatorClick);
    addAction(calculator);
    addPictureCommands();
    addProtocolCommand();
    setContextMenuPolicy(Qt::ActionsContextMenu);

    TR_Napr();
}

void TFFasa::resizeEvent(QResizeEvent *event)
{
    // The page keeps the full height and stands in the middle of the room right of the strip.
    PageControl->setGeometry(StripWidth + std::max(0, width() - StripWidth - PageWidth) / 2, 0, PageWidth, height() - 7);
    PageControl4->setGeometry(0, 0, 750, height() - 13);
    QWidget::resizeEvent(event);
}

// ---- building the pages ----

QLineEdit *TFFasa::numberEdit(QWidget *parent, const char *name, const QString &text, int x, int y, int width)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(x, y, width, 21);
    edit->installEventFilter(keyFilter);
    return edit;
}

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

void TFFasa::addVerdictText(DrawSurface *picture)
{
    const QWidget *panel = picture->parentWidget();
    auto *text = new QLabel(panel->parentWidget());
    text->setObjectName(QStringLiteral("Verdict") + picture->objectName().mid(QStringLiteral("DrawSurface").size()));
    QFont plain = font();
    plain.setBold(false);
    text->setFont(plain);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setGeometry(panel->x(), panel->geometry().bottom() + 4, panel->width(), 4 * 15 + 2);
    verdictTexts.insert(picture, text);
}

QWidget *TFFasa::analysisPage(const char *name, const QString &title)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto *heading = new QLabel(title, page);
    heading->setObjectName(QLatin1String(name) + QStringLiteral("Title"));
    heading->setFont(titleFont());
    QPalette colours = heading->palette();
    colours.setColor(QPalette::WindowText, Maroon);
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
    connect(box, &QCheckBox::toggled, this, &TFFasa::CheckBox2Click);
    return box;
}

QWidget *TFFasa::currentGroup(QWidget *page, int y, const std::array<const char *, 6> &names, const char *checkBoxName)
{
    QGroupBox *box = group(page, QStringLiteral("Измеренные токи ТТ:"), y, 136);
    const QString rows[3] = {QStringLiteral("Ток и угол фазы А:"), QStringLiteral("Ток и угол фазы В:"),
                             QStringLiteral("Ток и угол фазы С:")};
    const char *magnitudes[3] = {"1", "1", "1"};
    const char *angles[3] = {"-30", "-150", "90"};
    for (int i = 0; i < 3; ++i) {
        label(box, rows[i], 8, 24 + 28 * i);
        numberEdit(box, names[2 * i], QLatin1String(magnitudes[i]), 186, 21 + 28 * i);
        numberEdit(box, names[2 * i + 1], QLatin1String(angles[i]), 243, 21 + 28 * i, 56);
    }
    polarityBox(box, checkBoxName, 8, 108);
    return box;
}

QWidget *TFFasa::voltageGroup(QWidget *page, int y, const std::array<const char *, 6> &names)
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
    return box;
}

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
    buttonsArea->resize(289, 660);
    schemeButtons = new QButtonGroup(this);
    schemeButtons->setExclusive(true);
    const int rowY[6] = {4, 115, 225, 335, 445, 551};
    for (int scheme = 1; scheme <= SchemeCount; ++scheme) {
        const int row = (scheme - 1) / 2, column = (scheme - 1) % 2;
        auto *button = new QToolButton(buttonsArea);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(scheme + 7));
        button->setCheckable(true);
        button->setIcon(QPixmap::fromImage(schemeButtonPicture(scheme)));
        button->setIconSize(QSize(129, 95));
        button->setGeometry(column == 0 ? 4 : 148, rowY[row], 137, row == 4 ? 101 : 105);
        button->setCursor(Qt::PointingHandCursor);
        schemeButtons->addButton(button, scheme);
    }
    schemeButtons->button(1)->setChecked(true);
    connect(schemeButtons, &QButtonGroup::idClicked, this, &TFFasa::TR_Napr);
    scroll->setWidget(buttonsArea);
    DrawSurface1 = picturePanel(TabSheet9, "DrawSurface1", 319, 36);
    return TabSheet9;
}

QWidget *TFFasa::buildZeroSequencePage()
{
    TabSheet11 = analysisPage("TabSheet11", QStringLiteral("Фазировка реле мощности  ТЗНП"));
    QGroupBox *protection = group(TabSheet11, QStringLiteral("Данные о защите:"), 60, 54);
    label(protection, QStringLiteral("Угол максим. чувствит. ТЗНП, Град:"), 8, 24);
    numberEdit(protection, "Edit73", QStringLiteral("250"), 243, 21, 56);
    currentGroup(TabSheet11, 120, {"Edit66", "Edit68", "Edit69", "Edit70", "Edit71", "Edit72"}, "CheckBox2");

    Image2 = new QLabel(TabSheet11);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image2->setScaledContents(true);
    Image2->setGeometry(4, 268, 135, 121);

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
    ComboBox15->setCurrentIndex(-1);
    ComboBox15->setEditText(QString());
    ComboBox15->setGeometry(199, 21, 100, 21);
    connect(ComboBox15, &QComboBox::currentTextChanged, this, &TFFasa::ComboBox15Change);
    label(protection, QStringLiteral("Угол максим. чувствит. реле, Град:"), 8, 52);
    Edit78 = numberEdit(protection, "Edit78", QStringLiteral("-30"), 243, 49, 56);
    RadioGroup11 = new RadioGroup(QStringLiteral("Схема включения реле мощности:"),
                                  {QStringLiteral("90-градус.  (Uвc/Ia      Uca/Iв      Uaв/Ic)"), QStringLiteral("30-градус.  (Uac/Ia      Uвa/Iв      Ucв/Ic)"),
                                   QStringLiteral("60-градус.  (Uc/-Ia       Ua/-Iв       Uв/-Ic)"), QStringLiteral("60-градус.  (Uac/Ia-Iв  Uвa/Iв-Ic  Ucв/Ic-Ia)")},
                                  1, protection);
    RadioGroup11->setObjectName(QStringLiteral("RadioGroup11"));
    RadioGroup11->setGeometry(6, 78, 297, 110);
    RadioGroup11->setItemIndex(0);
    connect(RadioGroup11, &RadioGroup::clicked, this, &TFFasa::RadioGroup11Click);

    QWidget *currents = currentGroup(TabSheet12, 262, {"Edit81", "Edit82", "Edit83", "Edit84", "Edit85", "Edit86"}, "CheckBox4");
    CheckBox4 = currents->findChild<QCheckBox *>(QStringLiteral("CheckBox4"));

    auto *relay = new RadioGroup(QStringLiteral("Фазировка реле:"),
                                 {QStringLiteral("Реле фА"), QStringLiteral("Реле фB"), QStringLiteral("Реле фС")}, 3,
                                 TabSheet12);
    relay->setObjectName(QStringLiteral("RadioGroup12"));
    relay->setGeometry(4, 404, 309, 44);
    relay->setItemIndex(0);
    connect(relay, &RadioGroup::clicked, this, &TFFasa::RadioGroup12Click);

    DrawSurface4 = picturePanel(TabSheet12, "DrawSurface4", 320, 90, 342, 68);
    return TabSheet12;
}

QWidget *TFFasa::buildEpzPage()
{
    TabSheet13 = analysisPage("TabSheet13", QStringLiteral("Фазировка реле сопротивления ЭПЗ-1636"));
    auto *angle = new QComboBox;
    angle->setObjectName(QStringLiteral("ComboBox16"));
    angle->setEditable(true);
    angle->addItems({QStringLiteral("65"), QStringLiteral("80")});
    angle->setEditText(QStringLiteral("65"));
    relayAngleGroup(TabSheet13, angle);
    voltageGroup(TabSheet13, 120, {"Edit90", "Edit91", "Edit92", "Edit93", "Edit94", "Edit95"});
    currentGroup(TabSheet13, 234, {"Edit96", "Edit97", "Edit98", "Edit99", "Edit100", "Edit101"}, "CheckBox6");
    auto *phase = new RadioGroup(QStringLiteral("Подается на РСав только фаза подпитки:"),
                                 {QStringLiteral("Фаза  Uс"), QStringLiteral("Фаза  Uв"), QStringLiteral("Фаза  Uа")}, 3,
                                 TabSheet13);
    phase->setObjectName(QStringLiteral("RadioGroup13"));
    phase->setGeometry(4, 376, 309, 44);
    phase->setItemIndex(0);
    connect(phase, &RadioGroup::clicked, this, &TFFasa::RadioGroup12Click);
    DrawSurface5 = picturePanel(TabSheet13, "DrawSurface5", 320, 90);
    return TabSheet13;
}

QWidget *TFFasa::buildShePage()
{
    TabSheet14 = analysisPage("TabSheet14", QStringLiteral("Фазировка реле сопротивления ШДЭ-2801"));
    auto *angle = new QLineEdit(QStringLiteral("75"));
    angle->setObjectName(QStringLiteral("Edit109"));
    relayAngleGroup(TabSheet14, angle);
    voltageGroup(TabSheet14, 120, {"Edit103", "Edit104", "Edit105", "Edit106", "Edit107", "Edit108"});
    currentGroup(TabSheet14, 234, {"Edit115", "Edit116", "Edit117", "Edit118", "Edit119", "Edit120"}, "CheckBox7");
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

QWidget *TFFasa::buildRmopPage()
{
    TabSheet15 = analysisPage("TabSheet15", QStringLiteral("Фазировка реле мощности  обр. последов."));
    auto *angle = new QLineEdit(QStringLiteral("-110"));
    angle->setObjectName(QStringLiteral("Edit112"));
    relayAngleGroup(TabSheet15, angle);
    voltageGroup(TabSheet15, 120, {"Edit113", "Edit114", "Edit121", "Edit122", "Edit123", "Edit124"});
    currentGroup(TabSheet15, 234, {"Edit125", "Edit126", "Edit127", "Edit128", "Edit129", "Edit130"}, "CheckBox8");
    // The method caption has always stood within the picture frame's area, where the frame covers it.
    auto *method = label(TabSheet15, QStringLiteral("Метод однофазного КЗ на фазе А"), 432, 433);
    method->setObjectName(QStringLiteral("MethodCaption"));
    method->resize(636 - 432, method->height());
    DrawSurface7 = picturePanel(TabSheet15, "DrawSurface7", 320, 90);
    return TabSheet15;
}

// ---- commands and events ----

int TFFasa::helpContext() const
{
    QWidget *page = PageControl->currentWidget();
    if (page == TabSheet8)
        return PageControl4->currentWidget() == TabSheet11 ? 220 : 210;
    if (page == TabSheet12)
        return 230;
    if (page == TabSheet13)
        return 240;
    if (page == TabSheet14)
        return 250;
    return 260;
}

void TFFasa::SpeedButton1Click()
{
    showHelpTopic(helpContext());
}

void TFFasa::SpeedButton2Click()
{
    QWidget *page = PageControl->currentWidget();
    if (page == TabSheet8 && PageControl4->currentWidget() == TabSheet11)
        TZNPFaza();
    else if (page == TabSheet12)
        MTZFaza();
    else if (page == TabSheet13)
        DZ_EPZ();
    else if (page == TabSheet14)
        DZ_SHE();
    else if (page == TabSheet15)
        RMOP();
}

void TFFasa::RadioGroup15Click()
{
    QWidget *const pages[6] = {TabSheet8, TabSheet12, TabSheet13, TabSheet14, TabSheet14, TabSheet15};
    const int item = RadioGroup15->itemIndex();
    if (item >= 0 && item < 6)
        PageControl->setCurrentWidget(pages[item]);
    SpeedButton2Click();
}

void TFFasa::PageControl4Change()
{
    if (PageControl4->currentWidget() != TabSheet11)
        return;
    TR_Napr();
    SpeedButton2Click();
}

void TFFasa::CheckBox2Click()
{
    SpeedButton2Click();
}

void TFFasa::RadioGroup12Click()
{
    SpeedButton2Click();
}

void TFFasa::RadioGroup11Click()
{
    CheckBox4->setChecked(RadioGroup11->itemIndex() == 2);
    SpeedButton2Click();
}

void TFFasa::ComboBox15Change()
{
    const QString type = ComboBox15->currentText();
    if (type == QStringLiteral("РБМ-171") || type == QStringLiteral("РМ-11 -30"))
        Edit78->setText(QStringLiteral("-30"));
    else if (type == QStringLiteral("РБМ-271") || type == QStringLiteral("РМ-11 -45"))
        Edit78->setText(QStringLiteral("-45"));
}

void TFFasa::calculatorClick()
{
    startCalculator(this);
}

void TFFasa::TR_Napr()
{
    const int scheme = schemeButtons->checkedId();
    drawVoltageTransformerScheme(DrawSurface1, scheme);
    Image2->setPixmap(QPixmap::fromImage(schemeButtonPicture(scheme)));
    Edit76->setText(QString::number(scheme));
    Edit77->setText(voltageTransformerScheme(scheme).specialPhase);
}

#include "moc_UFasa.cpp"
