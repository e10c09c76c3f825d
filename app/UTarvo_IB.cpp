/*
 * Builds the main window, connects it to the database and switches the question view when another
 * theme is chosen. Construction wires the controls first; FormCreate then takes the attached
 * database, binds the controls to its question view, opens the views and fills the theme list.
 * Database steps run through runStep, whose result decides whether dependent steps follow. The
 * idle second connection is taken during construction if the window attached it itself, otherwise
 * after the first show. The current table and title live in the shared ProgramState, which changes
 * only once a new theme has passed its checks.
 */
#include "app/UTarvo_IB.h"

#include "app/MainWindowForm.h"
#include "app/WelcomePanel.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Identifier.h"
#include "data/IntegerText.h"
#include "data/MainDatabase.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "domain/AnswerSheet.h"
#include "domain/ProtocolText.h"
#include "domain/TestRecord.h"
#include "domain/ThemeCatalogue.h"
#include "exam/TestRun.h"
#include "journal/BackgroundRecorder.h"
#include "journal/ResultRecorder.h"
#include "widgets/DataControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/FormStyle.h"
#include "widgets/HelpViewer.h"
#include "widgets/RecordNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <optional>
#include <utility>

// With no connections passed on, FormCreate attaches the database itself, on the calling thread.
TFTarvoIB::TFTarvoIB(const QString &programDirectory, QWidget *parent)
    : TFTarvoIB(programDirectory, nullptr, parent)
{
}

// The empty directory stands for the program's own folder. Only a pointer to connections is kept
// until the window is shown, so the caller must keep the object alive until the idle connection
// has been taken.
TFTarvoIB::TFTarvoIB(StartupConnections &connections, QWidget *parent)
    : TFTarvoIB(QString(), &connections, parent)
{
}

TFTarvoIB::TFTarvoIB(const QString &programDirectory, StartupConnections *connections, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<TFTarvoIBForm>())
{
    setObjectName(QStringLiteral("FTarvoIB"));
    setWindowTitle(QStringLiteral("Обучающая программа"));
    applyFormStyle(this);

    ui->setupUi(this);
    connectControls();
    connectMenu();
    bindKeys();
    resize(940, 660);
    // Needs the size set just above. On an available area of 1920 by 1080 at the origin, the
    // centres (959, 539) and (469, 329) put the window at (490, 210).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Comes last because it fills and binds controls that setupUi creates. Their signals are
    // already connected by then, which is why list changes in it are made with signals blocked.
    FormCreate(programDirectory, connections);
}

// Defined here and not in the header, which only forward-declares the types held by unique_ptr;
// their deletion needs the complete types.
TFTarvoIB::~TFTarvoIB() = default;

void TFTarvoIB::connectControls()
{
    // Fires for typed characters as well as for a choice from the list, and also when code changes
    // the text. Code that only restores the text must block the list's signals.
    connect(ui->themeList, &QComboBox::editTextChanged, this, &TFTarvoIB::themeSelection);
    connect(ui->helpButton, &QPushButton::clicked, this, &TFTarvoIB::helpCommand);
    bindHelpKey(this, [this] { helpCommand(); });
    connect(ui->closeButton, &QPushButton::clicked, this, &TFTarvoIB::exitCommand);
    connect(ui->searchBox, &QLineEdit::textChanged, this, &TFTarvoIB::searchByNumber);
    // clicked, unlike toggled, is not emitted when code sets the check box, so only the user's
    // action gets here.
    connect(ui->graphicMode, &QCheckBox::clicked, this, &TFTarvoIB::graphicModeClick);
    connect(ui->questionPicture, &DbImage::doubleClicked, this, &TFTarvoIB::pictureDoubleClick);
    connect(ui->clock, &QTimer::timeout, this, &TFTarvoIB::clockTick);
    connect(ui->welcomePicture, &WelcomePicture::clicked, this, &TFTarvoIB::startClick);
    connect(ui->resultButton, &QPushButton::clicked, this, &TFTarvoIB::resultClick);
    // i is captured by value, giving each box its own number; the array counts from 0, answerClick
    // from 1.
    for (int i = 0; i < 4; ++i)
        connect(ui->answerBoxes[size_t(i)], &DbMemo::clicked, this, [this, i] { answerClick(i + 1); });
    connect(ui->navigator, &RecordNavigator::pressed, this, [this](RecordNavigator::Button which) {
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

void TFTarvoIB::FormCreate(const QString &programDirectory, StartupConnections *connections)
{
    ProgramState &state = programState();
    QString directory = programDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : programDirectory;
    directory = QDir::cleanPath(QDir(directory).absolutePath());
    QDir::setCurrent(directory);
    // cleanPath drops a trailing separator, so D:/bank/ and D:/bank are both stored as D:/bank/,
    // and file names can be appended directly.
    state.programDirectory = directory + u'/';
    if (!programDirectory.isEmpty())
        state.dataLocation = {};  // a folder given by the caller holds both settings and database

    // Filled only when the caller brought no connections. The pointer then refers to this local
    // object and is valid only until the function returns.
    std::optional<StartupConnections> attachedHere;
    if (!connections)
        connections = &attachedHere.emplace(Settings::current(), prepareEngineKeeper, StartupConnections::Thread::This);
    // A failed attachment does not stop the set-up here: the database object is still used for the
    // bindings, and the failure is carried along until openMainConnection raises it.
    StartupConnections::Database attached = connections->takeDatabase();
    m_db = std::move(attached.database);
    // Both views belong to m_db; the window keeps plain pointers that are valid only as long as
    // that object.
    m_questions = &m_db->questions();
    m_catalogue = &m_db->catalogue();
    ui->questionText->bind(m_questions, QStringLiteral("VOPROS"));
    ui->questionPicture->bind(m_questions, QStringLiteral("IMAG"));
    for (int i = 0; i < 4; ++i) {
        ui->answerBoxes[i]->bind(m_questions, QStringLiteral("OTVET%1").arg(i + 1));
        ui->correctnessPickers[i]->bind(m_questions, QStringLiteral("OT%1").arg(i + 1));
    }
    ui->authorBox->bind(m_questions, QStringLiteral("AUTOR"));
    ui->numberBox->bind(m_questions, QStringLiteral("NOM"));
    ui->navigator->setDataset(m_questions);
    connect(m_questions, &Dataset::afterScroll, this, &TFTarvoIB::applyPictureRule);
    connect(m_questions, &Dataset::afterScroll, this, &TFTarvoIB::showQuestionPosition);
    // Every question is shown in its own order during a test with shuffled answers, and in the
    // stored order otherwise.
    connect(m_questions, &Dataset::afterScroll, this, [this] { runStep(this, [this] { showAnswerOrder(); }); });

    watchConnection();
    startRecorder();
    const bool connected = runStep(this, [&] { openMainConnection(attached.failure); });
    m_databaseOpened = connected;
    ui->modeCaption->setText(QStringLiteral("Обучение"));
    state.workMode = WorkMode::Start;
    state.startDate = protocolDate(QDate::currentDate());
    state.currentQuestionTable = DefaultQuestionTable;
    // Each step runs only if the one before succeeded. countStep reads currentQuestionTable, so
    // the default table has to be set before this line.
    if (connected && runStep(this, [this] { countStep(); }) && runStep(this, [this] { fillThemeList(); })) {
        // Without the blocker, setting the text would run themeSelection and reopen the view that
        // has just been opened.
        const QSignalBlocker blocker(ui->themeList);
        ui->themeList->setEditText(DefaultThemeTitle);
        state.currentThemeTitle = DefaultThemeTitle;
    }
    if (attached.failure)
        return;
    // The local connections end with this function, so their idle connection is taken now; those
    // of the caller can wait for showEvent.
    if (attachedHere)
        takeEngineKeeperFrom(*connections);
    else
        m_keeperAhead = connections;  // once the window is shown
}

// The pointer is exchanged for null, so only the first show takes the idle connection and later
// ones, such as after restoring the window, do nothing more. The zero timer lets the event loop
// get control first.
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
    // Stored before the failure is rethrown, so that whatever connection came with it is kept by
    // the window and not destroyed with the argument.
    m_engineKeeper = std::move(keeper.keeper);
    if (keeper.failure)
        std::rethrow_exception(keeper.failure);
}

// Static and confined to its argument, because it may run on another thread while the window is
// being built; it must not touch window members.
void TFTarvoIB::prepareEngineKeeper(Connection &keeper)
{
    // A failure is left to the recording of every test, which shows the reason; the journal window
    // shows it too.
    ResultRecorder(keeper).prepare();
}

void TFTarvoIB::fillThemeList()
{
    // Clearing and filling an editable list changes its text, which would start a theme selection
    // for each change. The list is left with the first title as its text, so callers set the
    // proper one afterwards.
    const QSignalBlocker blocker(ui->themeList);
    ui->themeList->clear();
    const int titleColumn = m_catalogue->fieldIndex(QStringLiteral("TEMA"));
    for (int row = 0, rows = m_catalogue->recordCount(); row < rows; ++row)
        ui->themeList->addItem(m_catalogue->data(m_catalogue->index(row, titleColumn)).toString());
    m_catalogue->first();
}

void TFTarvoIB::countStep()
{
    const RowCount count = m_db->countRows(programState().currentQuestionTable);
    ui->questionCountBox->setText(count.text);
    programState().questionCount = integerFromText(count.text);
}

Connection &TFTarvoIB::mainConnection() const
{
    return m_db->connection();
}

void TFTarvoIB::themeSelection(const QString &text)
{
    if (testRecord().isActive())
        return;  // a registered test keeps its theme
    ProgramState &state = programState();
    // A failed post keeps the current question view open with the unsaved edit, so the list has to
    // go back to the title that belongs to it.
    if (!postPendingQuestion()) {
        // The theme stays; so does the list's text.
        const QSignalBlocker blocker(ui->themeList);
        ui->themeList->setEditText(state.currentThemeTitle);
        return;
    }
    QString refusal;  // a theme that is no longer there
    runStep(this, [&] {
        if (!m_catalogue->isActive())
            m_catalogue->open();
        // Opening again rereads the catalogue, so a theme deleted since the list was filled is
        // noticed.
        m_catalogue->close();
        m_catalogue->open();
        // A title chosen from the list must still be in the catalogue, itself and not a longer one.
        const bool chosen = ui->themeList->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
        // Typed text may settle on a longer title, a listed one may not. If the list still offers
        // "Реле" but the catalogue holds only "Реле тока", the found title differs from the text
        // and the refusal below applies.
        if (m_catalogue->locate(QStringLiteral("TEMA"), text)
            && (!chosen || m_catalogue->value(QStringLiteral("TEMA")).toString() == text)) {
            // A name that cannot be a table is refused while the current theme stays open.
            const QString table = checkedTableName(m_catalogue->value(QStringLiteral("FAIL")).toString().trimmed());
            if (tableKind(m_db->connection(), table) != TableKind::QuestionTable) {
                refusal = QStringLiteral("Таблицы вопросов темы «%1» (%2) нет в базе данных: тема недоступна.")
                              .arg(m_catalogue->value(QStringLiteral("TEMA")).toString(), table);
                return;
            }
            // Set only after the name and the kind of table have been checked, so a refused theme
            // leaves table and title in agreement with the view still open.
            state.currentQuestionTable = table;
            state.currentThemeTitle = m_catalogue->value(QStringLiteral("TEMA")).toString();
        } else if (chosen) {
            refusal = QStringLiteral("Темы «%1» больше нет в базе данных. Список тем обновлён.").arg(text);
            return;
        }
        // Typed text that matches no theme also arrives here and reopens the current table. The
        // review is ended before the colours and the position are refreshed, since both depend on
        // the phase of the test record.
        m_questions->close();
        m_questions->setFilter(QString());  // a graded test's selection belongs to its own theme
        m_db->reopenQuestions(state.currentQuestionTable);
        endReview(testRecord());
        restoreAnswerColours();
        showQuestionPosition();
        countStep();
    });
    // Handled after the step, with the old view still open. Refilling the list changes its text,
    // so the current title is put back last, again with signals blocked to avoid a new selection.
    if (!refusal.isEmpty()) {
        showMessage(this, refusal);
        runStep(this, [this] { fillThemeList(); });
        const QSignalBlocker blocker(ui->themeList);
        ui->themeList->setEditText(state.currentThemeTitle);
    }
}
