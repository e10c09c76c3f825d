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
    const bool programFolderUsed = folders.programDirectoryWritable
        || QFileInfo::exists(program.filePath(DefaultDatabaseFileName))
        || QFileInfo::exists(program.filePath(SettingsFileName));
    DataLocation location = programFolderUsed
        ? DataLocation::beside(folders.programDirectory)
        : DataLocation{withSeparator(folders.userConfigDirectory) + SettingsFileName,
                       withSeparator(folders.userDataDirectory), {}};
    location.databaseOverride = databaseOverride;
    return location;
}

DataFolders currentDataFolders(const QString &programDirectory)
{
    DataFolders folders;
    folders.programDirectory = programDirectory;
    folders.programDirectoryWritable = QFileInfo(programDirectory).isWritable();
    // The application's folders under the user's data and configuration homes, named after the program
    // whatever title the application carries.
    folders.userDataDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + ProgramFolderName;
    folders.userConfigDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + ProgramFolderName;
    return folders;
}

DataLocation programDataLocation(const QString &databaseOverride)
{
    return chooseDataLocation(currentDataFolders(QCoreApplication::applicationDirPath()), databaseOverride);
}

QString absoluteDatabaseArgument(const QString &argument)
{
    if (isServerLocation(argument))
        return argument;
    return QDir::cleanPath(QDir::current().absoluteFilePath(argument));
}
