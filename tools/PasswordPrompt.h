#pragma once

#include <QString>

// Where the database creation tool takes the editing password from, never its command line, which
// every user of the machine can read: the environment variable below when it is set; otherwise a
// prompt without echo when standard input is a terminal (asked twice); otherwise the first line
// of standard input.
inline constexpr char EditingPasswordVariable[] = "MEROVALIX_EDITING_PASSWORD";

// The password, or an empty text with *problem set to what went wrong (in Russian).
QString readEditingPassword(QString *problem);

// The Firebird server administrator's name and password, as Firebird's own tools take them:
// ISC_USER and ISC_PASSWORD when set, otherwise asked (the password without echo); the name
// defaults to SYSDBA. Returns the password, or an empty text with *problem set.
QString readServerAdministrator(QString *user, QString *problem);

// The password of an existing database, to be checked: from the same places, asked once.
QString readPasswordToCheck();
