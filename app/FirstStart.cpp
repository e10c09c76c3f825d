/*
 * Decides whether start-up has a database to open and, when it has none, checks and carries out
 * the user's choice of one. carryOutFirstStart does not repeat the checks of firstStartProblem, so
 * a choice has to pass those first. A new database is made before its location is saved, so a
 * failed creation leaves the settings file as it was.
 */
#include "app/FirstStart.h"

#include "data/DataLocation.h"
#include "data/DatabaseError.h"
#include "data/Settings.h"
#include "demo/DemoDatabase.h"

#include <QDir>
#include <QFileInfo>

// A server location counts as present, because a file test says nothing about it. An override
// skips the question even when its file does not exist.
bool firstStartNeeded(const DataLocation &location, const Settings &settings)
{
    return location.databaseOverride.isEmpty() && !isServerLocation(settings.databaseLocation)
        && !QFileInfo::exists(settings.databaseLocation);
}

QString browseStartPath(const QString &path)
{
    const QFileInfo file(path);
    QDir folder = file.absoluteDir();
    // With only C:/Data present, C:/Data/New/Base/A.GDB becomes C:/Data/A.GDB. The isRoot test
    // ends the climb when even the root is missing, as with an absent drive.
    while (!folder.exists() && !folder.isRoot())
        folder.setPath(QFileInfo(folder.path()).path());
    return folder.filePath(file.fileName());
}

QString proposedNewDatabase(const DataLocation &location, const QString &settingsLocation)
{
    // A server location is never proposed, since new databases are made only as local files, nor
    // is a name already taken.
    if (!isServerLocation(settingsLocation) && !QFileInfo::exists(settingsLocation))
        return settingsLocation;
    const QDir folder(location.dataDirectory);
    QString path = folder.filePath(DefaultDatabaseFileName);
    // The plain name is tried first, so the numbers begin at 2: with the plain name and _2 taken,
    // the result ends in _3.
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = folder.filePath(QStringLiteral("TARVO_IB_%1.GDB").arg(number));
    return path;
}

// Reports the first problem only, so the order matters: the path is judged before the passwords,
// and an existing database returns before the passwords are looked at.
QString firstStartProblem(const FirstStartChoice &choice)
{
    const QString path = choice.path.trimmed();
    if (path.isEmpty())
        return QStringLiteral("Укажите файл базы данных.");
    if (choice.kind == FirstStartKind::Existing) {
        if (isServerLocation(path))
            return {};
        if (!QDir::isAbsolutePath(path))
            return QStringLiteral("Укажите полный путь к файлу базы данных.");
        // isFile also turns down a folder, which a plain test for existence would let through.
        if (!QFileInfo(path).isFile())
            return QStringLiteral("Файл «%1» не найден.").arg(QDir::toNativeSeparators(path));
        return {};
    }
    if (isServerLocation(path) || !QDir::isAbsolutePath(path))
        return QStringLiteral("Новая база данных создаётся только в файле на этом компьютере: укажите полный путь.");
    if (QFileInfo::exists(path))
        return QStringLiteral("Файл «%1» уже существует; он не будет перезаписан. Выберите другое имя "
                              "или откройте этот файл.").arg(QDir::toNativeSeparators(path));
    if (choice.password.isEmpty())
        return QStringLiteral("Задайте пароль редактирования базы данных.");
    if (choice.password != choice.passwordAgain)
        return QStringLiteral("Пароль и его повтор не совпадают.");
    return {};
}

bool carryOutFirstStart(const FirstStartChoice &choice, DataLocation &location)
{
    // A server location is kept as typed, because cleanPath is meant for file paths. A file path
    // is tidied: C:/Data/../Base/A.GDB is saved as C:/Base/A.GDB.
    const QString path = choice.kind == FirstStartKind::Existing && isServerLocation(choice.path.trimmed())
        ? choice.path.trimmed()
        : QDir::cleanPath(choice.path.trimmed());
    if (choice.kind != FirstStartKind::Existing) {
        const QString folder = QFileInfo(path).absolutePath();
        // mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(folder))
            throw DatabaseError(QStringLiteral("Не удалось создать папку «%1».").arg(QDir::toNativeSeparators(folder)));
        if (choice.kind == FirstStartKind::Demo)
            createDemoDatabase(path, choice.password);
        else
            createEmptyDatabase(path, choice.password);
    }
    if (saveDatabaseLocation(location.settingsFile, path))
        return true;
    // The database exists by now, so a failed save is no error: the override carries the path
    // through this run.
    location.databaseOverride = path;
    return false;
}
