// The main window's commands for question banks in Moodle XML.

#include "app/UTarvo_IB.h"

#include "app/MainWindowForm.h"

#include "data/Dataset.h"
#include "data/MainDatabase.h"
#include "data/OwnConnection.h"
#include "data/Settings.h"
#include "interchange/BankExport.h"
#include "interchange/BankImport.h"
#include "interchange/BankProgressDialog.h"
#include "interchange/UBankImport.h"
#include "interchange/UBankReport.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {
const QString xmlFilter = QStringLiteral("Файлы Moodle XML (*.xml);;Все файлы (*)");
}

void TFTarvoIB::importQuestionsCommand()
{
    // Both checks come before the file dialog, so a refusal costs the user no choices.
    if (!passwordCheck() || !postPendingQuestion())
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Импорт вопросов (Moodle XML)"),
                                                      programState().programDirectory, xmlFilter);
    if (file.isEmpty())
        return;
    // The dialog is given the current theme's table and title; where the questions really go is
    // read from target() after it is accepted.
    TFBankImport dialog(file, programState().currentQuestionTable, programState().currentThemeTitle, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    importQuestions(file, dialog.target());
}

// Works in two steps: the import on a connection of its own, then the main window's catch-up with
// what was stored. The report window opens whenever the first step ran, even if nothing was
// stored.
void TFTarvoIB::importQuestions(const QString &filePath, const ImportTarget &target)
{
    BankReport report;
    const bool ran = runStep(this, [&] {
        const Settings settings = Settings::current();
        report = runWithProgress(this, QStringLiteral("Импорт вопросов из файла…"), [&](const BankProgress &progress) {
            // An own attachment on the worker's thread: the import's transaction holds nothing of the main window's.
            const std::unique_ptr<Connection> connection =
                openOwnConnection(settings, Connection::TransactionKind::ReadCommittedNowait);
            BankReport imported = importBank(*connection, filePath, target, progress);
            // Closed inside the callback, so the attachment ends on the thread that opened it.
            connection->close();
            return imported;
        });
    });
    if (!ran)
        return;
    // If the import did not finish or stored nothing, the window keeps its current theme and open
    // questions.
    if (report.outcome == BankReport::Outcome::Done && report.stored > 0) {
        ProgramState &state = programState();
        runStep(this, [&] {
            if (report.newTheme) {
                m_catalogue->refresh();
                fillThemeList();
                // The new theme has to become the current one before reopenQuestions below, which
                // opens whichever table is named here.
                state.currentQuestionTable = report.table;
                state.currentThemeTitle = report.title;
                // Showing the new title must not set off the list's own change handling.
                const QSignalBlocker blocker(ui->themeList);
                ui->themeList->setEditText(report.title);
            }
            // Also done when an existing theme was the target, since it may be the very one on
            // show.
            m_db->reopenQuestions(state.currentQuestionTable);
            countStep();
        });
    }
    (new TFBankReport(report, this))->show();
}

void TFTarvoIB::exportThemeCommand()
{
    if (!passwordCheck() || !postPendingQuestion())
        return;
    // The suggested name is the table's name in lower case with .xml, in the program's folder.
    QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Экспорт темы (Moodle XML)"),
        programState().programDirectory + programState().currentQuestionTable.toLower() + QStringLiteral(".xml"),
        xmlFilter);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".xml");
    exportTheme(file);
}

void TFTarvoIB::exportTheme(const QString &filePath)
{
    BankReport report;
    const bool ran = runStep(this, [&] {
        const Settings settings = Settings::current();
        // Table and title are copied before the work starts, so the callback uses these copies and
        // does not read the program state from the worker's thread.
        const QString table = programState().currentQuestionTable;
        const QString title = programState().currentThemeTitle;
        report = runWithProgress(this, QStringLiteral("Экспорт темы в файл…"), [&](const BankProgress &progress) {
            const std::unique_ptr<Connection> connection =
                openOwnConnection(settings, Connection::TransactionKind::ServerDefault);
            // The leading colons pick the free function; without them the name would mean this
            // method, which hides it.
            BankReport exported = ::exportTheme(*connection, table, title, filePath, progress);
            connection->close();
            return exported;
        });
    });
    // The report is shown for any outcome as long as the step itself ran.
    if (ran)
        (new TFBankReport(report, this))->show();
}
