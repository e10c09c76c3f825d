#pragma once

#include <QString>
#include <QStringList>

class Connection;

// The rights of a classroom's two server accounts, each given through a role of its own.
// The seat reads the bank (question tables, catalogue, tips, current-transformer exercises), the
// mark of complete statistics counters, and records the tests it takes through the recording
// procedure, and nothing else. The editor does what the program's editing windows and the journal
// do, in this database only.
struct ClassroomRoles {
    QString seatRole;
    QString editorRole;
};

// The role an account works through: its name followed by "_ROLE".
QString roleOf(const QString &user);

// The question tables the catalogue lists that exist, upper-cased, plain identifiers only.
QStringList questionTablesOf(Connection &connection);

// Makes the roles when missing and gives them their rights on every table there is now; a theme made
// later is given to both roles by the trigger MEROVALIX_NOVAYA_TEMA as it is created. Repeatable.
// Runs in the connection's transaction; the caller commits.
void grantClassroomRights(Connection &connection, const ClassroomRoles &roles);
