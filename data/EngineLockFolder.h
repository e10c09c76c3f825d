#pragma once

#include <QString>

// The embedded engine keeps its lock files in /tmp/firebird, which the server package gives to
// its own group alone: a user outside that group could not open any database file. Such a user
// gets a lock folder of their own (the file itself stays locked against other processes by the
// engine). Nothing changes when FIREBIRD_LOCK is set or the shared folder can be used.
// Returns the folder chosen, or an empty text when the engine's own choice stands.
QString chooseEngineLockFolder(const QString &sharedFolder = QStringLiteral("/tmp/firebird"));
