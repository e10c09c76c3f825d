/*
 * Replaces a live database by a restored backup in an order that leaves the long work harmless.
 * The copy is restored and checked under a temporary name while the live file stays as it is; then
 * the database is shut and two renames swap the files. Each step that fails undoes what came
 * before it: the temporary file is removed before the swap begins, and later the old name and the
 * online mode are brought back.
 */
#include "backup/RestoreSwap.h"

#include "backup/BackupService.h"
#include "backup/Validation.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/ServiceManager.h"
#include "data/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <ibase.h>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The location of another file on the same engine: host:path keeps its host.
QString sameEngine(const QString &location, const QString &file)
{
    // Cuts the database part off the end and keeps what stands before it: "host:/db/a.fdb" with
    // the file "/db/a.fdb.restored" becomes "host:/db/a.fdb.restored". Without a server the file
    // alone is the location.
    const ServiceAddress address = serviceAddressOf(location);
    return address.server ? location.left(location.size() - address.database.size()) + file : file;
}

// The other attachments the engine lists, as "user (address, program)" lines.
QStringList otherAttachments(const QString &location, const ServerAccount &account)
{
    // The query leaves out this connection itself and the engine's own system attachments, which
    // would otherwise look like users to be sent away.
    Connection connection;
    connection.setDatabase(location);
    connection.setAccount(account.user, account.password);
    connection.open();
    Statement others(connection, QStringLiteral(
        "SELECT TRIM(MON$USER), TRIM(COALESCE(MON$REMOTE_ADDRESS, '')), TRIM(COALESCE(MON$REMOTE_PROCESS, '')) "
        "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    others.execute();
    QStringList lines;
    for (const QVariantList &row : others.rows()) {
        QStringList where;
        // Empty parts are skipped: user SYSDBA with no address and the program isql gives "SYSDBA
        // (isql)", and with neither just "SYSDBA".
        for (int column : {1, 2})
            if (!row.at(column).toString().isEmpty())
                where.append(row.at(column).toString());
        lines.append(where.isEmpty() ? row.at(0).toString()
                                     : row.at(0).toString() + QStringLiteral(" (") + where.join(QStringLiteral(", ")) + u')');
    }
    // Must be closed before the caller goes on to shut the database, since an open attachment
    // makes that fail.
    connection.close();
    return lines;
}

// Shuts the database for everybody, failing at once when an attachment is still open; or brings it online.
void setShutdown(const QString &location, const ServerAccount &account, bool shut)
{
    const ServiceAddress address = serviceAddressOf(location);
    ServiceManager manager(address, account.user, account.password);
    ServiceRequest request(isc_action_svc_properties);
    request.text(isc_spb_dbname, address.database);
    if (shut) {
        // Full shutdown admits no attachment at all, so nobody can open the file between the
        // shutdown and the renames.
        request.byte(isc_spb_prp_shutdown_mode, isc_spb_prp_sm_full);
        // Zero seconds of waiting: the action fails at once instead of holding the user up until
        // others leave.
        request.number(isc_spb_prp_attachments_shutdown, 0);
    } else {
        request.byte(isc_spb_prp_online_mode, isc_spb_prp_sm_normal);
    }
    // The callback never cancels, so the outcome can only be Done and is not looked at; failures
    // arrive as exceptions.
    runServiceAction(manager, request, [](const QString &) { return true; },
                     QStringLiteral("Сервер запросил данные при смене режима базы данных."));
}

void renameOver(const QString &from, const QString &to)
{
    // rename(2) replaces the target in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw DatabaseError(QStringLiteral("Не удалось переименовать %1 в %2.").arg(shown(from), shown(to)));
}

// Built here and thrown by the callers, so that the early check and the failed shutdown give the
// same message; the count goes into the text, the list into the details.
DatabaseError attachedRefusal(const QStringList &others)
{
    return DatabaseError(QStringLiteral("Восстановить копию сейчас нельзя: к базе данных подключены другие рабочие места "
                                        "или программы (%1). Попросите их выйти из программы и повторите. "
                                        "База данных не изменена.").arg(others.size()),
                         others.join(u'\n'));
}

} // namespace

QString previousFileOf(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".prev");
}

ServiceOutcome restoreInPlace(const QString &backupFile, const QString &location, const ServerAccount &account,
                              const ServiceProgress &progress)
{
    const QString live = localFileOf(location);
    // The renames are done by this process, so the file must be visible here, even if the server
    // could reach it.
    if (!QFileInfo::exists(live))
        throw DatabaseError(QStringLiteral("Файл базы данных %1 не виден с этого компьютера: восстановите копию на "
                                           "компьютере сервера (merovalix-backup --restore).").arg(shown(live)));
    // An early refusal that spares the user a long restore. It guarantees nothing for later; the
    // shutdown below is what settles that nobody is attached.
    const QStringList others = otherAttachments(location, account);
    if (!others.isEmpty())
        throw attachedRefusal(others);

    // Lies in the same folder as the live file, because a rename works only within one file
    // system.
    const QString restored = live + QStringLiteral(".restored");
    // restoreBackup refuses an existing target, so a leftover would block each later attempt.
    QFile::remove(restored);  // left by a restore that was cut short
    const QString restoredLocation = sameEngine(location, restored);
    // restoreBackup has already removed its file by then, and the live database has not been shut,
    // so there is nothing to undo.
    if (restoreBackup(backupFile, restoredLocation, account, progress) == ServiceOutcome::Cancelled)
        return ServiceOutcome::Cancelled;
    try {
        const ValidationReport report = checkDatabase(restoredLocation, account);
        if (!report.healthy())
            throw DatabaseError(QStringLiteral("Восстановленная копия не прошла проверку, база данных не заменена.\n\n")
                                + report.text());
        // The shutdown waits until the copy has passed its check, so seats are locked out only for
        // the time of the renames.
        try {
            setShutdown(location, account, true);
        } catch (const DatabaseError &) {
            // Somebody attached since the list was read?
            const QStringList attached = otherAttachments(location, account);
            // An empty list means that the shutdown failed for some other reason, and the engine's
            // own error is then the one to report.
            if (attached.isEmpty())
                throw;
            throw attachedRefusal(attached);
        }
    } catch (...) {
        // Reached by a failed check and by a failed shutdown alike; the live file still has its
        // name, so only the copy is removed.
        QFile::remove(restored);
        throw;
    }

    // The shutdown is recorded in the database file and travels with it to the ".prev" name. The
    // restored file was never shut, so it can be opened as soon as it has the live name.
    const QString previous = previousFileOf(live);
    try {
        renameOver(live, previous);
    } catch (...) {
        // The live file kept its name but is shut by now; without this nobody could open it again.
        setShutdown(location, account, false);
        QFile::remove(restored);
        throw;
    }
    try {
        renameOver(restored, live);
    } catch (...) {
        // The old file gets its name back first, because the call after it addresses the database
        // by location.
        renameOver(previous, live);
        setShutdown(location, account, false);
        throw;
    }
    // The kept file opens again as it was, should it be wanted.
    setShutdown(sameEngine(location, previous), account, false);
    return ServiceOutcome::Done;
}
