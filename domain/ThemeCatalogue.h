#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Connection;
class Dataset;

// Creating and deleting a question theme: its catalogue row and its question table go together,
// in one step of the main connection's transaction, committed at the end; a failure of either
// leaves neither. Both return the text of a refusal for the user (nothing has been written then),
// or an empty text when the work is done. A failure of the server throws DatabaseError after the
// work has been undone.

// The refusal of a new theme's entries (either empty, or a table name that is not a plain
// identifier), or an empty text.
QString newThemeRefusal(const QString &tableName, const QString &title);

// Appends the catalogue row of a new theme and posts it: FAIL the checked name, TEMA the title
// cut to 64 characters, ID as given.
void postThemeRow(Dataset &catalogue, const QString &tableName, const QString &title, const QString &id);

// Whether a table of that name exists, and whether it has the question layout.
enum class TableKind { Missing, QuestionTable, Other };
TableKind tableKind(Connection &connection, const QString &table);

// The catalogue view gets FAIL = the name upper-cased, TEMA = the title cut to 64 characters,
// ID = makeId() at that moment; then the question table is created.
QString createTheme(Connection &connection, Dataset &catalogue, const QString &tableName,
                    const QString &title, const std::function<QString()> &makeId);

// Deletes the theme of the catalogue's current row: its catalogue row first, committed at once, then
// its question table in a second transaction, so that a crash at any moment leaves a catalogue
// that lists only whole themes. The default table, the table the question view shows and
// anything without the question layout are refused. The question view, when given, has its
// pending edit posted and is closed around the drop and opened again. afterStep is called as each
// step is reached (tests stop the process there).
enum class ThemeDeletionStep { RowDeleted, RowCommitted, TableDropped, TableCommitted };
QString deleteCurrentTheme(Connection &connection, Dataset &catalogue, Dataset *questionView,
                           const std::function<void(ThemeDeletionStep)> &afterStep = {});

// Drops every table of the question layout that the catalogue does not list (left by a deletion
// that was cut short), except the default table and the shown one. Returns the names dropped.
QStringList dropUnlistedQuestionTables(Connection &connection, const QString &shownTable);
