#pragma once

#include <QString>

class Connection;

// Only a database of this program is ever changed: the program and every tool ask this before they
// write anything (journal tables, counters, upgrades, imports) into an attached database, so that a
// Firebird file of another program given by mistake is left exactly as it was.

// Empty when the attached database is one of the program's (it holds the themes catalogue TARVO_T
// and the password table PSWRD); otherwise the reason in Russian, naming the database.
QString foreignDatabaseRefusal(Connection &connection);

// Throws DatabaseError with that reason.
void requireProgramDatabase(Connection &connection);
