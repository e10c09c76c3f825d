#pragma once

#include <QString>
#include <optional>

struct DatabaseAccount;

// Creates a complete database at path: every table of the program, the demo question banks with
// their catalogue rows, tips, current-transformer exercises and the editing password, stored only
// as its hash. An existing file is never touched; on any failure the half-made file is removed.
// Throws DatabaseError.
// path may name a server's database (host:path); account: the settings' account when none is given.
void createDemoDatabase(const QString &path, const QString &password, const DatabaseAccount *account = nullptr);

// The same tables with no content but the default question table's catalogue row and the password.
void createEmptyDatabase(const QString &path, const QString &password, const DatabaseAccount *account = nullptr);

