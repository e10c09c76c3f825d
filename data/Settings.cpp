#include "data/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// Server locations ("host:path") are kept as written; a relative file path is taken beside the program.
QString resolvedLocation(const QString &location, const QDir &programDir)
{
    if (location.contains(u':') || QDir::isAbsolutePath(location))
        return location;
    return programDir.filePath(location);
}
} // namespace

Settings Settings::load(const QString &programDir)
{
    const QDir dir(programDir);
    Settings settings;
    settings.databaseLocation = dir.filePath(QStringLiteral("TARVO_IB.GDB"));

    const QString path = dir.filePath(QStringLiteral("merovalix.ini"));
    if (!QFileInfo::exists(path))
        return settings;
    QSettings file(path, QSettings::IniFormat);
    const QString location = file.value(QStringLiteral("database/location")).toString().trimmed();
    if (!location.isEmpty())
        settings.databaseLocation = resolvedLocation(location, dir);
    settings.user = file.value(QStringLiteral("database/user"), settings.user).toString();
    settings.password = file.value(QStringLiteral("database/password"), settings.password).toString();
    settings.calculator = file.value(QStringLiteral("tools/calculator"), settings.calculator).toString();
    settings.passwordSuffix = file.value(QStringLiteral("editing/suffix"), settings.passwordSuffix).toString();
    return settings;
}
