#pragma once

#include "backup/ServiceWork.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Automatic backup copies: before a theme is deleted, before questions are imported into an
// existing theme, and at a start when the newest copy is older than [backup] every_days. They go
// into backups/ beside the database, or the user's data folder when that cannot be written, named
// by date and time; the newest [backup] keep are kept.
struct CopySchedule {
    int everyDays = 7;
    int keep = 10;
};
// The [backup] section of the settings file; a missing or unusable value keeps its default.
CopySchedule readCopySchedule(const QString &settingsFile);

QString automaticCopyFolder(const QString &databaseFile, const QString &userDataFolder);

// The folder's automatic copies, newest first.
QStringList automaticCopies(const QString &folder);

// Whether the newest copy is older than the schedule allows, or there is none.
bool copyIsDue(const QString &folder, const CopySchedule &schedule, const QDateTime &now);

// Backs the database up into the folder under a name made of its file name and the time, then
// removes the oldest copies beyond keep. Returns the new copy's path; throws DatabaseError.
QString makeAutomaticCopy(const QString &location, const ServerAccount &account, const QString &folder,
                          const CopySchedule &schedule, const QDateTime &now = QDateTime::currentDateTime());
