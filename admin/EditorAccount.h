#pragma once

#include <QString>

struct Settings;

// On a classroom seat the editing password is the editor account's server password, so the server
// judges it and the seat never reads a hash it could test guesses against.

// Whether the server accepts the typed password for the editor account the seat's settings name.
// A wrong password is false; any other failure (no server, no database) is a DatabaseError.
bool editorAccepts(const Settings &seatSettings, const QString &typedPassword);

// Sets the editor's server password and the database's stored form of the editing password,
// attached as the editor (settings with the editor's account, as while editing is unlocked).
// Returns a refusal in Russian, or an empty text when both were changed.
QString changeEditorPassword(const Settings &editorSettings, const QString &newPassword);

// A password the server and this program can both hold: not empty, printable ASCII only.
// Returns the reason in Russian when it is not.
QString classroomPasswordProblem(const QString &password);

// A text as an SQL string literal: in quotes, with every quote doubled.
QString sqlStringLiteral(const QString &text);
