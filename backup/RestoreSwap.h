#pragma once

#include "backup/ServiceWork.h"

#include <QString>

// Puts a backup in place of the database at location: the copy is restored into a new file beside
// the database and validated; only then, with the database shut for new attachments and none
// open, the database file is renamed to "<name>.prev" (replacing an older one) and the restored
// file takes its name. Until that moment the live file is not touched. The database file must be
// reachable from this machine (the embedded engine's file, or a server's on this machine).
// Refusals and failures throw DatabaseError in Russian, with nothing replaced.
ServiceOutcome restoreInPlace(const QString &backupFile, const QString &location, const ServerAccount &account,
                              const ServiceProgress &progress = {});

// The name the replaced database file is kept under.
QString previousFileOf(const QString &databaseFile);
