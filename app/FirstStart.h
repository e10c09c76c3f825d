#pragma once

#include <QString>

struct DataLocation;
struct Settings;

// When the settings point at a database file that is not there (and the command line named none),
// start-up asks the user what to begin with instead of creating anything on its own.
bool firstStartNeeded(const DataLocation &location, const Settings &settings);

enum class FirstStartKind { Demo, Empty, Existing };

struct FirstStartChoice {
    FirstStartKind kind = FirstStartKind::Demo;
    QString path;           // a file, or host:path for an existing database on a server
    QString password;       // editing password of a new database
    QString passwordAgain;
};

// The file the dialog proposes for a new database: the settings' location while it is free, else
// the first free TARVO_IB.GDB, TARVO_IB_2.GDB, ... in the data folder.
QString proposedNewDatabase(const DataLocation &location, const QString &settingsLocation);

// Why the choice cannot be carried out, in Russian; empty when it can.
QString firstStartProblem(const FirstStartChoice &choice);

// Where the file dialog of "Обзор…" starts for a path: the path itself when its folder exists, else
// the same file name in the nearest folder above that exists (the proposed folder is made only once
// the user has chosen).
QString browseStartPath(const QString &path);

// Creates the new database (and its folder) or takes the existing one, then writes its location into
// the settings file. Throws DatabaseError when the database cannot be made. Returns false when the
// settings file could not be written; the location then holds for this run only.
bool carryOutFirstStart(const FirstStartChoice &choice, DataLocation &location);
