#pragma once

#include <QString>

class Connection;

// True when the typed text is the database-editing password held in the first row of PSWRD
// (hashed or, in older databases, in clear). An empty PSWRD accepts nothing.
bool editingPasswordAccepted(Connection &connection, const QString &typedText);
