#pragma once

#include <QString>

class QWidget;

// Where this run's settings and database are: the command line, the program's folder, the user's
// folders. Returns false when no database is found and the user must be asked.
bool locateData(const QString &databaseArgument);

// Asks the user with the first-start dialog, after locateData found nothing or the database found
// (refusedDatabase) could not be opened; the splash is hidden while it is open. Returns false when
// the user chose to quit.
bool askForData(QWidget *splash, const QString &refusedDatabase = {});

// Both: asks only when nothing is found.
bool settleDataLocation(const QString &databaseArgument, QWidget *splash);
