#pragma once

#include "data/DatabaseLocation.h"

#include <QString>

class Connection;
struct DataLocation;

inline const QString SettingsFileName = QStringLiteral("merovalix.ini");
inline const QString DefaultDatabaseFileName = QStringLiteral("TARVO_IB.GDB");

// Settings of the installation, read from an optional merovalix.ini.
struct Settings {
    QString databaseLocation;  // a file path (embedded engine) or host:path (server)
    bool databaseNamed = false;  // the location came from the settings or the command line, not the default
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("masterkey");
    QString role;              // the server role the account works through; empty: none
    // A classroom seat names the server account that editing unlocks; its password is the editing
    // password, typed at "Допуск к базе данных" and never stored.
    QString editorUser;
    QString editorRole;
    QString calculator;        // empty: the first desktop calculator found on the PATH
    QString passwordSuffix = QStringLiteral("517093");  // appended to the typed editing password

    // Missing keys keep their defaults; the location defaults to the data directory + "TARVO_IB.GDB",
    // and --database of the run overrides it.
    static Settings load(const DataLocation &location);
    // Settings and database beside the program.
    static Settings load(const QString &programDir);
    // The settings of this run: the program-wide data location, else beside the program directory.
    // While editing is unlocked on a classroom seat, the account is the editor's.
    static Settings current();

    // A seat of a classroom: a server database and an editor account other than the seat's own.
    bool editsThroughServerAccount() const;
};

// Who attaches: a server account, and the role it works through (empty: none).
struct DatabaseAccount {
    QString user;
    QString password;
    QString role;
};

// Points the connection at the settings' database, with their account.
void setLocationAndAccount(Connection &connection, const Settings &settings);

// Writes the database location into the settings file, making its folder when needed. Returns
// whether the file now holds it.
bool saveDatabaseLocation(const QString &settingsFile, const QString &location);
