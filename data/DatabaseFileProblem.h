#pragma once

#include <QString>

class Connection;

// What the file system says about a database file of the embedded engine.
struct DatabaseFileState {
    bool folderExists = true;
    bool fileExists = true;
    bool readable = true;
    bool writable = true;

    static DatabaseFileState of(const QString &path);
};

// Where the name of the database came from, for the message.
enum class DatabaseOrigin { CommandLine, Settings, Default };

// Why a database file cannot be opened, in Russian, naming the file (or its missing folder) and where
// its name came from; empty when the file system sees nothing wrong and the engine's message stands.
QString databaseFileProblem(const QString &path, const DatabaseFileState &state, DatabaseOrigin origin,
                            const QString &settingsFile = {});

// Attaches the connection to the database of this run. When that fails for a file of the embedded
// engine that is missing, in a missing folder or without the rights the program needs, the error
// names the file and where its name came from; the engine's text stays under the details.
void attachToRunDatabase(Connection &connection);
