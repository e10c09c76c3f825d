/*
 * Decides where the settings file and the database folder lie: beside the program or in the user's
 * own folders. programDataLocation() gathers facts about the process in currentDataFolders() and
 * hands them to chooseDataLocation(), which looks for existing files beside the program and then
 * fills a DataLocation. Directories in the result end with a separator, so file names are appended
 * to them directly.
 */
#include "data/DataLocation.h"

#include "data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString ProgramFolderName = QStringLiteral("/merovalix");

QString withSeparator(const QString &directory)
{
    // cleanPath() drops a trailing slash before one is added, so "/opt/app" and "/opt/app/" both
    // give "/opt/app/".
    return QDir::cleanPath(directory) + u'/';
}
} // namespace

DataLocation DataLocation::beside(const QString &programDirectory)
{
    const QString directory = withSeparator(programDirectory);
    return {directory + SettingsFileName, directory, {}};
}

DataLocation chooseDataLocation(const DataFolders &folders, const QString &databaseOverride)
{
    const QDir program(folders.programDirectory);
    // An installed program is ruled out first, whatever its folder holds. Otherwise one of three
    // facts is enough: a read-only folder with just a settings file in it still counts as the data
    // folder.
    const bool programFolderUsed = !folders.programInstalled
        && (folders.programDirectoryWritable || QFileInfo::exists(program.filePath(DefaultDatabaseFileName))
            || QFileInfo::exists(program.filePath(SettingsFileName)));
    DataLocation location = programFolderUsed
        ? DataLocation::beside(folders.programDirectory)
        : DataLocation{withSeparator(folders.userConfigDirectory) + SettingsFileName,
                       withSeparator(folders.userDataDirectory), {}};
    // The override is carried along in both cases and has no say in the choice of folders.
    location.databaseOverride = databaseOverride;
    return location;
}

bool isInstalledProgramDirectory(const QString &programDirectory)
{
    static const QStringList systemFolders = {
        QStringLiteral("/usr/bin"),   QStringLiteral("/usr/sbin"),       QStringLiteral("/bin"),
        QStringLiteral("/sbin"),      QStringLiteral("/usr/local/bin"),  QStringLiteral("/usr/local/sbin"),
        QStringLiteral("/usr/games"), QStringLiteral("/usr/local/games")};
    const QFileInfo folder(programDirectory);
    // canonicalFilePath() resolves links but is empty for a folder that does not exist, so the
    // cleaned path stands in.
    const QString canonical = folder.canonicalFilePath().isEmpty() ? QDir::cleanPath(programDirectory)
                                                                   : folder.canonicalFilePath();
    // Both spellings are tested: a listed folder may itself be a link to one outside the list.
    if (systemFolders.contains(canonical) || systemFolders.contains(QDir::cleanPath(programDirectory)))
        return true;
    const QDir bin(canonical);
    return bin.dirName() == u"bin"
        && QFileInfo::exists(bin.filePath(QStringLiteral("../share/applications/") + DesktopEntryName
                                          + QStringLiteral(".desktop")));
}

DataFolders currentDataFolders(const QString &programDirectory)
{
    DataFolders folders;
    folders.programDirectory = programDirectory;
    folders.programDirectoryWritable = QFileInfo(programDirectory).isWritable();
    folders.programInstalled = isInstalledProgramDirectory(programDirectory);
    // The application's folders under the user's data and configuration homes, named after the program
    // whatever title the application carries.
    folders.userDataDirectory = userDataFolder();
    folders.userConfigDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + ProgramFolderName;
    return folders;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + ProgramFolderName;
}

DataLocation programDataLocation(const QString &databaseOverride)
{
    // applicationDirPath() needs the application object, so this must not run before it is
    // constructed.
    return chooseDataLocation(currentDataFolders(QCoreApplication::applicationDirPath()), databaseOverride);
}

QString absoluteDatabaseArgument(const QString &argument)
{
    // Taken as a file name, "srv:/db/base" would become a path below the current folder.
    if (isServerLocation(argument))
        return argument;
    return QDir::cleanPath(QDir::current().absoluteFilePath(argument));
}
