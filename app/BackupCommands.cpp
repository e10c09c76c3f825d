// The main window's commands for backups: a copy in Firebird's own format, the restore of a copy
// in place of the database, the engine's validation, and the automatic copies before work whose
// mistakes cannot be taken back.

#include "app/UTarvo_IB.h"

#include "app/MainWindowForm.h"

#include "backup/AutomaticCopies.h"
#include "backup/BackupService.h"
#include "backup/RestoreSwap.h"
#include "backup/ServiceProgressDialog.h"
#include "backup/Validation.h"
#include "data/BeforeIrreversibleChange.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/DataLocation.h"
#include "data/MainDatabase.h"
#include "data/Settings.h"
#include "journal/BackgroundRecorder.h"
#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {
const QString backupFilter = QStringLiteral("Резервные копии Firebird (*.fbk);;Все файлы (*)");

ServerAccount accountOf(const Settings &settings)
{
    return {settings.user, settings.password};
}

QString userBackupFolder()
{
    return userDataFolder();
}

QString settingsFile()
{
    const ProgramState &state = programState();
    // Until a data location has been set, the settings file is looked for beside the program.
    return state.dataLocation.isEmpty() ? DataLocation::beside(state.programDirectory).settingsFile
                                        : state.dataLocation.settingsFile;
}

// The dialogs open beside the database when this machine sees its folder.
QString databaseFolder()
{
    const QString folder = QFileInfo(localFileOf(Settings::current().databaseLocation)).absolutePath();
    // A folder that is not found on this machine gives way to the program's own, so the dialogs
    // have a place to open.
    return QFileInfo(folder).isDir() ? folder : programState().programDirectory;
}

// An automatic copy that fails is told once a run; the work it came before goes on.
void warnOnce(QWidget *parent, const QString &message)
{
    static bool warned = false;
    // exchange returns the old value while setting the flag: the first call gets false and shows
    // the message, later ones get true and return.
    if (std::exchange(warned, true))
        return;
    showMessage(parent, QStringLiteral("Автоматическая резервная копия не сделана; работа продолжается.\n\n") + message);
}
} // namespace

void TFTarvoIB::backupCommand()
{
    // Checked from left to right, so a failed password check ends the command before the pending
    // question is touched.
    if (!passwordCheck() || !postPendingQuestion())
        return;
    const QString suggested = QDir(databaseFolder()).filePath(
        QStringLiteral("TARVO_IB_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm")) + QStringLiteral(".fbk"));
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Резервная копия базы данных"), suggested, backupFilter);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".fbk");
    backupTo(file);
}

// Sets an existing file aside, runs the backup behind a progress window and returns true only when
// the copy was completed.
bool TFTarvoIB::backupTo(const QString &file)
{
    const Settings settings = Settings::current();
    // The dialog has asked before an existing file is replaced; it is kept until the new copy is whole.
    const QString kept = file + QStringLiteral(".old");
    const bool replacing = QFileInfo::exists(file);
    // The older .old file goes first because QFile::rename does not overwrite. The comma drops the
    // result of remove, so the rename alone decides: if it fails, nothing has been written to the
    // target and the command stops.
    if (replacing && !(QFile::remove(kept), QFile::rename(file, kept))) {
        showMessage(this, QStringLiteral("Файл %1 занят и не может быть заменён.").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    // Starts as cancelled so that a step that breaks off before the assignment cannot pass for a
    // finished copy.
    ServiceOutcome outcome = ServiceOutcome::Cancelled;
    const bool ran = runStep(this, [&] {
        outcome = runServiceWithProgress(this, QStringLiteral("Резервная копия базы данных…"), [&](const ServiceProgress &progress) {
            return backupDatabase(settings.databaseLocation, accountOf(settings), file, progress);
        });
    });
    const bool done = ran && outcome == ServiceOutcome::Done;
    // The file set aside is deleted only after a finished copy.
    if (replacing)
        done ? QFile::remove(kept) : QFile::rename(kept, file);
    if (done)
        showMessage(this, QStringLiteral("Резервная копия сделана: %1").arg(QDir::toNativeSeparators(file)));
    return done;
}

void TFTarvoIB::restoreCommand()
{
    // A restore replaces the data under the whole program, so a running test is asked about too,
    // unlike for a backup.
    if (!passwordCheck() || !mayLeaveTest() || !postPendingQuestion())
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Восстановить из копии"),
                                                      databaseFolder(), backupFilter);
    if (file.isEmpty())
        return;
    if (!askYesNo(this, QStringLiteral("База данных будет заменена содержимым копии %1. Текущий файл сохранится "
                                       "с окончанием .prev. Продолжить?").arg(QDir::toNativeSeparators(file))))
        return;
    if (restoreFrom(file))
        showMessage(this, QStringLiteral("База данных восстановлена из копии. Прежний файл сохранён как %1.")
                              .arg(QFileInfo(previousFileOf(localFileOf(Settings::current().databaseLocation))).fileName()));
}

// Takes the program off the database, swaps the file and attaches again. The order matters: other
// windows are closed first, then the recorder, the main database and the engine keeper, and only
// then does the restore start. The result tells about the restore alone, not about the reopening
// after it.
bool TFTarvoIB::restoreFrom(const QString &file)
{
    if (!closeOtherWindows())
        return false;
    const Settings settings = Settings::current();
    // This program's own attachments go first: the swap waits for none but refuses while any is open.
    m_recorder.reset();
    // Pending edits are posted while the main database is still open; after close there would be
    // nothing to post them to.
    if (!runStep(this, [this] {
            m_db->postPendingEdits();
            m_db->close();
            if (m_engineKeeper)
                m_engineKeeper->close();
        }))
        return false;
    ServiceOutcome outcome = ServiceOutcome::Cancelled;
    const bool ran = runStep(this, [&] {
        outcome = runServiceWithProgress(this, QStringLiteral("Восстановление базы данных из копии…"), [&](const ServiceProgress &progress) {
            return restoreInPlace(file, settings.databaseLocation, accountOf(settings), progress);
        });
    });
    // Whatever happened, the window works on the database that is now in place.
    startRecorder();
    ProgramState &state = programState();
    // Back to the table a freshly started program uses, as the restored database need not contain
    // the one that was open.
    state.currentQuestionTable = ProgramState{}.currentQuestionTable;
    if (runStep(this, [&] {
            m_db->open(settings, state.currentQuestionTable);
            // The keeper is built anew from the same settings as the main database, since the old
            // one was closed before the swap.
            m_engineKeeper = std::make_unique<Connection>();
            setLocationAndAccount(*m_engineKeeper, settings);
            m_engineKeeper->open();
            prepareEngineKeeper(*m_engineKeeper);
            countStep();
            fillThemeList();
        })) {
        // Setting the text below must not look like the user choosing a theme, so the list's
        // signals are held until the end of the block.
        const QSignalBlocker blocker(ui->themeList);
        state.currentThemeTitle = ProgramState{}.currentThemeTitle;
        ui->themeList->setEditText(state.currentThemeTitle);
    }
    return ran && outcome == ServiceOutcome::Done;
}

void TFTarvoIB::checkDatabaseCommand()
{
    if (!passwordCheck())
        return;
    QString text;
    // An empty text means the check did not run to its end, and then no report is shown.
    if (runStep(this, [&] { text = checkDatabaseReport(); }) && !text.isEmpty())
        showMessage(this, text);
}

QString TFTarvoIB::checkDatabaseReport()
{
    const Settings settings = Settings::current();
    ValidationReport report;
    const ServiceOutcome outcome = runServiceWithProgress(this, QStringLiteral("Проверка базы данных…"), [&](const ServiceProgress &progress) {
        ServiceOutcome result = ServiceOutcome::Done;
        // checkDatabase hands back two things: the report as its return value and the outcome
        // through the pointer. The outcome is passed on to the progress runner, the report is kept
        // for the text below.
        report = checkDatabase(settings.databaseLocation, accountOf(settings), progress, &result);
        return result;
    });
    return outcome == ServiceOutcome::Done ? report.text() : QString();
}

void TFTarvoIB::automaticCopy(const QString &what)
{
    const Settings settings = Settings::current();
    // A server's database is copied on the server by its administrator (merovalix-backup): a seat's
    // account may not back it up, and the engine would write the copy on the server's disks.
    if (isServerLocation(settings.databaseLocation))
        return;
    // The work that asked for the copy may come from another form, so the progress window belongs
    // to whichever window is active.
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    try {
        // The callback's progress argument is left unused, and the callback has no cancelled
        // outcome: it either returns Done or throws.
        runServiceWithProgress(parent, QStringLiteral("Резервная копия %1…").arg(what), [&](const ServiceProgress &) {
            const QString folder = automaticCopyFolder(localFileOf(settings.databaseLocation), userBackupFolder());
            makeAutomaticCopy(settings.databaseLocation, accountOf(settings), folder, readCopySchedule(settingsFile()));
            return ServiceOutcome::Done;
        });
    } catch (const DatabaseError &error) {
        // A DatabaseError stops here and becomes a warning, so the caller goes on with its work
        // without a copy.
        warnOnce(parent, error.message());
    }
}

void TFTarvoIB::installAutomaticCopies()
{
    setBeforeIrreversibleChange([this](const QString &what) { automaticCopy(what); });
    // The hook holds a pointer to this window and is emptied when the window goes. By the time
    // destroyed is emitted the form's own members are gone, so the lambda captures nothing.
    connect(this, &QObject::destroyed, [] { setBeforeIrreversibleChange({}); });
}

void TFTarvoIB::dailyCopyStep()
{
    const Settings settings = Settings::current();
    if (isServerLocation(settings.databaseLocation))
        return;
    // The server check above comes first because this folder is worked out from a local file.
    const QString folder = automaticCopyFolder(localFileOf(settings.databaseLocation), userBackupFolder());
    // Asks whether a copy is due before any progress window appears. The argument completes the
    // title, giving «Резервная копия за день…».
    if (copyIsDue(folder, readCopySchedule(settingsFile()), QDateTime::currentDateTime()))
        automaticCopy(QStringLiteral("за день"));
}
