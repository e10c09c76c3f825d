/*
 * Makes and restores backups by sending one request to the engine's service manager and following
 * its verbose output. Both directions refuse an existing target before they start, which is what
 * allows them to delete the target after a cancel or an error. A restore also needs gbak's closing
 * line to count as done, since the engine can end a broken one without an error.
 */
#include "backup/BackupService.h"

#include "backup/TableProgress.h"
#include "data/DatabaseError.h"
#include "data/ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Runs a gbak action with its verbose output turned into the share of tables done.
ServiceOutcome runGbak(ServiceManager &manager, const ServiceRequest &request, const ServiceProgress &progress,
                       const QString &inputWanted)
{
    TableProgress tables;
    return runServiceAction(manager, request, [&](const QString &line) {
        // An empty line has nothing to count, but the callback is still asked, so that a cancel is
        // noticed while the engine is silent.
        if (!line.isEmpty())
            tables.take(line);
        // Without a callback the work just goes on; this is what the default argument relies on.
        return !progress || progress(tables.percent(), line);
    }, inputWanted);
}

// The embedded engine asks for the next volume of a backup that ends too early on this process's
// own standard input, where it would wait for the user, and then ends its work without an error.
// It is given an empty input meanwhile, and a restore counts only when gbak said its last word.
class EmptyStandardInput {
public:
    // Descriptor 0 belongs to the whole process, so while this object lives all other code reads
    // the empty input too. The original is kept under a second descriptor; m_saved is -1 if that
    // failed, and the destructor then puts nothing back.
    EmptyStandardInput() : m_saved(::dup(STDIN_FILENO))
    {
        const int empty = ::open("/dev/null", O_RDONLY);
        if (empty >= 0) {
            ::dup2(empty, STDIN_FILENO);
            ::close(empty);
        }
    }
    ~EmptyStandardInput()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDIN_FILENO);
            ::close(m_saved);
        }
    }
    // A copy would restore and close the same saved descriptor a second time.
    EmptyStandardInput(const EmptyStandardInput &) = delete;
    EmptyStandardInput &operator=(const EmptyStandardInput &) = delete;

private:
    int m_saved;
};

// This line appears only in verbose output, so the restore request must keep its isc_spb_verbose
// flag.
bool lastWordOfRestore(const QString &line)
{
    return line.contains(QLatin1String("finishing, closing, and going home"));
}

// What the engine made of a file that did not come to an end is not kept.
void removeUnfinished(const QString &path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

} // namespace

// A relative path is resolved against the working directory and "." and ".." are folded away, so
// that the result can be compared, tested and extended with a suffix.
QString localFileOf(const QString &location)
{
    return QDir::cleanPath(QFileInfo(serviceAddressOf(location).database).absoluteFilePath());
}

ServiceOutcome backupDatabase(const QString &location, const ServerAccount &account, const QString &backupFile,
                              const ServiceProgress &progress)
{
    const QString target = QFileInfo(backupFile).absoluteFilePath();
    // Stays outside the try block: the handler below deletes the target, and must not do so to a
    // file that was there before.
    if (QFileInfo::exists(target))
        throw DatabaseError(QStringLiteral("Файл %1 уже существует; резервная копия его не заменяет.").arg(shown(target)));
    const ServiceAddress address = serviceAddressOf(location);
    ServiceRequest request(isc_action_svc_backup);
    request.text(isc_spb_dbname, address.database).text(isc_spb_bkp_file, target).flag(isc_spb_verbose);
    ServiceManager manager(address, account.user, account.password);
    try {
        const ServiceOutcome outcome = runGbak(manager, request, progress,
                                               QStringLiteral("Резервная копия не сделана: сервер запросил данные."));
        if (outcome == ServiceOutcome::Cancelled)
            removeUnfinished(target);
        return outcome;
    } catch (const DatabaseError &error) {
        // The engine's message is kept behind the general sentence, and its details are passed on
        // unchanged.
        removeUnfinished(target);
        throw DatabaseError(QStringLiteral("Резервная копия базы данных не сделана.\n\n") + error.message(), error.details());
    }
}

ServiceOutcome restoreBackup(const QString &backupFile, const QString &location, const ServerAccount &account,
                             const ServiceProgress &progress)
{
    const QString source = QFileInfo(backupFile).absoluteFilePath();
    const ServiceAddress address = serviceAddressOf(location);
    const QString target = localFileOf(location);
    // Checked only for the embedded engine; with a server the backup file lies on the server's
    // machine and may not be visible here.
    if (!address.server && !QFileInfo::exists(source))
        throw DatabaseError(QStringLiteral("Файл резервной копии %1 не найден.").arg(shown(source)));
    // As with the backup, this comes before the try block, so the clean-up can only meet a file
    // that this restore made.
    if (QFileInfo::exists(target))
        throw DatabaseError(QStringLiteral("Файл %1 уже существует; копия восстанавливается только в новый файл.")
                                .arg(shown(target)));
    // Serves as the message and also as the mark by which the handler below recognises an error
    // that is already worded.
    const QString refused = QStringLiteral("Копию %1 восстановить нельзя: файл обрезан, повреждён или не является "
                                           "резервной копией Firebird. Ничего не изменено.").arg(shown(source));
    ServiceRequest request(isc_action_svc_restore);
    // isc_spb_res_create makes the engine create a new database and not replace one.
    request.text(isc_spb_bkp_file, source).text(isc_spb_dbname, address.database).flag(isc_spb_verbose)
        .number(isc_spb_options, isc_spb_res_create);
    ServiceManager manager(address, account.user, account.password);
    // Must stand before the action starts; the destructor gives the input back on every way out,
    // exceptions included.
    const EmptyStandardInput noInput;
    bool finished = false;
    try {
        const ServiceOutcome outcome = runGbak(manager, request, [&](int percent, const QString &line) {
            // Noted before the callback is asked, and once true it stays true, whatever lines
            // follow.
            finished = finished || lastWordOfRestore(line);
            return !progress || progress(percent, line);
        }, refused);
        // Thrown into the handler below, which removes the partial file and lets this message
        // through as it is.
        if (outcome == ServiceOutcome::Done && !finished)
            throw DatabaseError(refused);
        if (outcome == ServiceOutcome::Cancelled)
            removeUnfinished(target);
        return outcome;
    } catch (const DatabaseError &error) {
        removeUnfinished(target);
        // Other errors are replaced by the same refusal, with the engine's words moved into the
        // details: its own details if it gave some, else its message.
        if (error.message() == refused)
            throw;
        throw DatabaseError(refused, error.details().isEmpty() ? error.message() : error.details());
    }
}
