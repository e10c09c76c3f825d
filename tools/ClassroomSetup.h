#pragma once

#include "data/Settings.h"

#include <QString>

// What `merovalix-classroom init` sets up on a Firebird server.
struct ClassroomPlan {
    QString location;              // host[/port]:path
    DatabaseAccount administrator; // the server's administrator (SYSDBA or one with its rights)
    QString editingPassword;       // also the editor account's server password
    QString seatUser = QStringLiteral("MEROVALIX_SEAT");
    QString editorUser = QStringLiteral("MEROVALIX_EDITOR");
    QString seatSettingsFile;      // the merovalix.ini every seat gets
    enum class Content { None, Demo, Empty } create = Content::None;  // when the database is missing
};

// A user name the tool can make an account and its role of: a plain identifier of at most 26
// characters. Returns the reason in Russian when it is not.
QString classroomUserProblem(const QString &user);

// Creates the database when missing (as plan.create says), brings an existing one up to date,
// makes both accounts with their roles and rights, and writes the seat settings (mode 0600).
// Repeatable: a second run with the same plan changes nothing. Returns what was done, line by line,
// in Russian; throws DatabaseError (or std::runtime_error for the settings file) when it cannot.
QStringList setUpClassroom(const ClassroomPlan &plan);

// The seat account's password written in the settings file, when the file names this location and
// user; empty otherwise.
QString seatPasswordIn(const QString &settingsFile, const QString &location, const QString &user);
