#include "app/DataStartup.h"

#include "app/FirstStart.h"
#include "app/FirstStartDialog.h"
#include "data/DataLocation.h"
#include "data/ProgramState.h"
#include "data/Settings.h"

#include <QWidget>

bool settleDataLocation(const QString &databaseArgument, QWidget *splash)
{
    ProgramState &state = programState();
    const QString override = databaseArgument.isEmpty() ? QString() : absoluteDatabaseArgument(databaseArgument);
    state.dataLocation = programDataLocation(override);
    const Settings settings = Settings::load(state.dataLocation);
    if (!firstStartNeeded(state.dataLocation, settings))
        return true;

    if (splash)
        splash->hide();
    FirstStartDialog dialog(state.dataLocation, settings.databaseLocation);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    state.dataLocation = dialog.location();
    return true;
}
