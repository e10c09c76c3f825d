// The main window's menu commands and the steps they share: the password check, the lock step
// and the editing display.
#include "app/UTarvo_IB.h"

#include "app/MainWindowForm.h"

#include "admin/Parol.h"
#include "admin/UNevTable.h"
#include "admin/USovet.h"
#include "ctexercise/UTrToka.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/MainDatabase.h"
#include "data/OwnConnection.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "domain/TestRecord.h"
#include "domain/UOthtot.h"
#include "exam/UExamOptions.h"
#include "journal/UZhurnal.h"
#include "phasing/UFasa.h"
#include "app/Zastav.h"
#include "widgets/Calculator.h"
#include "widgets/DataControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/HelpViewer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <utility>

// One table pairs each action with a member function and a single loop connects them, so a new
// command is one more row. The actions must already have been created.
void TFTarvoIB::connectMenu()
{
    const std::pair<QAction *, void (TFTarvoIB::*)()> commands[] = {
        {ui->actionView, &TFTarvoIB::viewCommand},
        {ui->actionLearning, &TFTarvoIB::learningCommand},
        {ui->actionTesting, &TFTarvoIB::testingCommand},
        {ui->actionTips, &TFTarvoIB::tipsCommand},
        {ui->actionPhasing, &TFTarvoIB::phasingCommand},
        {ui->actionCurrentTransformers, &TFTarvoIB::currentTransformerCommand},
        {ui->actionProtocol, &TFTarvoIB::protocolCommand},
        {ui->actionExit, &TFTarvoIB::exitCommand},
        {ui->actionDatabaseAccess, &TFTarvoIB::databaseAccessCommand},
        {ui->actionEditTips, &TFTarvoIB::editTipsCommand},
        {ui->actionEditCtSchemes, &TFTarvoIB::editCtSchemesCommand},
        {ui->actionThemes, &TFTarvoIB::themesCommand},
        {ui->actionEditQuestions, &TFTarvoIB::questionEditingCommand},
        {ui->actionImportQuestions, &TFTarvoIB::importQuestionsCommand},
        {ui->actionExportTheme, &TFTarvoIB::exportThemeCommand},
        {ui->actionExamOptions, &TFTarvoIB::examOptionsCommand},
        {ui->actionJournal, &TFTarvoIB::journalCommand},
        {ui->actionBackup, &TFTarvoIB::backupCommand},
        {ui->actionRestore, &TFTarvoIB::restoreCommand},
        {ui->actionCheckDatabase, &TFTarvoIB::checkDatabaseCommand},
        {ui->actionAbout, &TFTarvoIB::aboutCommand},
        {ui->actionHelp, &TFTarvoIB::helpCommand},
        {ui->actionCalculator, &TFTarvoIB::calculatorCommand},
    };
    for (const auto &[action, command] : commands)
        connect(action, &QAction::triggered, this, command);
}

int TFTarvoIB::helpContext() const
{
    // There is no default case, so a compiler can warn when a new work mode has no topic here.
    switch (programState().workMode) {
    case WorkMode::Start: return 100;
    case WorkMode::View: return 110;
    case WorkMode::Learning: return 120;
    case WorkMode::Testing: return 130;
    }
    // Reached only if the mode holds none of the four values; it falls back to the start topic.
    return 100;
}

void TFTarvoIB::viewCommand()
{
    // Asked before anything changes, so a refusal leaves the test and the display as they were.
    // The pending question needs no posting here, because applyModePreset does that itself.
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
    // The order matters: if the user stays in the test, the second call is skipped and the pending
    // edit is not posted.
    if (!mayLeaveTest() || !postPendingQuestion())
        return;
    // The preset removes the filter too, but applyLearningPreset resets the learning answers
    // before it gets that far. Doing it here lets a failure stop the command with those answers
    // intact.
    if (!runStep(this, [this] { removeQuestionSelection(); }))
        return;
    // applyModePreset can return early when a step fails; the boxes, the theme list and the
    // colours are set here so that they do not depend on it.
    for (DbMemo *box : ui->answerBoxes)
        box->setEnabled(true);
    ui->themeList->setEnabled(true);
    setAnswerBoxesColour(Qt::white);
    applyLearningPreset();
    ui->graphicMode->setEnabled(false);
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
    // Editing is locked before the preset resets the learning answers, and a failure ends the
    // command. The preset calls lockStep again, which then returns at once because editing is
    // already locked.
    if (!runStep(this, [this] { lockStep(); }))
        return;
    applyLearningPreset();
    // Returns at once if the preset has already cleared the filter. The result is not tested, so
    // the exercise window opens either way.
    runStep(this, [this] { removeQuestionSelection(); });
    (new TFTrToka(this))->show();
}

void TFTarvoIB::protocolCommand()
{
    // Unlike the commands that switch modes, this one does not ask to leave the test: a run goes
    // on behind the protocol window.
    if (!postPendingQuestion())
        return;
    const TestRecord &record = testRecord();
    // A run on screen keeps its answer colours, a graded run its disabled answers, and a test
    // from "Продолжить" on its theme and its view, which the set-up made read-only.
    const bool testing = programState().workMode == WorkMode::Testing;
    // In testing mode a Running phase enables the boxes but keeps their colours, and a Graded
    // phase changes neither. Outside testing mode the boxes are both enabled and made white.
    if (!testing || record.phase != RunPhase::Graded)
        for (DbMemo *box : ui->answerBoxes)
            box->setEnabled(true);
    if (!testing || (record.phase != RunPhase::Running && record.phase != RunPhase::Graded))
        setAnswerBoxesColour(Qt::white);
    // The theme cannot be changed while a test is active.
    ui->themeList->setEnabled(!record.isActive());
    // The views are made read-only only when no test is active and editing is unlocked;
    // editingUnlocked itself stays set. A failed step ends the command before the window is made.
    if (!record.isActive() && programState().editingUnlocked
        && !runStep(this, [this] { setViewsReadOnly(true); }))
        return;
    m_protocolWindow = new TFOthtot(this);
    m_protocolWindow->setRecordingNote(recordingNote());
    m_protocolWindow->show();
}

void TFTarvoIB::exitCommand()
{
    // A yes only starts the closing: closeEvent can still keep the window open, for instance when
    // the pending question cannot be posted.
    if (askYesNo(this, QStringLiteral("Вы действительно хотите закрыть программу ?")))
        close();
}

void TFTarvoIB::databaseAccessCommand()
{
    // Changes neither the work mode nor the display, so it does not ask to leave a test.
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
    // Comes before the password, so a refused password still leaves the pending question posted
    // and the filter removed.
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
    // The result is not tested: the themes window opens whether or not editing is unlocked.
    passwordCheck();
    // The window works on the main connection, catalogue and question view, not on an attachment
    // of its own as the exam options do.
    auto *themes = new TFNevTable(m_db->connection(), m_db->catalogue(), &m_db->questions(), this);
    // An access change made in that window is followed at once with the current settings, the same
    // step that ends askPassword.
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
    // Set whether or not the password was accepted. In Start mode the digit keys choose no answer,
    // since answering() accepts only Learning and Testing.
    programState().workMode = WorkMode::Start;
    if (programState().editingUnlocked) {
        // The views become writable before the display says so; if this fails, the editing display
        // is not shown.
        if (!runStep(this, [this] { setViewsReadOnly(false); }))
            return;
        editingDisplay();
    } else {
        runStep(this, [this] { setViewsReadOnly(true); });
    }
}

// The journal window is made a child of this window, which lockStep relies on: it finds open
// journals with findChildren and closes them.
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
    // The dialog holds a reference to the connection, and exec() returns only once it is finished,
    // so the connection is closed after its last use.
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

// Callers wrap this in runStep, since its database steps can fail. It does nothing when editing is
// already locked, so it may be called repeatedly.
void TFTarvoIB::lockStep()
{
    if (!programState().editingUnlocked)
        return;
    // Posting comes first, while editing is still unlocked and the views are still writable. If it
    // throws, nothing below runs and editing stays unlocked.
    m_db->postPendingEdits();
    programState().lockEditing();
    // On a classroom seat the views go back to the seat's own account.
    m_db->followAccount(Settings::current());
    setViewsReadOnly(true);
    // The journal shows every participant's results; it does not stay open for the next one.
    for (TFZhurnal *journal : findChildren<TFZhurnal *>())
        journal->close();
}

// Changes only what is shown. Whether the views can be written is set separately with
// setViewsReadOnly, as questionEditingCommand does.
void TFTarvoIB::editingDisplay()
{
    ui->clockLabel->hide();
    ui->modeCaption->setText(QStringLiteral("Редактирование"));
    ui->welcomePanel->hide();
    ui->correctnessPanel->show();
    ui->counterPanel->show();
    ui->resultButton->setEnabled(false);
}

// Asks only while editing is locked, so after one accepted password further commands go through
// until lockStep. The state is read again afterwards because askPassword returns nothing.
bool TFTarvoIB::passwordCheck()
{
    if (!programState().editingUnlocked)
        askPassword();
    return programState().editingUnlocked;
}

void TFTarvoIB::askPassword()
{
    TPasswordDlg::ask(this);
    // Runs whatever the outcome of the dialog, and is skipped while there is no database object.
    if (m_db)
        runStep(this, [this] { m_db->followAccount(Settings::current()); });
}
