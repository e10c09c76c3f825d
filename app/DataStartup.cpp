/*
 * Settles which settings file and database this run works with and leaves the answer in the shared
 * ProgramState. locateData works it out without a word to the user; askForData starts its dialog
 * from the location stored there, so locateData has to run first.
 */
#include "app/DataStartup.h"

#include "app/FirstStart.h"
#include "app/FirstStartDialog.h"
#include "data/DataLocation.h"
#include "data/ProgramState.h"
#include "data/Settings.h"

#include <QWidget>

bool locateData(const QString &databaseArgument)
{
    ProgramState &state = programState();
    // An empty argument must stay an empty override, since firstStartNeeded takes a non-empty one
    // as a database already chosen.
    const QString override = databaseArgument.isEmpty() ? QString() : absoluteDatabaseArgument(databaseArgument);
    state.dataLocation = programDataLocation(override);
    return !firstStartNeeded(state.dataLocation, Settings::load(state.dataLocation));
}

bool askForData(QWidget *splash, const QString &refusedDatabase)
{
    ProgramState &state = programState();
    if (splash)
        splash->hide();
    // The choice goes into the settings and holds from now on, also after a --database of this run.
    DataLocation location = state.dataLocation;
    // Only the copy loses its override; the program state keeps its own until the dialog is
    // accepted.
    location.databaseOverride.clear();
    FirstStartDialog dialog(location, proposedNewDatabase(location, Settings::load(location).databaseLocation));
    if (!refusedDatabase.isEmpty())
        dialog.setRefusedDatabase(refusedDatabase);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    state.dataLocation = dialog.location();
    return true;
}

bool settleDataLocation(const QString &databaseArgument, QWidget *splash)
{
    // The dialog opens only when locateData returns false.
    return locateData(databaseArgument) || askForData(splash);
}
