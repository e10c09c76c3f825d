#include "app/UTarvo_IB.h"

#include "app/QuestionArea.h"

#include "admin/Parol.h"
#include "admin/QuestionNumbering.h"
#include "domain/ThemeCatalogue.h"
#include "admin/UNevTable.h"
#include "admin/USovet.h"
#include "ctexercise/UTrToka.h"
#include "app/WelcomePanel.h"
#include "journal/BackgroundRecorder.h"
#include "journal/ResultRecorder.h"
#include "journal/UZhurnal.h"
#include "app/Zastav.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/IdRoutine.h"
#include "data/Identifier.h"
#include "data/IntegerText.h"
#include "data/MainDatabase.h"
#include "data/OwnConnection.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "phasing/UFasa.h"
#include "domain/AnswerSheet.h"
#include "domain/ProtocolText.h"
#include "domain/TestRecord.h"
#include "exam/TestRun.h"
#include "exam/UExamOptions.h"
#include "domain/UOthtot.h"
#include "widgets/BmpPicture.h"
#include "widgets/Calculator.h"
#include "widgets/DataControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"
#include "widgets/OrderlyShutdown.h"
#include "widgets/RecordNavigator.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>
#include <optional>
#include <utility>

namespace {

const QColor maroon(128, 0, 0);
const QColor paleYellow(255, 255, 225);
const QColor aqua(0, 255, 255);
// Dark enough to read on aqua and white, yet plainly not the navy of enabled text.
const QColor disabledAnswerText(80, 80, 80);


QFont captionFont(int pixels)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QLineEdit *readOnlyBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

TFTarvoIB::TFTarvoIB(const QString &programDirectory, QWidget *parent)
    : TFTarvoIB(programDirectory, nullptr, parent)
{
}

TFTarvoIB::TFTarvoIB(StartupConnections &connections, QWidget *parent)
    : TFTarvoIB(QString(), &connections, parent)
{
}

TFTarvoIB::TFTarvoIB(const QString &programDirectory, StartupConnections *connections, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FTarvoIB"));
    setWindowTitle(QStringLiteral("Обучающая программа"));
    applyFormStyle(this);

    buildLayout();
    buildMenu();
    bindKeys();
    resize(940, 660);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate(programDirectory, connections);
}

TFTarvoIB::~TFTarvoIB() = default;

void TFTarvoIB::buildLayout()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(6);

    // Top bar.
    auto *top = new QHBoxLayout;
    themeList = new QComboBox(central);
    themeList->setObjectName(QStringLiteral("themeList"));
    themeList->setEditable(true);
    themeList->setCompleter(nullptr);  // the typed text itself chooses the theme
    themeList->setInsertPolicy(QComboBox::NoInsert);
    themeList->setMaxVisibleItems(20);
    themeList->setFixedWidth(469);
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
    auto *workGrid = new QGridLayout(work);
    workGrid->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(work);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    questionGroup = new QGroupBox(QStringLiteral("Вопросы и ответы:"), body);
    questionGroup->setObjectName(QStringLiteral("questionGroup"));
    auto *questionGrid = new QGridLayout(questionGroup);
    questionGrid->setSpacing(5);
    auto *questionArea = new QWidget(questionGroup);
    questionText = new DbMemo(questionArea);
    questionText->setObjectName(QStringLiteral("questionText"));
    questionPicture = new DbImage(questionArea);
    questionPicture->setObjectName(QStringLiteral("questionPicture"));
    questionPicture->hide();
    makeQuestionArea(questionArea, questionText, questionPicture);
    questionGrid->addWidget(questionArea, 0, 0);
    questionGrid->setRowStretch(0, 3);
    for (int i = 0; i < 4; ++i) {
        auto *box = new DbMemo(questionGroup);
        box->setObjectName(QStringLiteral("answerBox%1").arg(i + 1));
        box->viewport()->setCursor(Qt::PointingHandCursor);
        box->setMinimumHeight(48);
        // A graded run is reviewed with the answers disabled: the selections stay readable.
        QPalette boxPalette = box->palette();
        boxPalette.setColor(QPalette::Disabled, QPalette::Text, disabledAnswerText);
        box->setPalette(boxPalette);
        questionGrid->addWidget(box, i + 1, 0);
        questionGrid->setRowStretch(i + 1, 1);
        answerBoxes[i] = box;
    }
    authorBox = new DbEdit(questionGroup);
    authorBox->setObjectName(QStringLiteral("authorBox"));
    authorBox->setPlaceholderText(QStringLiteral("Автор вопроса"));
    questionGrid->addWidget(authorBox, 5, 0);
    bodyLayout->addWidget(questionGroup, 1);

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
    numberBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), numberBox));
    counters->addWidget(numberBox, 0, 1);
    graphicMode = new QCheckBox(QStringLiteral("Графический режим"), counterPanel);
    graphicMode->setObjectName(QStringLiteral("graphicMode"));
    graphicMode->setEnabled(false);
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
    timeGauge->hide();
    counters->addWidget(timeGauge, 5, 0, 1, 2);
    counterPanel->hide();
    right->addWidget(counterPanel);

    correctnessPanel = new QFrame(body);
    correctnessPanel->setObjectName(QStringLiteral("correctnessPanel"));
    correctnessPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    correctnessPanel->setFixedWidth(220);
    auto *marks = new QVBoxLayout(correctnessPanel);
    const int blanks[4] = {37, 6, 15, 14};
    for (int i = 0; i < 4; ++i) {
        marks->addWidget(new QLabel(QStringLiteral("Ответ %1:").arg(i + 1), correctnessPanel));
        auto *picker = new DbComboBox(correctnessPanel);
        picker->setObjectName(QStringLiteral("correctnessPicker%1").arg(i + 1));
        // The blank item stores an empty value, so that a blank mark can never make a question
        // impossible to answer right.
        picker->addChoice(QString(blanks[i], u' '), QString());
        picker->addChoice(rightAnswerMark, rightAnswerMark);
        marks->addWidget(picker);
        correctnessPickers[i] = picker;
    }
    marks->addStretch(1);
    correctnessPanel->hide();
    right->addWidget(correctnessPanel, 1);
    right->addStretch(0);
    bodyLayout->addLayout(right);
    workGrid->addWidget(body, 0, 0);

    welcomePanel = new QFrame(work);
    welcomePanel->setObjectName(QStringLiteral("welcomePanel"));
    welcomePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    welcomePanel->setAutoFillBackground(true);
    auto *welcomeLayout = new QVBoxLayout(welcomePanel);
    welcomeLayout->setContentsMargins(2, 2, 2, 2);
    welcomePicture = new WelcomePicture(welcomePanel);
    welcomePicture->setObjectName(QStringLiteral("welcomePicture"));
    welcomeLayout->addWidget(welcomePicture);
    workGrid->addWidget(welcomePanel, 0, 0);
    welcomePanel->raise();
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
    searchBox->setEnabled(false);
    bottom->addWidget(searchBox);
    bottom->addSpacing(12);
    navigator = new RecordNavigator(central);
    navigator->setObjectName(QStringLiteral("navigator"));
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
    setCentralWidget(central);

    clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("clock"));
    clock->setInterval(1000);

    connect(themeList, &QComboBox::editTextChanged, this, &TFTarvoIB::themeSelection);
    connect(helpButton, &QPushButton::clicked, this, &TFTarvoIB::helpCommand);
    bindHelpKey(this, [this] { helpCommand(); });
    connect(closeButton, &QPushButton::clicked, this, &TFTarvoIB::exitCommand);
    connect(searchBox, &QLineEdit::textChanged, this, &TFTarvoIB::searchByNumber);
    connect(graphicMode, &QCheckBox::clicked, this, &TFTarvoIB::graphicModeClick);
    connect(questionPicture, &DbImage::doubleClicked, this, &TFTarvoIB::pictureDoubleClick);
    connect(clock, &QTimer::timeout, this, &TFTarvoIB::clockTick);
    connect(welcomePicture, &WelcomePicture::clicked, this, &TFTarvoIB::startClick);
    connect(resultButton, &QPushButton::clicked, this, &TFTarvoIB::resultClick);
    for (int i = 0; i < 4; ++i)
        connect(answerBoxes[size_t(i)], &DbMemo::clicked, this, [this, i] { answerClick(i + 1); });
    connect(navigator, &RecordNavigator::pressed, this, [this](RecordNavigator::Button which) {
        switch (which) {
        case RecordNavigator::First:
        case RecordNavigator::Prior:
        case RecordNavigator::Next:
        case RecordNavigator::Last: afterMove(); break;
        case RecordNavigator::Insert: afterInsert(); break;
        case RecordNavigator::Delete: afterDelete(); break;
        default: break;
        }
    });
}

void TFTarvoIB::buildMenu()
{
    auto add = [this](QMenu *menu, const QString &text, const char *name, void (TFTarvoIB::*command)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        if (command)
            connect(action, &QAction::triggered, this, command);
        return action;
    };
    QMenu *mode = menuBar()->addMenu(QStringLiteral("&Режим работы"));
    actionView = add(mode, QStringLiteral("&Просмотр вопросов"), "actionView", &TFTarvoIB::viewCommand);
    actionLearning = add(mode, QStringLiteral("&Обучение"), "actionLearning", &TFTarvoIB::learningCommand);
    actionTesting = add(mode, QStringLiteral("&Тестирование"), "actionTesting", &TFTarvoIB::testingCommand);
    actionTips = add(mode, QStringLiteral("неВредные &советы"), "actionTips", &TFTarvoIB::tipsCommand);
    actionPhasing = add(mode, QStringLiteral("&Фазировка реле защиты"), "actionPhasing", &TFTarvoIB::phasingCommand);
    actionCurrentTransformers = add(mode, QStringLiteral("Тр&ансформаторы тока"), "actionCurrentTransformers",
                                    &TFTarvoIB::currentTransformerCommand);
    mode->addSeparator();
    actionProtocol = add(mode, QStringLiteral("Прото&кол тестирования"), "actionProtocol", &TFTarvoIB::protocolCommand);
    mode->addSeparator();
    actionExit = add(mode, QStringLiteral("&Выход"), "actionExit", &TFTarvoIB::exitCommand);

    QMenu *database = menuBar()->addMenu(QStringLiteral("&База данных"));
    actionDatabaseAccess = add(database, QStringLiteral("&Допуск к базе данных"), "actionDatabaseAccess",
                               &TFTarvoIB::databaseAccessCommand);
    database->addSeparator();
    actionEditTips = add(database, QStringLiteral("Редактирование &советов"), "actionEditTips", &TFTarvoIB::editTipsCommand);
    actionEditCtSchemes = add(database, QStringLiteral("Редактирование с&хем ТТ"), "actionEditCtSchemes",
                              &TFTarvoIB::editCtSchemesCommand);
    database->addSeparator();
    actionThemes = add(database, QStringLiteral("Создание &таблицы базы данных"), "actionThemes", &TFTarvoIB::themesCommand);
    actionEditQuestions = add(database, QStringLiteral("Редактирование &вопросов таблицы БД"), "actionEditQuestions",
                              &TFTarvoIB::questionEditingCommand);
    database->addSeparator();
    actionImportQuestions = add(database, QStringLiteral("&Импорт вопросов (Moodle XML)…"), "actionImportQuestions",
                                &TFTarvoIB::importQuestionsCommand);
    actionExportTheme = add(database, QStringLiteral("&Экспорт темы (Moodle XML)…"), "actionExportTheme",
                            &TFTarvoIB::exportThemeCommand);
    actionExamOptions = add(database, QStringLiteral("&Параметры тестирования…"), "actionExamOptions",
                            &TFTarvoIB::examOptionsCommand);
    database->addSeparator();
    actionJournal = add(database, QStringLiteral("&Журнал результатов"), "actionJournal", &TFTarvoIB::journalCommand);
    database->addSeparator();
    actionBackup = add(database, QStringLiteral("&Резервная копия…"), "actionBackup", &TFTarvoIB::backupCommand);
    actionRestore = add(database, QStringLiteral("Восстановить из &копии…"), "actionRestore", &TFTarvoIB::restoreCommand);
    actionCheckDatabase = add(database, QStringLiteral("Проверка &базы данных"), "actionCheckDatabase",
                              &TFTarvoIB::checkDatabaseCommand);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Справка"));
    actionAbout = add(help, QStringLiteral("&О программе"), "actionAbout", &TFTarvoIB::aboutCommand);
    actionHelp = add(help, QStringLiteral("&Справка"), "actionHelp", &TFTarvoIB::helpCommand);

    actionCalculator = menuBar()->addAction(QStringLiteral("&Калькулятор"));
    actionCalculator->setObjectName(QStringLiteral("actionCalculator"));
    connect(actionCalculator, &QAction::triggered, this, &TFTarvoIB::calculatorCommand);
}

void TFTarvoIB::FormCreate(const QString &programDirectory, StartupConnections *connections)
{
    ProgramState &state = programState();
    QString directory = programDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : programDirectory;
    directory = QDir::cleanPath(QDir(directory).absolutePath());
    QDir::setCurrent(directory);
    state.programDirectory = directory + u'/';
    if (!programDirectory.isEmpty())
        state.dataLocation = {};  // a folder given by the caller holds both settings and database

    std::optional<StartupConnections> attachedHere;
    if (!connections)
        connections = &attachedHere.emplace(Settings::current(), prepareEngineKeeper, StartupConnections::Thread::This);
    StartupConnections::Database attached = connections->takeDatabase();
    m_db = std::move(attached.database);
    m_questions = &m_db->questions();
    m_catalogue = &m_db->catalogue();
    questionText->bind(m_questions, QStringLiteral("VOPROS"));
    questionPicture->bind(m_questions, QStringLiteral("IMAG"));
    for (int i = 0; i < 4; ++i) {
        answerBoxes[i]->bind(m_questions, QStringLiteral("OTVET%1").arg(i + 1));
        correctnessPickers[i]->bind(m_questions, QStringLiteral("OT%1").arg(i + 1));
    }
    authorBox->bind(m_questions, QStringLiteral("AUTOR"));
    numberBox->bind(m_questions, QStringLiteral("NOM"));
    navigator->setDataset(m_questions);
    connect(m_questions, &Dataset::afterScroll, this, &TFTarvoIB::applyPictureRule);
    connect(m_questions, &Dataset::afterScroll, this, &TFTarvoIB::showQuestionPosition);
    // Every question is shown in its own order during a test with shuffled answers, and in the
    // stored order otherwise.
    connect(m_questions, &Dataset::afterScroll, this, [this] { runStep(this, [this] { showAnswerOrder(); }); });

    watchConnection();
    startRecorder();
    const bool connected = runStep(this, [&] { openMainConnection(attached.failure); });
    m_databaseOpened = connected;
    modeCaption->setText(QStringLiteral("Обучение"));
    state.workMode = WorkMode::Start;
    state.startDate = protocolDate(QDate::currentDate());
    state.currentQuestionTable = DefaultQuestionTable;
    if (connected && runStep(this, [this] { countStep(); }) && runStep(this, [this] { fillThemeList(); })) {
        const QSignalBlocker blocker(themeList);
        themeList->setEditText(DefaultThemeTitle);
        state.currentThemeTitle = DefaultThemeTitle;
    }
    if (attached.failure)
        return;
    if (attachedHere)
        takeEngineKeeperFrom(*connections);
    else
        m_keeperAhead = connections;  // once the window is shown
}

void TFTarvoIB::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The idle connection is attached, and the journal checked, after the window is on screen:
    // meanwhile they would only slow its appearing.
    if (StartupConnections *connections = std::exchange(m_keeperAhead, nullptr))
        QTimer::singleShot(0, this, [this, connections] { takeEngineKeeperFrom(*connections); });
}

void TFTarvoIB::takeEngineKeeperFrom(StartupConnections &connections)
{
    connections.takeKeeper(this, [this](StartupConnections::Keeper keeper) {
        runStep(this, [&] { takeEngineKeeper(std::move(keeper)); });
    });
}

// A failure of the attaching, wherever it ran, is reported here, at the step that shows it.
void TFTarvoIB::openMainConnection(const std::exception_ptr &attachFailure)
{
    if (attachFailure)
        std::rethrow_exception(attachFailure);
    m_db->openViews(DefaultQuestionTable);
}

void TFTarvoIB::takeEngineKeeper(StartupConnections::Keeper keeper)
{
    m_engineKeeper = std::move(keeper.keeper);
    if (keeper.failure)
        std::rethrow_exception(keeper.failure);
}

void TFTarvoIB::prepareEngineKeeper(Connection &keeper)
{
    // A failure is left to the recording of every test, which shows the reason; the journal window
    // shows it too.
    ResultRecorder(keeper).prepare();
}

void TFTarvoIB::fillThemeList()
{
    const QSignalBlocker blocker(themeList);
    themeList->clear();
    const int titleColumn = m_catalogue->fieldIndex(QStringLiteral("TEMA"));
    for (int row = 0, rows = m_catalogue->recordCount(); row < rows; ++row)
        themeList->addItem(m_catalogue->data(m_catalogue->index(row, titleColumn)).toString());
    m_catalogue->first();
}

void TFTarvoIB::countStep()
{
    const RowCount count = m_db->countRows(programState().currentQuestionTable);
    questionCountBox->setText(count.text);
    programState().questionCount = integerFromText(count.text);
}

Connection &TFTarvoIB::mainConnection() const
{
    return m_db->connection();
}

void TFTarvoIB::setViewsReadOnly(bool readOnly)
{
    m_db->setViewsReadOnly(readOnly);
}

void TFTarvoIB::lockStep()
{
    if (!programState().editingUnlocked)
        return;
    m_db->postPendingEdits();
    programState().lockEditing();
    // On a classroom seat the views go back to the seat's own account.
    m_db->followAccount(Settings::current());
    setViewsReadOnly(true);
    // The journal shows every participant's results; it does not stay open for the next one.
    for (TFZhurnal *journal : findChildren<TFZhurnal *>())
        journal->close();
}

void TFTarvoIB::editingDisplay()
{
    clockLabel->hide();
    modeCaption->setText(QStringLiteral("Редактирование"));
    welcomePanel->hide();
    correctnessPanel->show();
    counterPanel->show();
    resultButton->setEnabled(false);
}

bool TFTarvoIB::passwordCheck()
{
    if (!programState().editingUnlocked)
        askPassword();
    return programState().editingUnlocked;
}

void TFTarvoIB::askPassword()
{
    TPasswordDlg::ask(this);
    if (m_db)
        runStep(this, [this] { m_db->followAccount(Settings::current()); });
}

bool TFTarvoIB::postPendingQuestion()
{
    return runStep(this, [this] { m_db->postPendingEdits(); });
}

void TFTarvoIB::removeQuestionSelection()
{
    if (m_questions->filter().isEmpty())
        return;
    m_db->postPendingEdits();
    m_questions->close();
    m_questions->setFilter(QString());
    m_questions->open();
}

void TFTarvoIB::setAnswerBoxColour(int answer, const QColor &colour)
{
    DbMemo *box = answerBoxes[answer - 1];
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

QColor TFTarvoIB::answerBoxColour(int answer) const
{
    return answerBoxes[answer - 1]->palette().color(QPalette::Base);
}

void TFTarvoIB::setAnswerBoxesColour(const QColor &colour)
{
    for (int i = 1; i <= 4; ++i)
        setAnswerBoxColour(i, colour);
}

void TFTarvoIB::applyViewPreset()
{
    applyModePreset({WorkMode::View, false, QStringLiteral("Просмотр вопросов"), true, false});
}

void TFTarvoIB::applyLearningPreset()
{
    testRecord().learning.reset();  // learning is graded on the answers of this period only
    m_learningMarks = {};
    applyModePreset({WorkMode::Learning, true, QStringLiteral("Обучение"), false, true});
    answerBoxes[0]->setFocus();  // the keys choose answers at once
}

// The steps both presets share, in the order the mode table gives them.
void TFTarvoIB::applyModePreset(const ModePreset &preset)
{
    if (!postPendingQuestion())
        return;
    programState().workMode = preset.mode;
    registrationCaption->hide();
    timeGauge->hide();
    if (preset.emptyCounters) {
        gradeBox->clear();
        answeredCountBox->clear();
        correctCountBox->clear();
    }
    if (!runStep(this, [this] { removeQuestionSelection(); }))
        return;
    clock->start();
    clockLabel->show();
    modeCaption->setText(preset.caption);
    welcomePanel->hide();
    correctnessPanel->setVisible(preset.showCorrectness);
    counterPanel->show();
    resultButton->setEnabled(preset.resultEnabled);
    for (DbMemo *box : answerBoxes)
        box->setEnabled(true);
    themeList->setEnabled(true);
    setAnswerBoxesColour(Qt::white);
    if (!runStep(this, [this] { lockStep(); }))
        return;
    graphicMode->setEnabled(false);
    searchBox->setEnabled(true);
    runStep(this, [this] { m_questions->first(); });
}

void TFTarvoIB::applyPictureRule()
{
    if (!m_questions->isActive())
        return;
    const QString kind = m_questions->value(QStringLiteral("BOOLG")).toString();
    if (kind == QLatin1String("T"))
        questionPicture->show();
    else if (kind.isEmpty() || kind == QLatin1String("F"))
        questionPicture->hide();
    arrangeQuestionArea(questionText, questionPicture, !m_questions->value(QStringLiteral("VOPROS")).toString().trimmed().isEmpty());
}

void TFTarvoIB::themeSelection(const QString &text)
{
    if (testRecord().isActive())
        return;  // a registered test keeps its theme
    ProgramState &state = programState();
    if (!postPendingQuestion()) {
        // The theme stays; so does the list's text.
        const QSignalBlocker blocker(themeList);
        themeList->setEditText(state.currentThemeTitle);
        return;
    }
    QString refusal;  // a theme that is no longer there
    runStep(this, [&] {
        if (!m_catalogue->isActive())
            m_catalogue->open();
        m_catalogue->close();
        m_catalogue->open();
        // A title chosen from the list must still be in the catalogue, itself and not a longer one.
        const bool chosen = themeList->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
        if (m_catalogue->locate(QStringLiteral("TEMA"), text)
            && (!chosen || m_catalogue->value(QStringLiteral("TEMA")).toString() == text)) {
            // A name that cannot be a table is refused while the current theme stays open.
            const QString table = checkedTableName(m_catalogue->value(QStringLiteral("FAIL")).toString().trimmed());
            if (tableKind(m_db->connection(), table) != TableKind::QuestionTable) {
                refusal = QStringLiteral("Таблицы вопросов темы «%1» (%2) нет в базе данных: тема недоступна.")
                              .arg(m_catalogue->value(QStringLiteral("TEMA")).toString(), table);
                return;
            }
            state.currentQuestionTable = table;
            state.currentThemeTitle = m_catalogue->value(QStringLiteral("TEMA")).toString();
        } else if (chosen) {
            refusal = QStringLiteral("Темы «%1» больше нет в базе данных. Список тем обновлён.").arg(text);
            return;
        }
        m_questions->close();
        m_questions->setFilter(QString());  // a graded test's selection belongs to its own theme
        m_db->reopenQuestions(state.currentQuestionTable);
        endReview(testRecord());
        restoreAnswerColours();
        showQuestionPosition();
        countStep();
    });
    if (!refusal.isEmpty()) {
        showMessage(this, refusal);
        runStep(this, [this] { fillThemeList(); });
        const QSignalBlocker blocker(themeList);
        themeList->setEditText(state.currentThemeTitle);
    }
}

int TFTarvoIB::helpContext() const
{
    switch (programState().workMode) {
    case WorkMode::Start: return 100;
    case WorkMode::View: return 110;
    case WorkMode::Learning: return 120;
    case WorkMode::Testing: return 130;
    }
    return 100;
}

void TFTarvoIB::viewCommand()
{
    if (!mayLeaveTest())
        return;
    applyViewPreset();
}

void TFTarvoIB::learningCommand()
{
    if (!mayLeaveTest())
        return;
    applyLearningPreset();
}

void TFTarvoIB::tipsCommand()
{
    if (!mayLeaveTest() || !postPendingQuestion())
        return;
    if (!runStep(this, [this] { removeQuestionSelection(); }))
        return;
    for (DbMemo *box : answerBoxes)
        box->setEnabled(true);
    themeList->setEnabled(true);
    setAnswerBoxesColour(Qt::white);
    applyLearningPreset();
    graphicMode->setEnabled(false);
    (new TFSovet(this))->show();
}

void TFTarvoIB::phasingCommand()
{
    (new TFFasa(this))->show();
}

void TFTarvoIB::currentTransformerCommand()
{
    if (!mayLeaveTest() || !postPendingQuestion())
        return;
    if (!runStep(this, [this] { lockStep(); }))
        return;
    applyLearningPreset();
    runStep(this, [this] { removeQuestionSelection(); });
    (new TFTrToka(this))->show();
}

void TFTarvoIB::protocolCommand()
{
    if (!postPendingQuestion())
        return;
    const TestRecord &record = testRecord();
    // A run on screen keeps its answer colours, a graded run its disabled answers, and a test
    // from "Продолжить" on its theme and its view, which the set-up made read-only.
    const bool testing = programState().workMode == WorkMode::Testing;
    if (!testing || record.phase != RunPhase::Graded)
        for (DbMemo *box : answerBoxes)
            box->setEnabled(true);
    if (!testing || (record.phase != RunPhase::Running && record.phase != RunPhase::Graded))
        setAnswerBoxesColour(Qt::white);
    themeList->setEnabled(!record.isActive());
    if (!record.isActive() && programState().editingUnlocked
        && !runStep(this, [this] { setViewsReadOnly(true); }))
        return;
    m_protocolWindow = new TFOthtot(this);
    m_protocolWindow->setRecordingNote(recordingNote());
    m_protocolWindow->show();
}

void TFTarvoIB::exitCommand()
{
    if (askYesNo(this, QStringLiteral("Вы действительно хотите закрыть программу ?")))
        close();
}

void TFTarvoIB::databaseAccessCommand()
{
    askPassword();
}

void TFTarvoIB::editTipsCommand()
{
    if (!mayLeaveTest())
        return;
    if (!passwordCheck())
        return;
    editingDisplay();
    (new TFSovet(this))->show();
}

void TFTarvoIB::editCtSchemesCommand()
{
    if (!mayLeaveTest() || !postPendingQuestion())
        return;
    if (!runStep(this, [this] { removeQuestionSelection(); }))
        return;
    if (!passwordCheck())
        return;
    editingDisplay();
    (new TFTrToka(this))->show();
}

void TFTarvoIB::themesCommand()
{
    if (!mayLeaveTest() || !postPendingQuestion())
        return;
    if (!runStep(this, [this] { removeQuestionSelection(); }))
        return;
    passwordCheck();
    auto *themes = new TFNevTable(m_db->connection(), m_db->catalogue(), &m_db->questions(), this);
    connect(themes, &TFNevTable::accessChanged, this,
            [this] { runStep(this, [this] { m_db->followAccount(Settings::current()); }); });
    themes->show();
}

void TFTarvoIB::questionEditingCommand()
{
    if (!mayLeaveTest() || !postPendingQuestion())
        return;
    if (!programState().editingUnlocked)
        askPassword();
    programState().workMode = WorkMode::Start;
    if (programState().editingUnlocked) {
        if (!runStep(this, [this] { setViewsReadOnly(false); }))
            return;
        editingDisplay();
    } else {
        runStep(this, [this] { setViewsReadOnly(true); });
    }
}

void TFTarvoIB::journalCommand()
{
    if (!passwordCheck()) {
        showMessage(this, QStringLiteral("Журнал результатов открывается только после допуска к базе данных."));
        return;
    }
    (new TFZhurnal(this))->show();
}

void TFTarvoIB::examOptionsCommand()
{
    if (!passwordCheck())
        return;
    // An attachment of its own: storing the options commits, which the open views need not see.
    std::unique_ptr<Connection> own;
    if (!runStep(this, [&] { own = openOwnConnection(Connection::TransactionKind::ReadCommittedNowait); }))
        return;
    TFExamOptions(*own, this).exec();
    runStep(this, [&] { own->close(); });
}

void TFTarvoIB::aboutCommand()
{
    auto *about = new TFZastav(this);
    about->show();
}

void TFTarvoIB::helpCommand()
{
    showHelpTopic(helpContext());
}

void TFTarvoIB::calculatorCommand()
{
    startCalculator(this);
}

void TFTarvoIB::afterMove()
{
    restoreAnswerColours();
    if (programState().workMode == WorkMode::Learning)
        correctnessPanel->hide();
    applyPictureRule();
}

void TFTarvoIB::afterInsert()
{
    graphicMode->setEnabled(true);
    runStep(this, [this] {
        m_questions->setValue(QStringLiteral("ID"), makeIdentifier());
        countStep();
        const QString number = QString::number(programState().questionCount + 1);
        m_questions->setValue(QStringLiteral("NOM"), number);
        questionCountBox->setText(number);
    });
}

void TFTarvoIB::afterDelete()
{
    runStep(this, [this] {
        renumberQuestions(*m_questions);
        countStep();
        m_questions->first();
    });
}

void TFTarvoIB::searchByNumber(const QString &text)
{
    if (m_questions->isActive())
        runStep(this, [&] { m_questions->locate(QStringLiteral("NOM"), text); });
}

void TFTarvoIB::graphicModeClick(bool checked)
{
    runStep(this, [&] {
        const bool changing = m_questions->state() == Dataset::State::Edit
            || m_questions->state() == Dataset::State::Insert;
        if (checked) {
            questionPicture->show();
            if (!changing)
                m_questions->edit();
            m_questions->setValue(QStringLiteral("BOOLG"), QStringLiteral("T"));
        } else {
            if (!changing)
                m_questions->edit();
            questionPicture->hide();
            m_questions->setValue(QStringLiteral("BOOLG"), QStringLiteral("F"));
        }
        arrangeQuestionArea(questionText, questionPicture, !questionText->toPlainText().trimmed().isEmpty());
        m_questions->post();
    });
}

void TFTarvoIB::pictureDoubleClick()
{
    if (!questionPicture->canModify())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Загрузить рисунок вопроса"),
                                                      QString(), pictureFileFilter());
    if (!path.isEmpty())
        loadQuestionPicture(path);
}

bool TFTarvoIB::loadQuestionPicture(const QString &path)
{
    QString error;
    if (!questionPicture->loadPictureFile(path, &error)) {
        showErrorBox(this, error);
        return false;
    }
    return runStep(this, [this] { m_questions->post(); });
}

void TFTarvoIB::closeOrderly()
{
    if (m_closingBySignal)
        return;
    m_closingBySignal = true;
    requestShutdown();
    // Modal loops end first; the rest runs once they have returned to the main loop.
    closeModalWindows(this);
    QTimer::singleShot(0, this, [this] {
        closeModalWindows(this);
        close();
        QCoreApplication::exit(0);
    });
}

bool TFTarvoIB::closeOtherWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window == this || !window->isVisible() || window->windowType() == Qt::Popup
            || window->windowType() == Qt::ToolTip)
            continue;
        if (!window->close())
            return false;
    }
    return true;
}

void TFTarvoIB::closeEvent(QCloseEvent *event)
{
    const bool orderly = shutdownRequested();
    if (orderly) {
        if (testRecord().isActive())
            abandonTestRun();
    } else if (!mayLeaveTest()) {
        event->ignore();
        return;
    }
    // The other windows first: one that keeps itself open (Cancel) keeps the program open.
    if (!closeOtherWindows() && !orderly) {
        event->ignore();
        return;
    }
    if (orderly) {
        try {
            m_db->postPendingEdits();
        } catch (const DatabaseError &error) {
            qWarning().noquote() << "Вопрос не записан:" << error.message() << error.details();
        }
    } else if (!postPendingQuestion()) {
        event->ignore();  // the question stays in its edit state, nothing is lost
        return;
    }
    const auto disconnect = [this] {
        m_db->close();
        if (m_engineKeeper)
            m_engineKeeper->close();
    };
    if (orderly) {
        try {
            disconnect();
        } catch (const DatabaseError &error) {
            qWarning().noquote() << error.message() << error.details();
        }
    } else {
        runStep(this, disconnect);
    }
    event->accept();
}
