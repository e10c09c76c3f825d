#pragma once

#include <QString>

// Where the program keeps its settings file and looks for its database.
struct DataLocation {
    QString settingsFile;      // the merovalix.ini that is read, and written by the first start
    QString dataDirectory;     // holds the database unless the settings name another; trailing separator
    QString databaseOverride;  // --database of this run: a file path or host:path; empty when not given

    bool isEmpty() const { return settingsFile.isEmpty(); }

    // The portable arrangement: settings and database beside the program.
    static DataLocation beside(const QString &programDirectory);
};

// What start-up found out about the folders it may use.
struct DataFolders {
    QString programDirectory;
    bool programDirectoryWritable = false;
    bool programInstalled = false;  // in a system folder or an installed layout: never the data folder
    QString userDataDirectory;    // the user's data folder of the program (~/.local/share/merovalix)
    QString userConfigDirectory;  // the user's configuration folder of the program (~/.config/merovalix)
};

// The database and merovalix.ini beside the program keep priority; a program folder that holds
// neither and is not writable sends both to the user's own folders. An installed program always uses
// the user's folders, also when run by root, who may write into /usr/bin.
DataLocation chooseDataLocation(const DataFolders &folders, const QString &databaseOverride);

// The name of the desktop entry (and application id) the installation puts into share/applications.
inline const QString DesktopEntryName = QStringLiteral("org.merovalix.Merovalix");

// A system folder for programs (/usr/bin, /usr/local/bin, ...), or the bin folder of an installation
// (any prefix: it has the program's desktop entry in ../share/applications).
bool isInstalledProgramDirectory(const QString &programDirectory);

// The folders of this process. Writability is asked of the file system, not guessed from ownership.
DataFolders currentDataFolders(const QString &programDirectory);

// The user's data folder of the program (~/.local/share/merovalix), whatever title the application carries.
QString userDataFolder();

// The location for the program of this process (its folder, then the user's), as the program and the
// tools that share its database find it.
DataLocation programDataLocation(const QString &databaseOverride = {});

// A --database value as typed: host:path is kept, a relative file path is taken from the current folder.
QString absoluteDatabaseArgument(const QString &argument);
