// The main window's form: the controls in their panels and the menu bar, as the window shows them
// before any database is opened.
#include "app/MainWindowForm.h"

#include "app/QuestionArea.h"
#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "domain/AnswerSheet.h"
#include "widgets/DataControls.h"
#include "widgets/FormStyle.h"
#include "widgets/RecordNavigator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor maroon(128, 0, 0);
const QColor paleYellow(255, 255, 225);
// Dark enough to read on aqua and white, yet plainly not the navy of enabled text.
const QColor disabledAnswerText(80, 80, 80);

// The size is in pixels, not points, so the text height does not follow the font resolution of the
// screen. Where the named family is not installed, Qt picks a substitute.
QFont captionFont(int pixels)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// Read-only rather than disabled: the text keeps its normal colour and can be selected and copied,
// but only code changes it.
QLineEdit *readOnlyBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

// Starts from the box's own palette, so that its other colours, such as the disabled text colour
// set in buildLayout, survive. setColor without a colour group sets the active, inactive and
// disabled groups alike, so the background also stays when the box is disabled.
void setAnswerBackground(DbMemo *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// Reads back what setAnswerBackground set; the box itself is the store of its colour, with no
// second copy to keep in step. The answer does not depend on whether the box is enabled, as all
// colour groups were given the same colour.
QColor answerBackground(const DbMemo *box)
{
    return box->palette().color(QPalette::Base);
}

// Only builds: no signal is connected here and the timer is not started, so the window has to do
// both afterwards. The pointers kept in this form own nothing; the widgets and actions belong to
// their Qt parents and are deleted with the window.
void TFTarvoIBForm::setupUi(QMainWindow *window)
{
    buildLayout(window);
    buildMenu(window);
}

// Stacks three rows: the top bar, the work area and the bottom bar. Panels that belong to one mode
// are built hidden and some controls disabled, so code that enters a mode must show or enable what
// it needs.
void TFTarvoIBForm::buildLayout(QMainWindow *window)
{
    auto *central = new QWidget(window);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(6);

    // Top bar.
    auto *top = new QHBoxLayout;
    themeList = new QComboBox(central);
    themeList->setObjectName(QStringLiteral("themeList"));
    themeList->setEditable(true);
    themeList->setCompleter(nullptr);  // the typed text itself chooses the theme
    // The typed text stays in the edit field and never becomes a new item, so the list holds only
    // what code puts there.
    themeList->setInsertPolicy(QComboBox::NoInsert);
    themeList->setMaxVisibleItems(20);
    themeList->setFixedWidth(469);
    // Changing a copy of the list's own palette leaves its other colours alone.
    QPalette listPalette = themeList->palette();
    listPalette.setColor(QPalette::Base, paleYellow);
    themeList->setPalette(listPalette);
    themeList->setToolTip(QStringLiteral("Тема вопросов"));
    top->addWidget(themeList);
    top->addSpacing(12);
    modeCaption = new QLabel(QStringLiteral("?"), central);
    modeCaption->setObjectName(QStringLiteral("modeCaption"));
    modeCaption->setFont(captionFont(19));
    setTextColour(modeCaption, maroon);
    top->addWidget(modeCaption);
    top->addSpacing(12);
    registrationCaption = new QLabel(QStringLiteral("№ регистрации"), central);
    registrationCaption->setObjectName(QStringLiteral("registrationCaption"));
    // A hidden widget takes no room in a layout, so the bar closes up until the caption is shown.
    registrationCaption->hide();
    top->addWidget(registrationCaption);
    top->addStretch(1);
    clockLabel = new QLabel(QStringLiteral("00.00"), central);
    clockLabel->setObjectName(QStringLiteral("clockLabel"));
    clockLabel->setFont(captionFont(19));
    top->addWidget(clockLabel);
    top->addSpacing(12);
    questionCountBox = readOnlyBox(QStringLiteral("questionCountBox"), central);
    questionCountBox->setToolTip(QStringLiteral("Количество вопросов в таблице БД"));
    questionCountBox->setFixedWidth(56);
    questionCountBox->setAlignment(Qt::AlignCenter);
    top->addWidget(questionCountBox);
    outer->addLayout(top);

    // Question area and right panels, with the welcome panel laid over all of them.
    auto *work = new QWidget(central);
    // This grid has a single cell. The body and the welcome panel both go into it, so they share
    // the same rectangle and one can cover the other.
    auto *workGrid = new QGridLayout(work);
    workGrid->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(work);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    questionGroup = new QGroupBox(QStringLiteral("Вопросы и ответы:"), body);
    questionGroup->setObjectName(QStringLiteral("questionGroup"));
    auto *questionGrid = new QGridLayout(questionGroup);
    questionGrid->setSpacing(5);
    // The text and the picture share one plain widget, so the grid sees a single cell however
    // makeQuestionArea divides it between them.
    auto *questionArea = new QWidget(questionGroup);
    questionText = new DbMemo(questionArea);
    questionText->setObjectName(QStringLiteral("questionText"));
    questionPicture = new DbImage(questionArea);
    questionPicture->setObjectName(QStringLiteral("questionPicture"));
    questionPicture->hide();
    makeQuestionArea(questionArea, questionText, questionPicture);
    questionGrid->addWidget(questionArea, 0, 0);
    // Spare height is shared 3 to 1 with each of the four answer rows: of 700 spare pixels the
    // question gets about 300 and each answer about 100. The author row has no stretch and keeps
    // its own height.
    questionGrid->setRowStretch(0, 3);
    // The index starts at 0 but names and grid rows start at 1: answerBoxes[0] is answerBox1 in
    // row 1, below the question in row 0.
    for (int i = 0; i < 4; ++i) {
        auto *box = new DbMemo(questionGroup);
        box->setObjectName(QStringLiteral("answerBox%1").arg(i + 1));
        // The cursor is set on the viewport because that is the widget under the mouse; over the
        // text, the viewport's own cursor would win against one set on the box.
        box->viewport()->setCursor(Qt::PointingHandCursor);
        box->setMinimumHeight(48);
        // A graded run is reviewed with the answers disabled: the selections stay readable.
        QPalette boxPalette = box->palette();
        // Only the disabled group is changed, so the text of an enabled box keeps its colour.
        boxPalette.setColor(QPalette::Disabled, QPalette::Text, disabledAnswerText);
        box->setPalette(boxPalette);
        questionGrid->addWidget(box, i + 1, 0);
        questionGrid->setRowStretch(i + 1, 1);
        answerBoxes[i] = box;
    }
    authorBox = new DbEdit(questionGroup);
    authorBox->setObjectName(QStringLiteral("authorBox"));
    authorBox->setPlaceholderText(QStringLiteral("Автор вопроса"));
    // Row 5 follows the answers, which take rows 1 to 4.
    questionGrid->addWidget(authorBox, 5, 0);
    bodyLayout->addWidget(questionGroup, 1);

    // Both panels in this column start hidden, so the column takes next to no width and the
    // question group has the room. They share the width of 220, so going from one to the other
    // does not move the questions.
    auto *right = new QVBoxLayout;
    counterPanel = new QFrame(body);
    counterPanel->setObjectName(QStringLiteral("counterPanel"));
    counterPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    counterPanel->setFixedWidth(220);
    auto *counters = new QGridLayout(counterPanel);
    counters->addWidget(new QLabel(QStringLiteral("Номер вопроса:"), counterPanel), 0, 0);
    numberBox = new DbEdit(counterPanel);
    numberBox->setObjectName(QStringLiteral("numberBox"));
    numberBox->setFixedWidth(60);
    // Accepts digits only, so no sign, space or letter can be typed. The empty text passes as
    // well, which lets the user clear the field before typing another number. The box owns the
    // validator.
    numberBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), numberBox));
    counters->addWidget(numberBox, 0, 1);
    graphicMode = new QCheckBox(QStringLiteral("Графический режим"), counterPanel);
    graphicMode->setObjectName(QStringLiteral("graphicMode"));
    graphicMode->setEnabled(false);
    // Spans both columns, as it has no caption beside it.
    counters->addWidget(graphicMode, 1, 0, 1, 2);
    counters->addWidget(new QLabel(QStringLiteral("К-во вопросов:"), counterPanel), 2, 0);
    answeredCountBox = readOnlyBox(QStringLiteral("answeredCountBox"), counterPanel);
    answeredCountBox->setFixedWidth(60);
    counters->addWidget(answeredCountBox, 2, 1);
    counters->addWidget(new QLabel(QStringLiteral("Правильных:"), counterPanel), 3, 0);
    correctCountBox = readOnlyBox(QStringLiteral("correctCountBox"), counterPanel);
    correctCountBox->setFixedWidth(60);
    counters->addWidget(correctCountBox, 3, 1);
    gradeBox = readOnlyBox(QStringLiteral("gradeBox"), counterPanel);
    gradeBox->setAlignment(Qt::AlignCenter);
    counters->addWidget(gradeBox, 4, 0, 1, 2);
    timeGauge = new QProgressBar(counterPanel);
    timeGauge->setObjectName(QStringLiteral("timeGauge"));
    timeGauge->setTextVisible(false);
    timeGauge->setValue(0);
    timeGauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: #00ff00; }"));
    // Hidden apart from its panel, so showing counterPanel alone does not bring the gauge up.
    timeGauge->hide();
    counters->addWidget(timeGauge, 5, 0, 1, 2);
    counterPanel->hide();
    right->addWidget(counterPanel);

    correctnessPanel = new QFrame(body);
    correctnessPanel->setObjectName(QStringLiteral("correctnessPanel"));
    correctnessPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    correctnessPanel->setFixedWidth(220);
    auto *marks = new QVBoxLayout(correctnessPanel);
    // These lengths change only how many spaces the blank item shows; the value it stores is the
    // same empty string in all four pickers.
    const int blanks[4] = {37, 6, 15, 14};
    for (int i = 0; i < 4; ++i) {
        marks->addWidget(new QLabel(QStringLiteral("Ответ %1:").arg(i + 1), correctnessPanel));
        auto *picker = new DbComboBox(correctnessPanel);
        picker->setObjectName(QStringLiteral("correctnessPicker%1").arg(i + 1));
        // The blank item stores an empty value, so that a blank mark can never make a question
        // impossible to answer right.
        picker->addChoice(QString(blanks[i], u' '), QString());
        // The text shown and the value stored are the same mark, so what the editor sees is what
        // goes into the field.
        picker->addChoice(rightAnswerMark, rightAnswerMark);
        marks->addWidget(picker);
        // Same numbering as the answer boxes: correctnessPickers[0] stands under "Ответ 1" and is
        // named correctnessPicker1.
        correctnessPickers[i] = picker;
    }
    marks->addStretch(1);
    correctnessPanel->hide();
    right->addWidget(correctnessPanel, 1);
    // Gives way to correctnessPanel, which has stretch 1 and takes the spare height while it is
    // visible. When that panel is hidden, this spacer takes the height instead and keeps
    // counterPanel at the top.
    right->addStretch(0);
    bodyLayout->addLayout(right);
    workGrid->addWidget(body, 0, 0);

    welcomePanel = new QFrame(work);
    welcomePanel->setObjectName(QStringLiteral("welcomePanel"));
    welcomePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A child widget does not paint its own background by default; without this the controls
    // underneath would show through.
    welcomePanel->setAutoFillBackground(true);
    auto *welcomeLayout = new QVBoxLayout(welcomePanel);
    welcomeLayout->setContentsMargins(2, 2, 2, 2);
    welcomePicture = new WelcomePicture(welcomePanel);
    welcomePicture->setObjectName(QStringLiteral("welcomePicture"));
    welcomeLayout->addWidget(welcomePicture);
    // The same cell as the body, so the panel covers questions and side panels completely. Hiding
    // it uncovers them with no change to the layout.
    workGrid->addWidget(welcomePanel, 0, 0);
    // Puts the panel above the body whatever the order in which the two were created.
    welcomePanel->raise();
    // The only row with stretch: a taller window gives all its extra height to the work area, and
    // the bars keep theirs.
    outer->addWidget(work, 1);

    // Bottom bar.
    auto *bottom = new QHBoxLayout;
    helpButton = new QPushButton(QStringLiteral("Справка"), central);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    bottom->addWidget(helpButton);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(QStringLiteral("Поиск вопроса по номеру:"), central));
    searchBox = new QLineEdit(central);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setFixedWidth(60);
    // Disabled from the start, so a search needs code that enables the box first.
    searchBox->setEnabled(false);
    bottom->addWidget(searchBox);
    bottom->addSpacing(12);
    navigator = new RecordNavigator(central);
    navigator->setObjectName(QStringLiteral("navigator"));
    // The hints carry no button names, so their order is all that ties them to the buttons: four
    // moves, then add, delete, edit, save and cancel. Keep all nine in step with the navigator's
    // buttons.
    navigator->setHints({QStringLiteral("Перейти к первому вопросу"), QStringLiteral("Перейти к предыдущему вопросу"),
                         QStringLiteral("Перейти к следующему вопросу"), QStringLiteral("Перейти к последнему вопросу"),
                         QStringLiteral("Добавить новый вопрос"), QStringLiteral("Удалить выбранный вопрос"),
                         QStringLiteral("Перейти в режим редактирования"), QStringLiteral("Записать изменения"),
                         QStringLiteral("Отменить изменения")});
    bottom->addWidget(navigator);
    bottom->addStretch(1);
    resultButton = new QPushButton(QStringLiteral("Результат"), central);
    resultButton->setObjectName(QStringLiteral("resultButton"));
    resultButton->setToolTip(QStringLiteral("Конец тестирования"));
    setTextColour(resultButton, maroon);
    bottom->addWidget(resultButton);
    closeButton = new QPushButton(QStringLiteral("Закрыть"), central);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setToolTip(QStringLiteral("Выход"));
    bottom->addWidget(closeButton);
    outer->addLayout(bottom);
    // The window takes ownership of the central widget and with it of everything built above.
    window->setCentralWidget(central);

    // A child of the window rather than of the central widget, and not started here.
    clock = new QTimer(window);
    clock->setObjectName(QStringLiteral("clock"));
    // One tick a second once it is started.
    clock->setInterval(1000);
}

// Makes the actions and stores each one in its member; what they do is connected elsewhere. The
// letter after each & is the access key, so it must differ from the others in the same menu.
void TFTarvoIBForm::buildMenu(QMainWindow *window)
{
    // The menu owns the action. The object name repeats the member's name, so an action can be
    // found by name as well as through its pointer; keep the two the same when adding one.
    const auto add = [](QMenu *menu, const QString &text, const char *name) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QMenuBar *bar = window->menuBar();
    QMenu *mode = bar->addMenu(QStringLiteral("&Режим работы"));
    actionView = add(mode, QStringLiteral("&Просмотр вопросов"), "actionView");
    actionLearning = add(mode, QStringLiteral("&Обучение"), "actionLearning");
    actionTesting = add(mode, QStringLiteral("&Тестирование"), "actionTesting");
    actionTips = add(mode, QStringLiteral("неВредные &советы"), "actionTips");
    actionPhasing = add(mode, QStringLiteral("&Фазировка реле защиты"), "actionPhasing");
    // The access key is the second vowel's place in the word, not its first letter, because Т
    // already belongs to "Тестирование" in this menu.
    actionCurrentTransformers = add(mode, QStringLiteral("Тр&ансформаторы тока"), "actionCurrentTransformers");
    mode->addSeparator();
    actionProtocol = add(mode, QStringLiteral("Прото&кол тестирования"), "actionProtocol");
    mode->addSeparator();
    actionExit = add(mode, QStringLiteral("&Выход"), "actionExit");

    QMenu *database = bar->addMenu(QStringLiteral("&База данных"));
    actionDatabaseAccess = add(database, QStringLiteral("&Допуск к базе данных"), "actionDatabaseAccess");
    database->addSeparator();
    actionEditTips = add(database, QStringLiteral("Редактирование &советов"), "actionEditTips");
    // The key is х because с is taken by "советов" on the line above.
    actionEditCtSchemes = add(database, QStringLiteral("Редактирование с&хем ТТ"), "actionEditCtSchemes");
    database->addSeparator();
    actionThemes = add(database, QStringLiteral("Создание &таблицы базы данных"), "actionThemes");
    actionEditQuestions = add(database, QStringLiteral("Редактирование &вопросов таблицы БД"), "actionEditQuestions");
    database->addSeparator();
    actionImportQuestions = add(database, QStringLiteral("&Импорт вопросов (Moodle XML)…"), "actionImportQuestions");
    actionExportTheme = add(database, QStringLiteral("&Экспорт темы (Moodle XML)…"), "actionExportTheme");
    actionExamOptions = add(database, QStringLiteral("&Параметры тестирования…"), "actionExamOptions");
    database->addSeparator();
    actionJournal = add(database, QStringLiteral("&Журнал результатов"), "actionJournal");
    database->addSeparator();
    actionBackup = add(database, QStringLiteral("&Резервная копия…"), "actionBackup");
    actionRestore = add(database, QStringLiteral("Восстановить из &копии…"), "actionRestore");
    // The key is Б because П is taken by "Параметры" in this menu.
    actionCheckDatabase = add(database, QStringLiteral("Проверка &базы данных"), "actionCheckDatabase");

    QMenu *help = bar->addMenu(QStringLiteral("&Справка"));
    actionAbout = add(help, QStringLiteral("&О программе"), "actionAbout");
    actionHelp = add(help, QStringLiteral("&Справка"), "actionHelp");

    // Sits on the bar itself, with no menu under it, so one click triggers it. The helper above
    // takes a menu, so this action gets its object name by hand.
    actionCalculator = bar->addAction(QStringLiteral("&Калькулятор"));
    actionCalculator->setObjectName(QStringLiteral("actionCalculator"));
}
