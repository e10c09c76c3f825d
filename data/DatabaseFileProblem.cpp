/*
 * Turns a failed attach to a database file into a message that names the file and what the file
 * system finds wrong with it. attachToRunDatabase() tries the engine first and inspects the file
 * after a failure. The findings in DatabaseFileState and the origin of the name then go to
 * databaseFileProblem(), whose empty answer lets the engine's own error through unchanged.
 */
#include "data/DatabaseFileProblem.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/ProgramState.h"
#include "data/Settings.h"

#include <QDir>
#include <QFileInfo>

DatabaseFileState DatabaseFileState::of(const QString &path)
{
    const QFileInfo file(path);
    return {file.absoluteDir().exists(), file.exists(), file.isReadable(), file.isWritable()};
}

namespace {

QString originText(DatabaseOrigin origin, const QString &settingsFile)
{
    switch (origin) {
    case DatabaseOrigin::CommandLine:
        return QStringLiteral("Он указан в командной строке (--database).");
    case DatabaseOrigin::Settings:
        return QStringLiteral("Он указан в файле настроек «%1» (database/location).").arg(QDir::toNativeSeparators(settingsFile));
    case DatabaseOrigin::Default:
        break;
    }
    return QStringLiteral("Здесь программа ищет базу данных, когда в настройках не указана другая.");
}

DatabaseOrigin originOf(const QString &location)
{
    const DataLocation &data = programState().dataLocation;
    // The override is compared with the location at hand, because a connection may have been
    // pointed elsewhere. It is tested before the settings, which may name a database as well.
    if (!data.databaseOverride.isEmpty() && data.databaseOverride == location)
        return DatabaseOrigin::CommandLine;
    return Settings::current().databaseNamed ? DatabaseOrigin::Settings : DatabaseOrigin::Default;
}

} // namespace

QString databaseFileProblem(const QString &path, const DatabaseFileState &state, DatabaseOrigin origin,
                            const QString &settingsFile)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString from = originText(origin, settingsFile);
    // The checks run from the outside in: a missing folder also means a missing, unreadable file,
    // and the first cause found is the one to report. The arg() with several values fills all
    // places in one pass, so a "%1" inside a path stays as it is.
    if (!state.folderExists)
        return QStringLiteral("Папки «%1» нет, поэтому файл базы данных «%2» открыть нельзя. %3")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), file, from);
    if (!state.fileExists)
        return QStringLiteral("Файл базы данных «%1» не найден. %2").arg(file, from);
    if (!state.readable)
        return QStringLiteral("Нет прав на чтение файла базы данных «%1». Попросите администратора дать вашей "
                              "учётной записи права на чтение и запись этого файла.").arg(file);
    if (!state.writable)
        return QStringLiteral("Нет прав на запись в файл базы данных «%1»: программа записывает в него результаты "
                              "тестов и изменения. Попросите администратора дать вашей учётной записи право "
                              "на запись этого файла.").arg(file);
    return {};
}

void attachToRunDatabase(Connection &connection)
{
    try {
        connection.open();
    } catch (const DatabaseError &error) {
        const QString location = connection.database();
        // The path belongs to the server's machine, so the local file system can say nothing about
        // it.
        if (isServerLocation(location))
            throw;
        const QString problem = databaseFileProblem(location, DatabaseFileState::of(location), originOf(location),
                                                    programState().dataLocation.settingsFile);
        if (problem.isEmpty())
            throw;
        // The engine's text moves under the details; when it came without details, its message
        // takes that place. The cause is passed on so that callers who act on it still can.
        throw DatabaseError(problem, error.details().isEmpty() ? error.message() : error.details(), error.cause());
    }
}
