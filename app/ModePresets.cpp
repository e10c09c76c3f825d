// The presets each work mode applies to the main window, and the steps they share: the question
// view's selection, its read-only state and the answer boxes' colours.
#include "app/UTarvo_IB.h"

#include "app/MainWindowForm.h"

#include "data/Dataset.h"
#include "data/MainDatabase.h"
#include "data/ProgramState.h"
#include "domain/TestRecord.h"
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

void TFTarvoIB::setViewsReadOnly(bool readOnly)
{
    m_db->setViewsReadOnly(readOnly);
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

bool TFTarvoIB::postPendingQuestion()
{
    return runStep(this, [this] { m_db->postPendingEdits(); });
}

void TFTarvoIB::setAnswerBoxColour(int answer, const QColor &colour)
{
    setAnswerBackground(ui->answerBoxes[size_t(answer - 1)], colour);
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
    ui->answerBoxes[0]->setFocus();  // the keys choose answers at once
}

// The steps both presets share, in the order the mode table gives them.
void TFTarvoIB::applyModePreset(const ModePreset &preset)
{
    if (!postPendingQuestion())
        return;
    programState().workMode = preset.mode;
    ui->registrationCaption->hide();
    ui->timeGauge->hide();
    if (preset.emptyCounters) {
        ui->gradeBox->clear();
        ui->answeredCountBox->clear();
        ui->correctCountBox->clear();
    }
    if (!runStep(this, [this] { removeQuestionSelection(); }))
        return;
    ui->clock->start();
    ui->clockLabel->show();
    ui->modeCaption->setText(preset.caption);
    ui->welcomePanel->hide();
    ui->correctnessPanel->setVisible(preset.showCorrectness);
    ui->counterPanel->show();
    ui->resultButton->setEnabled(preset.resultEnabled);
    for (DbMemo *box : ui->answerBoxes)
        box->setEnabled(true);
    ui->themeList->setEnabled(true);
    setAnswerBoxesColour(Qt::white);
    if (!runStep(this, [this] { lockStep(); }))
        return;
    ui->graphicMode->setEnabled(false);
    ui->searchBox->setEnabled(true);
    runStep(this, [this] { m_questions->first(); });
}
