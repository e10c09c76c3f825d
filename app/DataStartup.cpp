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
    const QString override = databaseArgument.isEmpty() ? QString() : absoluteDatabaseArgument(databaseArgument);
    state.dataLocation = programDataLocation(override);
    return !firstStartNeeded(state.dataLocation, Settings::load(state.dataLocation));
}

bool askForData(QWidget *splash)
{
    ProgramState &state = programState();
    if (splash)
        splash->hide();
    FirstStartDialog dialog(state.dataLocation, Settings::load(state.dataLocation).databaseLocation);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    state.dataLocation = dialog.location();
    return true;
}

bool settleDataLocation(const QString &databaseArgument, QWidget *splash)
{
    return locateData(databaseArgument) || askForData(splash);
}
