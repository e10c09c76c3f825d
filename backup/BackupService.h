#pragma once

#include "backup/ServiceWork.h"

#include <QString>

// Backups in Firebird's own format, made and restored by the engine's services: a file location
// by the embedded engine of this process, host:path by the server (the backup file then lies on
// the server's machine). A backup is taken from the engine's snapshot, so seats keep working
// meanwhile, and `gbak -c` restores it anywhere. Failures throw DatabaseError in Russian.

// Writes the backup of the database at location into backupFile, which must not exist; a
// cancelled or failed backup leaves no file behind.
ServiceOutcome backupDatabase(const QString &location, const ServerAccount &account, const QString &backupFile,
                              const ServiceProgress &progress = {});

// Restores backupFile into a new database at location, which must not exist; a cancelled or
// failed restore leaves no file behind.
ServiceOutcome restoreBackup(const QString &backupFile, const QString &location, const ServerAccount &account,
                             const ServiceProgress &progress = {});

// The file of a location as this machine sees it (the path on the server for host:path).
QString localFileOf(const QString &location);
