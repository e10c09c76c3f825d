#pragma once

#include <QString>

class QWidget;

// Decides where this run's settings and database are (the command line, the program's folder, the
// user's folders) and, when no database is found, asks the user with the first-start dialog; the
// splash is hidden while it is open. Returns false when the user chose to quit.
bool settleDataLocation(const QString &databaseArgument, QWidget *splash);
