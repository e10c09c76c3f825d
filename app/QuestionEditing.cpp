// Question browsing and editing in the main window: after a move, an insertion or a deletion,
// the search by number, the graphic mode and the question picture.
#include "app/UTarvo_IB.h"

#include "app/MainWindowForm.h"
#include "app/QuestionArea.h"

#include "admin/QuestionNumbering.h"
#include "data/Dataset.h"
#include "data/IdRoutine.h"
#include "data/ProgramState.h"
#include "widgets/BmpPicture.h"
#include "widgets/DataControls.h"
#include "widgets/ErrorBox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>

void TFTarvoIB::applyPictureRule()
{
    if (!m_questions->isActive())
        return;
    const QString kind = m_questions->value(QStringLiteral("BOOLG")).toString();
    // "T" shows the picture, "F" or an empty field hides it, and any other value leaves the box as
    // it was.
    if (kind == QLatin1String("T"))
        ui->questionPicture->show();
    else if (kind.isEmpty() || kind == QLatin1String("F"))
        ui->questionPicture->hide();
    // Must follow the show or hide above, because the arrangement depends on whether the picture
    // is hidden. Text made only of spaces counts as none.
    arrangeQuestionArea(ui->questionText, ui->questionPicture, !m_questions->value(QStringLiteral("VOPROS")).toString().trimmed().isEmpty());
}

void TFTarvoIB::afterMove()
{
    restoreAnswerColours();
    // The panel is hidden on each move, so one opened for the previous question does not stay for
    // the next.
    if (programState().workMode == WorkMode::Learning)
        ui->correctnessPanel->hide();
    applyPictureRule();
}

void TFTarvoIB::afterInsert()
{
    ui->graphicMode->setEnabled(true);
    runStep(this, [this] {
        // The new question gets its identifier, then a number one above the count: with a
        // questionCount of 12, NOM and the count box both become "13".
        m_questions->setValue(QStringLiteral("ID"), makeIdentifier());
        countStep();
        const QString number = QString::number(programState().questionCount + 1);
        m_questions->setValue(QStringLiteral("NOM"), number);
        ui->questionCountBox->setText(number);
    });
}

void TFTarvoIB::afterDelete()
{
    runStep(this, [this] {
        // Numbers are closed up before the count is taken, and the view then returns to the first
        // question.
        renumberQuestions(*m_questions);
        countStep();
        m_questions->first();
    });
}

void TFTarvoIB::searchByNumber(const QString &text)
{
    // The result of locate is not used, so a number that is not found brings no message from here.
    if (m_questions->isActive())
        runStep(this, [&] { m_questions->locate(QStringLiteral("NOM"), text); });
}

void TFTarvoIB::graphicModeClick(bool checked)
{
    runStep(this, [&] {
        // edit() is called only if the record is not already being edited or inserted, so a new
        // question stays an insertion. The post at the end also writes its other pending changes.
        const bool changing = m_questions->state() == Dataset::State::Edit
            || m_questions->state() == Dataset::State::Insert;
        if (checked) {
            ui->questionPicture->show();
            if (!changing)
                m_questions->edit();
            m_questions->setValue(QStringLiteral("BOOLG"), QStringLiteral("T"));
        } else {
            if (!changing)
                m_questions->edit();
            ui->questionPicture->hide();
            m_questions->setValue(QStringLiteral("BOOLG"), QStringLiteral("F"));
        }
        arrangeQuestionArea(ui->questionText, ui->questionPicture, !ui->questionText->toPlainText().trimmed().isEmpty());
        m_questions->post();
    });
}

void TFTarvoIB::pictureDoubleClick()
{
    // A double click does nothing while the picture cannot be modified.
    if (!ui->questionPicture->canModify())
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Загрузить рисунок вопроса"),
                                                      QString(), pictureFileFilter());
    // Cancelling the file dialog gives an empty path and changes nothing.
    if (!path.isEmpty())
        loadQuestionPicture(path);
}

// True only when the picture was loaded and the question posted; a file that fails to load shows
// its error and posts nothing.
bool TFTarvoIB::loadQuestionPicture(const QString &path)
{
    QString error;
    if (!ui->questionPicture->loadPictureFile(path, &error)) {
        showErrorBox(this, error);
        return false;
    }
    return runStep(this, [this] { m_questions->post(); });
}
