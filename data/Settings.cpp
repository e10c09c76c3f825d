/*
 * Builds the settings of a run in layers and applies them to a connection. Built-in defaults come
 * first, then the keys of the INI file, then the run's own database override, each layer replacing
 * what the one before it set. current() adds a last layer, the editor's account, while editing is
 * unlocked. saveDatabaseLocation() writes back the same location key that load() reads.
 */
#include "data/Settings.h"

#include "data/Connection.h"
#include "data/DataLocation.h"
#include "data/ProgramState.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString LocationKey = QStringLiteral("database/location");

// Server locations ("host:path") are kept as written; a relative file path is taken in the data directory.
QString resolvedLocation(const QString &location, const QDir &dataDir)
{
    // A server location has to be recognised first, or "host:path" would be joined to the data
    // directory like a relative file name.
    if (isServerLocation(location) || QDir::isAbsolutePath(location))
        return location;
    return dataDir.filePath(location);
}
} // namespace

void setLocationAndAccount(Connection &connection, const Settings &settings)
{
    connection.setDatabase(settings.databaseLocation);
    connection.setAccount(settings.user, settings.password);
    connection.setRole(settings.role);
}

Settings Settings::load(const DataLocation &location)
{
    const QDir dir(location.dataDirectory);
    Settings settings;
    settings.databaseLocation = dir.filePath(DefaultDatabaseFileName);

    if (QFileInfo::exists(location.settingsFile)) {
        QSettings file(location.settingsFile, QSettings::IniFormat);
        const QString named = file.value(LocationKey).toString().trimmed();
        // A blank value counts as no value: the default file stays and databaseNamed remains
        // false.
        if (!named.isEmpty()) {
            settings.databaseLocation = resolvedLocation(named, dir);
            settings.databaseNamed = true;
        }
        // The default passed to value() applies only when the key is missing; a key that is
        // present but empty sets an empty text.
        settings.user = file.value(QStringLiteral("database/user"), settings.user).toString();
        settings.password = file.value(QStringLiteral("database/password"), settings.password).toString();
        settings.role = file.value(QStringLiteral("database/role")).toString().trimmed();
        settings.editorUser = file.value(QStringLiteral("editing/server_user")).toString().trimmed();
        settings.editorRole = file.value(QStringLiteral("editing/server_role")).toString().trimmed();
        settings.calculator = file.value(QStringLiteral("tools/calculator"), settings.calculator).toString();
        settings.passwordSuffix = file.value(QStringLiteral("editing/suffix"), settings.passwordSuffix).toString();
    }
    // Applied last so that it wins over the file. It is taken as given, without
    // resolvedLocation().
    if (!location.databaseOverride.isEmpty()) {
        settings.databaseLocation = location.databaseOverride;
        settings.databaseNamed = true;
    }
    return settings;
}

Settings Settings::load(const QString &programDir)
{
    return load(DataLocation::beside(programDir));
}

Settings Settings::current()
{
    const ProgramState &state = programState();
    Settings settings = state.dataLocation.isEmpty() ? load(state.programDirectory) : load(state.dataLocation);
    // The test must run before the account is swapped: once user equals editorUser,
    // editsThroughServerAccount() returns false.
    if (state.editingUnlocked && state.editorPassword && settings.editsThroughServerAccount()) {
        settings.user = settings.editorUser;
        settings.password = *state.editorPassword;
        settings.role = settings.editorRole;
    }
    return settings;
}

bool Settings::editsThroughServerAccount() const
{
    // Account names are compared without regard to case, so "Teacher" and "TEACHER" count as the
    // same account.
    return isServerLocation(databaseLocation) && !editorUser.isEmpty()
        && editorUser.compare(user, Qt::CaseInsensitive) != 0;
}

bool saveDatabaseLocation(const QString &settingsFile, const QString &location)
{
    if (!QDir().mkpath(QFileInfo(settingsFile).absolutePath()))
        return false;
    QSettings file(settingsFile, QSettings::IniFormat);
    file.setValue(LocationKey, location);
    // QSettings writes lazily; without sync() the status below would not yet tell whether the
    // write succeeded.
    file.sync();
    return file.status() == QSettings::NoError;
}
