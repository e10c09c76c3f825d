/*
 * Builds the phasing window and routes its events. A strip on the left chooses the protection and
 * starts the analysis; beside it stands a stack of pages whose tab bar is hidden. Changes of relay
 * choice, polarity or page end in one dispatcher, which runs the analysis belonging to the page
 * shown. The voltage-transformer scheme is passed on separately: drawing it stores its number in
 * the shared phasing state and fills the fields of the zero-sequence page, so it must be drawn
 * before that page is analysed.
 */
#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/DrawingState.h"
#include "phasing/NumberKeyFilter.h"
#include "phasing/SchemeButtonPictures.h"
#include "phasing/SchemePicture.h"
#include "phasing/WorkbenchLook.h"
#include "widgets/Calculator.h"
#include "widgets/HelpViewer.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

namespace {

// The left strip (selector and buttons) and a page beside it.
constexpr int StripWidth = 131;
// Together with the strip this gives 887, the window's initial and minimum width, so the window
// can grow wider but not narrower.
constexpr int PageWidth = 756;

// The size is given in pixels because the controls are placed at fixed pixel positions; the later
// families are fallbacks when the first is not installed.
QFont windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

// The button is 97 wide at x = 17, which centres it in the 131-pixel strip. The parent owns it;
// connecting its click is left to the caller.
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

// The key filter is created in the initialiser list because the page builders install it on their
// number fields.
TFFasa::TFFasa(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      keyFilter(new NumberKeyFilter(this))
{
    setObjectName(QStringLiteral("FFasa"));
    // Closing deletes the object, so the window has to be created with new and pointers to it end
    // with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Фазировка устройств релейной защиты"));
    setFont(windowFont());
    QPalette colours = palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colours.setColor(role, WorkbenchNavy);
    setPalette(colours);
    move(55, 74);
    // Taller than the pages' inputs need, so that the verdict fits under the picture. Smaller than
    // the strip and a whole page, controls would fall off the window.
    setMinimumSize(StripWidth + PageWidth, 580);
    resize(887, 619);

    auto *help = stripButton(this, "SpeedButton1", QStringLiteral("Справка"), helpButtonPicture(), 10);
    auto *analysis = stripButton(this, "SpeedButton2", QStringLiteral("Анализ"), analysisButtonPicture(), 517);
    QPalette analysisColours = analysis->palette();
    analysisColours.setColor(QPalette::ButtonText, WorkbenchMaroon);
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
    // Chosen before the signal is connected, so the handler cannot run while the pages it switches
    // between do not exist yet.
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
    // Connected after both tabs are in place, because adding the first tab to a QTabWidget already
    // emits currentChanged.
    connect(PageControl4, &QTabWidget::currentChanged, this, &TFFasa::PageControl4Change);

    PageControl->addTab(TabSheet8, QStringLiteral("ТЗНП"));
    PageControl->addTab(buildOvercurrentPage(), QStringLiteral("МТЗ"));
    PageControl->addTab(buildEpzPage(), QStringLiteral("ДЗ ЭПЗ-1636"));
    PageControl->addTab(buildShePage(), QStringLiteral("ДЗ ШЭ-2607 (ШДЭ-2801)"));
    PageControl->addTab(buildRmopPage(), QStringLiteral("РМОП"));
    PageControl->setCurrentWidget(TabSheet8);
    // Runs after the pages are built, since the verdict labels are placed by the position of the
    // picture panels. DrawSurface1 is left out because the scheme page has no verdict.
    for (DrawSurface *picture : {DrawSurface3, DrawSurface4, DrawSurface5, DrawSurface6, DrawSurface7})
        addVerdictText(picture);

    auto *calculator = new QAction(QStringLiteral("Калькулятор"), this);
    calculator->setObjectName(QStringLiteral("N1"));
    connect(calculator, &QAction::triggered, this, &TFFasa::calculatorClick);
    addAction(calculator);
    addPictureCommands();
    addProtocolCommand();
    // With this policy the actions added to the window make up its context menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Draws the preselected scheme. It needs widgets from both the scheme page and the
    // zero-sequence page, so it stands after the builders.
    TR_Napr();
}

// Qt delivers the resize event of a hidden widget before it is shown, so the call to resize in the
// constructor does not reach this code while the page controls are still missing.
void TFFasa::resizeEvent(QResizeEvent *event)
{
    // The page keeps the full height and stands in the middle of the room right of the strip.
    PageControl->setGeometry(StripWidth + std::max(0, width() - StripWidth - PageWidth) / 2, 0, PageWidth, height() - 7);
    PageControl4->setGeometry(0, 0, 750, height() - 13);
    QWidget::resizeEvent(event);
}

// The outer page decides, except on TabSheet8, where the inner tab tells the zero-sequence page
// (220) from the scheme page (210). The final 260 covers the remaining TabSheet15.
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

// Pages are compared by widget, so their tab order does not matter here. On the scheme page no
// branch applies and nothing is redrawn.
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
    // Items 3 and 4 share one page. An index outside the array leaves the current page in place,
    // and its analysis is still run again.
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
    // The scheme goes first: it sets the number that the zero-sequence analysis reads from the
    // shared state.
    TR_Napr();
    SpeedButton2Click();
}

// Serves the polarity boxes of every analysis page; the dispatcher works out which page is meant.
void TFFasa::CheckBox2Click()
{
    SpeedButton2Click();
}

// Also connected to the relay choice groups of the EPZ and SHE pages, not just to RadioGroup12.
void TFFasa::RadioGroup12Click()
{
    SpeedButton2Click();
}

void TFFasa::RadioGroup11Click()
{
    // Item 2 is the connection with reversed currents (-Ia, -Iв, -Ic), so it ticks the polarity
    // box; another item clears it, even if it was ticked by hand. A change of the box already runs
    // the analysis through its toggled signal, but an unchanged box emits nothing, hence the
    // explicit call below.
    CheckBox4->setChecked(RadioGroup11->itemIndex() == 2);
    SpeedButton2Click();
}

// Runs at each change of the editable text. A type that is not in the list leaves the angle as it
// stands, so an angle typed by hand survives.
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
    // The button ids are the scheme numbers. The group is exclusive and starts with button 1
    // checked, so a valid number is found here rather than the -1 of an empty selection.
    const int scheme = schemeButtons->checkedId();
    drawVoltageTransformerScheme(DrawSurface1, scheme);
    Image2->setPixmap(QPixmap::fromImage(schemeButtonPicture(scheme)));
    Edit76->setText(QString::number(scheme));
    Edit77->setText(voltageTransformerScheme(scheme).specialPhase);
}

#include "moc_UFasa.cpp"
