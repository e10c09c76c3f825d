#pragma once

#include "interchange/BankReport.h"

#include <QString>

class Connection;

// Where imported questions go: a new theme (its table name and title, under the rules of the
// themes window) or the end of an existing theme's question table.
struct ImportTarget {
    bool newTheme = false;
    QString tableName;
    QString title;
};

// Imports a Moodle XML question file, reading it as a stream. The questions go in one
// transaction of the connection: a malformed file, a cancel (progress answering false), a
// failure of the server or a file without one question the program can take stores nothing;
// a new theme's table is dropped again then. Refusals and skipped questions are in the report;
// a failure of the server throws DatabaseError after everything was undone.
BankReport importBank(Connection &connection, const QString &filePath, const ImportTarget &target,
                      const BankProgress &progress = {});

// ID of the imported question at the position (1, 2, ...): the ID routine's value at the start of
// the import followed by the position in base 36, filling 16 characters, so that ID order is the
// order of the file.
QString importedQuestionId(const QString &base, int position);
