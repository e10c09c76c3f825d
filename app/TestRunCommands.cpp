// The main window's part in a test: the set-up command, the start click, answer clicks,
// "Результат", the clock with the time limit, and the answer colours after a move.
#include "app/UTarvo_IB.h"

#include "app/WelcomePanel.h"
#include "data/Dataset.h"
#include "data/IntegerText.h"
#include "data/ProgramState.h"
#include "testing/TestRun.h"
#include "testing/Uregistr.h"
#include "widgets/DataControls.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

const QColor aqua(0, 255, 255);
const QString welcomeHint = QStringLiteral("Старт тестирования");

// Lime, red past nine tenths of the time budget.
void setGaugeColour(QProgressBar *gauge, bool red)
{
    const QString sheet = red ? QStringLiteral("QProgressBar::chunk { background: #ff0000; }")
                              : QStringLiteral("QProgressBar::chunk { background: #00ff00; }");
    if (gauge->styleSheet() != sheet)
        gauge->setStyleSheet(sheet);
}

} // namespace

AnswerMarks TFTarvoIB::currentAnswerMarks() const
{
    AnswerMarks marks;
    for (int i = 0; i < 4; ++i)
        marks[size_t(i)] = m_questions->value(QStringLiteral("OT%1").arg(i + 1)).toString();
    return marks;
}

int TFTarvoIB::currentQuestionNumber() const
{
    return integerFromText(m_questions->value(QStringLiteral("NOM")).toString());
}

void TFTarvoIB::testingCommand()
{
    if (!postPendingQuestion())
        return;
    ProgramState &state = programState();
    TestRecord &record = state.testRecord;
    state.workMode = WorkMode::Testing;
    resetForTestSetup(record);
    if (!runStep(this, [this] { removeQuestionSelection(); }))
        return;
    gradeBox->clear();
    answeredCountBox->clear();
    correctCountBox->clear();
    if (!runStep(this, [this] { lockStep(); }))
        return;
    graphicMode->setEnabled(false);
    modeCaption->clear();
    counterPanel->show();

    TFRegistr registration(themeList->currentText(), this);
    registrationCaption->setText(record.registrationNumber);
    registration.exec();
    switch (registration.outcome()) {
    case TFRegistr::Outcome::Continued:
        correctnessPanel->hide();
        modeCaption->setText(QStringLiteral("Тестирование"));
        answeredCountBox->setText(record.countText);
        welcomePanel->show();
        resultButton->setEnabled(false);
        welcomePicture->setToolTip(welcomeHint);
        runStep(this, [this, &record] {
            m_questions->close();
            m_questions->setFilter(record.questionFilter);
            m_questions->open();
        });
        registrationCaption->show();
        break;
    case TFRegistr::Outcome::Cancelled:
        registrationCaption->hide();
        break;
    case TFRegistr::Outcome::Closed:
        break;
    }

    for (DbMemo *box : answerBoxes)
        box->setEnabled(true);
    themeList->setEnabled(true);
    clock->stop();
    timeGauge->setValue(0);
    setGaugeColour(timeGauge, false);
}

void TFTarvoIB::startClick()
{
    ProgramState &state = programState();
    if (state.workMode == WorkMode::Start)
        applyLearningPreset();
    if (state.workMode == WorkMode::Testing)
        themeList->setEnabled(false);
    timeGauge->setVisible(state.testRecord.timeLimitApplies);
    clock->stop();
    state.testRecord.clock.reset();
    resultButton->setEnabled(true);
    clock->start();
    clockLabel->show();
    welcomePicture->setToolTip(QString());
    setAnswerBoxesColour(Qt::white);
    welcomePanel->hide();
    applyPictureRule();
}

void TFTarvoIB::answerClick(int answer)
{
    ProgramState &state = programState();
    const size_t index = size_t(answer - 1);
    if (state.workMode == WorkMode::Learning) {
        m_learningMarks[index] = !m_learningMarks[index];
        setAnswerBoxColour(answer, m_learningMarks[index] ? aqua : QColor(Qt::white));
    } else if (state.workMode == WorkMode::Testing && m_questions->isActive() && !m_questions->isEmpty()) {
        runStep(this, [&] {
            const bool selected =
                state.testRecord.answerSheet.toggle(currentQuestionNumber(), answer - 1, currentAnswerMarks());
            setAnswerBoxColour(answer, selected ? aqua : QColor(Qt::white));
        });
    }
}

void TFTarvoIB::resultClick()
{
    ProgramState &state = programState();
    TestRecord &record = state.testRecord;
    std::optional<QString> grade;
    if (state.workMode == WorkMode::Learning) {
        correctnessPanel->show();
        const LearningCheck check = checkLearningAnswer(record, m_learningMarks, currentAnswerMarks());
        answeredCountBox->setText(QString::number(record.learning.checked));
        counterPanel->show();
        correctCountBox->setText(QString::number(record.learning.right));
        grade = check.grade;
    } else if (state.workMode == WorkMode::Testing) {
        clock->stop();
        for (DbMemo *box : answerBoxes)
            box->setEnabled(false);
        correctnessPanel->show();
        counterPanel->show();
        grade = finishTest(record);
        correctCountBox->setText(record.protocolCorrect);
        resultButton->setEnabled(false);
        searchBox->setEnabled(true);
        // The review begins at the last question, with its selections shown.
        if (runStep(this, [this] { m_questions->last(); }))
            afterMove();
    } else {
        return;
    }
    if (grade)
        gradeBox->setText(*grade);
}

void TFTarvoIB::clockTick()
{
    ProgramState &state = programState();
    const ClockTickOutcome tick = tickClock(state.testRecord, state.workMode);
    clockLabel->setText(state.testRecord.clock.text());
    if (tick.endsRun)
        resultClick();
    if (tick.gauge) {
        timeGauge->setRange(0, tick.gauge->maximum);
        timeGauge->setValue(tick.gauge->value);
        setGaugeColour(timeGauge, tick.gauge->red);
    }
}

void TFTarvoIB::restoreAnswerColours()
{
    m_learningMarks = {};
    setAnswerBoxesColour(Qt::white);
    if (programState().workMode != WorkMode::Testing || !m_questions->isActive() || m_questions->isEmpty())
        return;
    runStep(this, [this] {
        const AnswerSelection selected = programState().testRecord.answerSheet.selection(currentQuestionNumber());
        for (int i = 1; i <= 4; ++i)
            setAnswerBoxColour(i, selected[size_t(i - 1)] ? aqua : QColor(Qt::white));
    });
}
