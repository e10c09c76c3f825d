// The main window's side of the results journal: every ended test is kept on this computer and
// recorded in the background, and the window says while any waits.
#include "app/UTarvo_IB.h"

#include "data/Dataset.h"
#include "data/IntegerText.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "journal/BackgroundRecorder.h"
#include "journal/PendingResults.h"
#include "app/RunResult.h"
#include "domain/TestRecord.h"
#include "domain/UOthtot.h"
#include "widgets/ErrorBox.h"

#include <QLabel>
#include <QStatusBar>

// Can be called again, for instance after the settings change: the label is made once, while the
// recorder is replaced each time.
void TFTarvoIB::startRecorder()
{
    if (!journalStateLabel) {
        journalStateLabel = new QLabel(this);
        journalStateLabel->setObjectName(QStringLiteral("journalStateLabel"));
        statusBar()->addWidget(journalStateLabel, 1);
    }
    // The assignment destroys an earlier recorder, and its connections go with it, so no signal
    // arrives twice.
    m_recorder = std::make_unique<BackgroundRecorder>(Settings::current(), PendingResults::defaultFolder());
    connect(m_recorder.get(), &BackgroundRecorder::pendingCountChanged, this, &TFTarvoIB::showRecordingState);
    connect(m_recorder.get(), &BackgroundRecorder::waiting, this, [this](const QString &why) {
        journalStateLabel->setToolTip(why);
    });
    connect(m_recorder.get(), &BackgroundRecorder::refused, this, [this](const QString &, const QString &message) {
        showErrorBox(this, QStringLiteral("Результат теста не записан в журнал результатов.\n\n") + message);
    });
    // Results may be waiting before this recorder sends its first signal, so the count is shown at
    // once.
    showRecordingState();
}

// startRecorder must have run before, as the result goes straight to m_recorder. Call it while the
// question view and the test record still belong to the ended run, since both are read here.
void TFTarvoIB::recordRun(const QString &status)
{
    // The question view holds exactly the questions of the run.
    QList<AskedQuestion> questions;
    const int numberColumn = m_questions->fieldIndex(QStringLiteral("NOM"));
    const int idColumn = m_questions->fieldIndex(QStringLiteral("ID"));
    // A view that is not active counts as zero rows, and the result is then submitted without
    // questions. The row count is taken once, before the loop.
    for (int row = 0, rows = m_questions->isActive() ? m_questions->recordCount() : 0; row < rows; ++row) {
        AskedQuestion asked;
        asked.number = integerFromText(m_questions->data(m_questions->index(row, numberColumn)).toString());
        asked.questionId = m_questions->data(m_questions->index(row, idColumn)).toString();
        questions << asked;
    }
    // The server takes its own clock's end unless this one is earlier (a test recorded late).
    const TestResult result = resultOfRun(testRecord(), programState().startDate, status,
                                          QDateTime::currentDateTime(), questions);
    m_recorder->submit(result);
}

// Speaks of the current test alone, found by its key, while the status line counts every waiting
// result. It is empty without a key, before startRecorder, and once the result is no longer
// pending.
QString TFTarvoIB::recordingNote() const
{
    const QString &key = testRecord().key;
    if (key.isEmpty() || !m_recorder || !m_recorder->isPending(key))
        return {};
    return QStringLiteral("Результат сохранён на этом компьютере и будет записан в журнал результатов, "
                          "как только связь с базой данных позволит.");
}

// Runs on each change of the count and needs the label, which startRecorder makes before it
// connects the signal.
void TFTarvoIB::showRecordingState()
{
    const int waiting = m_recorder ? m_recorder->pendingCount() : 0;
    // An empty text at zero makes the line disappear; with 2 results waiting it gives the number
    // 2.
    journalStateLabel->setText(
        waiting == 0 ? QString()
                     : QStringLiteral("Ждут записи в журнал результатов: %1. Они сохранены на этом компьютере "
                                      "и будут записаны сами.").arg(waiting));
    // An open protocol window is refreshed too, so its note goes away as soon as this test's
    // result is recorded.
    if (m_protocolWindow)
        m_protocolWindow->setRecordingNote(recordingNote());
}
