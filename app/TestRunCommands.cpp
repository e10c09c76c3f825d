// The main window's part in a test: the set-up command, the start click, answer clicks,
// "Результат", the clock with the time limit, and the answer colours after a move.
#include "app/UTarvo_IB.h"

#include "app/MainWindowForm.h"

#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "data/IntegerText.h"
#include "data/ProgramState.h"
#include "journal/JournalSchema.h"
#include "domain/ExamOptions.h"
#include "domain/TestRecord.h"
#include "exam/TestRun.h"
#include "exam/Uregistr.h"
#include "widgets/DataControls.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// Tooltip of the welcome picture while a registered test waits for its start click. It is set
// after a continued registration and cleared by the start or by giving the test up.
const QString welcomeHint = QStringLiteral("Старт тестирования");

// Lime, red past nine tenths of the time budget.
void setGaugeColour(QProgressBar *gauge, bool red)
{
    const QString sheet = red ? QStringLiteral("QProgressBar::chunk { background: #ff0000; }")
                              : QStringLiteral("QProgressBar::chunk { background: #00ff00; }");
    // Called on each gauge update, so an unchanged sheet is not set again: Qt would otherwise
    // restyle the bar every time.
    if (gauge->styleSheet() != sheet)
        gauge->setStyleSheet(sheet);
}

} // namespace

// Slots 0 to 3 take OT1 to OT4 in the stored order, whatever order the boxes show. Code that pairs
// these marks with a box must go through m_shownOrder first.
AnswerMarks TFTarvoIB::currentAnswerMarks() const
{
    AnswerMarks marks;
    for (int i = 0; i < 4; ++i)
        marks[size_t(i)] = m_questions->value(QStringLiteral("OT%1").arg(i + 1)).toString();
    return marks;
}

// Callers check first that the question view is active and not empty, so that there is a current
// record to read NOM from.
int TFTarvoIB::currentQuestionNumber() const
{
    return integerFromText(m_questions->value(QStringLiteral("NOM")).toString());
}

bool TFTarvoIB::mayLeaveTest()
{
    if (!testRecord().isActive())
        return true;
    // A run that was started is kept in the journal; a registration without a start leaves nothing.
    const QString question = testRecord().phase == RunPhase::Running
        ? QStringLiteral("Прервать тестирование? Тест будет записан в журнал как прерванный.")
        : QStringLiteral("Отменить регистрацию? Тестирование не начато, в журнал ничего не записывается.");
    if (!askYesNo(this, question))
        return false;
    abandonTestRun();
    return true;
}

void TFTarvoIB::abandonTestRun()
{
    // The phase is read before abandonTest works on the record, because it decides afterwards
    // whether there is a run to put in the journal.
    const bool running = testRecord().phase == RunPhase::Running;
    abandonTest(testRecord());  // a running test leaves its protocol
    if (running)
        recordRun(AbandonedStatus);
    ui->clock->stop();
    ui->welcomePicture->setToolTip(QString());
    showQuestionPosition();
}

// The question view restricted to the drawn questions of the registered test. The row condition
// names every drawn number; the view picks the rows by the set of numbers, which stays quick for
// thousands of them.
void TFTarvoIB::applyQuestionSelection()
{
    const TestRecord &record = testRecord();
    m_questions->close();
    // An empty list of drawn numbers means no restriction, not an empty test: the filter is
    // cleared and the view opens on the whole table.
    if (record.drawnNumbers.isEmpty())
        m_questions->setFilter(QString());  // every question
    else
        m_questions->setFilter(record.questionFilter, QStringLiteral("NOM"),
                               QSet<int>(record.drawnNumbers.cbegin(), record.drawnNumbers.cend()));
    m_questions->open();
}

void TFTarvoIB::testingCommand()
{
    // The order matters: the user is first asked about the test in progress, and only after a yes
    // is a pending question edit posted. A no or a failed post leaves the mode and the test record
    // as they are.
    if (!mayLeaveTest() || !postPendingQuestion())
        return;
    ProgramState &state = programState();
    TestRecord &record = testRecord();
    // Kept before the mode is overwritten, since a registration that ends as Closed has to bring
    // this mode back.
    const WorkMode shownBefore = state.workMode;
    state.workMode = WorkMode::Testing;
    resetForTestSetup(record);
    if (!runStep(this, [this] { removeQuestionSelection(); }))
        return;
    ui->gradeBox->clear();
    ui->answeredCountBox->clear();
    ui->correctCountBox->clear();
    if (!runStep(this, [this] { lockStep(); }))
        return;
    ui->graphicMode->setEnabled(false);
    ui->modeCaption->clear();
    ui->counterPanel->show();

    TFRegistr registration(ui->themeList->currentText(), this);
    ui->registrationCaption->setText(record.registrationNumber);
    registration.exec();
    switch (registration.outcome()) {
    case TFRegistr::Outcome::Continued:
        ui->correctnessPanel->hide();
        ui->modeCaption->setText(QStringLiteral("Тестирование"));
        ui->answeredCountBox->setText(record.countText);
        // The result is not checked: when the options cannot be read, record.options keeps its
        // previous value and the set-up goes on.
        runStep(this, [this, &record] { record.options = readExamOptions(mainConnection()); });
        ui->welcomePanel->show();
        ui->resultButton->setEnabled(false);
        ui->welcomePicture->setToolTip(welcomeHint);
        if (!runStep(this, [this] { applyQuestionSelection(); }))
            abandonTest(record);  // a view without the drawn questions cannot be graded
        ui->registrationCaption->show();
        break;
    case TFRegistr::Outcome::Cancelled:
        ui->registrationCaption->hide();
        ui->welcomePicture->setToolTip(QString());
        break;
    case TFRegistr::Outcome::Closed:
        ui->welcomePicture->setToolTip(QString());
        break;
    }

    // finishTestRun disables these boxes for the review of a graded test, so a new set-up has to
    // enable them again.
    for (DbMemo *box : ui->answerBoxes)
        box->setEnabled(true);
    restoreAnswerColours();  // the sheet is empty now: no earlier run's selections stay on show
    // Evaluated after the outcome was handled: the list stays locked while a test is registered
    // and is free again after a cancelled or abandoned one.
    ui->themeList->setEnabled(!record.isActive());
    ui->clock->stop();
    ui->timeGauge->setValue(0);
    setGaugeColour(ui->timeGauge, false);
    showQuestionPosition();
    // A second switch on the same outcome, because the focus and the mode presets must come after
    // the shared reset above, which would otherwise overwrite part of what they set.
    switch (registration.outcome()) {
    case TFRegistr::Outcome::Continued: ui->welcomePicture->setFocus(); break;  // Enter starts the run
    case TFRegistr::Outcome::Cancelled: applyViewPreset(); break;
    case TFRegistr::Outcome::Closed: restoreModeAfterRegistration(shownBefore); break;
    }
}

// testingCommand has already switched to Testing and changed the controls, so each earlier mode is
// set up anew. Start has no preset method here and is rebuilt by hand.
void TFTarvoIB::restoreModeAfterRegistration(WorkMode shownBefore)
{
    switch (shownBefore) {
    case WorkMode::Start:
        programState().workMode = WorkMode::Start;
        ui->modeCaption->setText(QStringLiteral("Обучение"));
        ui->registrationCaption->hide();
        ui->resultButton->setEnabled(false);
        ui->welcomePanel->show();
        ui->welcomePicture->setFocus();
        break;
    case WorkMode::Learning: applyLearningPreset(); break;
    // The review of an earlier test is gone with its answer sheet: browsing is what remains.
    case WorkMode::View:
    case WorkMode::Testing: applyViewPreset(); break;
    }
}

// One click serves two modes: from the start screen it leads into learning, after a registration
// it starts the test. Both then share the clock and display steps below.
void TFTarvoIB::startClick()
{
    ProgramState &state = programState();
    TestRecord &record = testRecord();
    if (state.workMode == WorkMode::Start)
        applyLearningPreset();
    // Not an else branch: the mode is read again after the learning preset. When startTest
    // refuses, the method returns before the clock or any control is touched.
    if (state.workMode == WorkMode::Testing) {
        // Only a registration starts a run, and only once.
        if (!startTest(record))
            return;
        ui->themeList->setEnabled(false);
    }
    ui->timeGauge->setVisible(record.timeLimitApplies);
    ui->clock->stop();
    // Reset before the timer starts and before showClock, so that the label begins with the new
    // run's time and not with that of the previous one.
    record.clock.reset();
    ui->resultButton->setEnabled(true);
    ui->clock->start();
    ui->clockLabel->show();
    showClock();
    ui->welcomePicture->setToolTip(QString());
    // Must follow startTest, because showAnswerOrder uses a test's own answer order only in the
    // Running or Graded phase.
    restoreAnswerColours();  // white, in the order the first question is shown in
    ui->welcomePanel->hide();
    applyPictureRule();
    showQuestionPosition();
    ui->answerBoxes[0]->setFocus();
}

// answer is the position of the clicked box, 1 to 4, not the number of the stored answer. Learning
// marks are kept by box, which is enough there because that mode shows the stored order.
void TFTarvoIB::answerClick(int answer)
{
    ProgramState &state = programState();
    TestRecord &record = testRecord();
    const size_t index = size_t(answer - 1);
    if (state.workMode == WorkMode::Learning) {
        m_learningMarks[index] = !m_learningMarks[index];
        setAnswerBoxColour(answer, m_learningMarks[index] ? selectedAnswerColour : QColor(Qt::white));
    } else if (state.workMode == WorkMode::Testing && acceptsAnswers(record) && m_questions->isActive()
               && !m_questions->isEmpty()) {
        runStep(this, [&] {
            // The sheet keeps the stored numbering whatever order the answers are shown in.
            const int stored = m_shownOrder[index];
            // With m_shownOrder {2, 0, 3, 1}, a click on box 1 gives index 0 and stored 2, so the
            // sheet toggles the answer held in OTVET3. The colour follows what toggle returns, so
            // a failure in it leaves the box as it was.
            const bool selected = record.answerSheet.toggle(currentQuestionNumber(), stored, currentAnswerMarks());
            setAnswerBoxColour(answer, selected ? selectedAnswerColour : QColor(Qt::white));
        });
    }
}

// Runs after every scroll of the question view and from restoreAnswerColours. Outside a running or
// graded test on its own question table, or with no current question, it falls back to the stored
// order.
void TFTarvoIB::showAnswerOrder()
{
    TestRecord &record = testRecord();
    AnswerOrder order = StoredAnswerOrder;
    if (programState().workMode == WorkMode::Testing
        && (record.phase == RunPhase::Running || record.phase == RunPhase::Graded)
        && record.questionTable == programState().currentQuestionTable && m_questions->isActive()
        && !m_questions->isEmpty())
        order = answerOrderOf(record, currentQuestionNumber(), *QRandomGenerator::global());
    // Most moves outside a shuffled test keep the order, and returning here spares rebinding eight
    // controls.
    if (order == m_shownOrder)
        return;
    m_shownOrder = order;
    // Text and correctness mark are bound together so that they stay a pair. The order counts from
    // 0 and the fields from 1: with {2, 0, 3, 1} the first box gets OTVET3 and its picker OT3.
    for (size_t box = 0; box < 4; ++box) {
        ui->answerBoxes[box]->bind(m_questions, QStringLiteral("OTVET%1").arg(order[box] + 1));
        ui->correctnessPickers[box]->bind(m_questions, QStringLiteral("OT%1").arg(order[box] + 1));
    }
}

void TFTarvoIB::resultClick()
{
    ProgramState &state = programState();
    if (state.workMode == WorkMode::Learning) {
        ui->correctnessPanel->show();
        // The check comes before the counters are shown, as both are read from the learning record
        // it is given.
        const LearningCheck check = checkLearningAnswer(testRecord(), m_learningMarks, currentAnswerMarks());
        ui->answeredCountBox->setText(QString::number(testRecord().learning.checked));
        ui->counterPanel->show();
        ui->correctCountBox->setText(QString::number(testRecord().learning.right));
        // Without a grade the box keeps its previous text.
        if (check.grade)
            ui->gradeBox->setText(*check.grade);
    } else if (state.workMode == WorkMode::Testing && testRecord().phase == RunPhase::Running) {
        // Reached only while the run is in progress, so a further call after grading neither
        // grades nor records the test again.
        finishTestRun();
    }
}

void TFTarvoIB::finishTestRun()
{
    TestRecord &record = testRecord();
    // Stopped before grading, so that no later tick adds time to a finished run.
    ui->clock->stop();
    for (DbMemo *box : ui->answerBoxes)
        box->setEnabled(false);
    ui->correctnessPanel->show();
    ui->counterPanel->show();
    // Grading precedes recordRun, so the journal receives the graded record; the clock and the
    // count of correct answers are likewise shown from the finished state.
    const std::optional<QString> grade = finishTest(record);
    recordRun(FinishedStatus);
    showClock();
    ui->correctCountBox->setText(record.protocolCorrect);
    ui->resultButton->setEnabled(false);
    ui->searchBox->setEnabled(true);
    if (grade)
        ui->gradeBox->setText(*grade);
    // The review begins at the last question, with its selections shown.
    if (runStep(this, [this] { m_questions->last(); }))
        afterMove();
}

void TFTarvoIB::clockTick()
{
    TestRecord &record = testRecord();
    const ClockTickOutcome tick = tickClock(record, programState().workMode);
    showClock();
    // The range is set before the value, since QProgressBar ignores a value outside its current
    // range.
    if (tick.gauge) {
        ui->timeGauge->setRange(0, tick.gauge->maximum);
        ui->timeGauge->setValue(tick.gauge->value);
        setGaugeColour(ui->timeGauge, tick.gauge->red);
    }
    // The run is graded through the same path as the button, which also stops the clock. Only then
    // does the message appear, so the time spent reading it does not count, and the protocol
    // follows.
    if (tick.endsRun && record.phase == RunPhase::Running) {
        resultClick();
        showMessage(this, QStringLiteral("Время тестирования истекло."));
        protocolCommand();
    }
}

void TFTarvoIB::showClock()
{
    // A run with a time limit counts down what is left; otherwise the clock shows the time taken.
    const std::optional<qint64> left = remainingSeconds(testRecord());
    // The test is on the optional, not on the number: with 0 seconds left the remaining time is
    // still shown, not the time taken.
    ui->clockLabel->setText(left ? remainingTimeText(*left) : testRecord().clock.text());
}

void TFTarvoIB::showQuestionPosition()
{
    const TestRecord &record = testRecord();
    const bool counting = programState().workMode == WorkMode::Testing
        && (record.phase == RunPhase::Running || record.phase == RunPhase::Graded) && m_questions->isActive()
        && !m_questions->isEmpty();
    if (!counting) {
        ui->questionGroup->setTitle(QStringLiteral("Вопросы и ответы:"));
        return;
    }
    // currentRow counts from 0, so row 0 of a view with 20 records reads as question 1 of 20. The
    // total is that of the filtered view, which during a test holds the drawn questions.
    QString title = QStringLiteral("Вопрос %1 из %2").arg(m_questions->currentRow() + 1).arg(m_questions->recordCount());
    if (asksForSeveralAnswers(record, currentAnswerMarks()))
        title += QStringLiteral(".   Отметьте все правильные ответы");
    ui->questionGroup->setTitle(title);
}

void TFTarvoIB::restoreAnswerColours()
{
    // Marks and colours are cleared before any check, so each early return below leaves white
    // boxes and no learning selection.
    m_learningMarks = {};
    setAnswerBoxesColour(Qt::white);
    // The order has to be settled before the sheet is read back, because the colours are placed
    // through m_shownOrder. If the binding fails, no selection is shown rather than one on the
    // wrong box.
    if (!runStep(this, [this] { showAnswerOrder(); }))
        return;
    const TestRecord &record = testRecord();
    // The answer sheet belongs to the questions of its own theme.
    if (programState().workMode != WorkMode::Testing || record.questionTable != programState().currentQuestionTable
        || !m_questions->isActive() || m_questions->isEmpty())
        return;
    // The reverse of answerClick: each box looks up its stored answer. With m_shownOrder {2, 0, 3,
    // 1} and only stored answer 2 selected, box 1 turns aqua and the others stay white.
    runStep(this, [this, &record] {
        const AnswerSelection selected = record.answerSheet.selection(currentQuestionNumber());
        for (int i = 1; i <= 4; ++i)
            setAnswerBoxColour(i, selected[size_t(m_shownOrder[size_t(i - 1)])] ? selectedAnswerColour : QColor(Qt::white));
    });
}
