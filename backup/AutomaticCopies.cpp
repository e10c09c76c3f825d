/*
 * Names, finds, dates and rotates backup copies in one folder. The file names are the only record:
 * the time in a name decides the order, whether a new copy is due and which copies are removed,
 * while the files' own timestamps are not read. A new copy is written first, and old ones go only
 * after it has succeeded.
 */
#include "backup/AutomaticCopies.h"

#include "backup/BackupService.h"
#include "data/DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>

namespace {
const QString FolderName = QStringLiteral("backups");
const QString TimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
// Only files named as this program names its copies are ever removed by the rotation.
const QRegularExpression copyName(QStringLiteral("^.+_(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:_\\d+)?\\.fbk$"));

// A missing key, text that is no number, zero and negative values all give the fallback. So keep
// is at least 1, and the rotation does not start at the newest copy.
int positiveSetting(const QSettings &file, const QString &key, int fallback)
{
    bool ok = false;
    const int value = file.value(key).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// Takes the time without the counter: "base_2024-03-05_10-20-30_2.fbk" gives 10:20:30 on 5 March
// 2024.
QDateTime timeOf(const QString &fileName)
{
    return QDateTime::fromString(copyName.match(fileName).captured(1), TimeFormat);
}

// Creates the folder when it is absent, so asking has a side effect; mkpath also succeeds for a
// folder that exists.
bool writableFolder(const QString &folder)
{
    return QDir().mkpath(folder) && QFileInfo(folder).isWritable();
}
} // namespace

CopySchedule readCopySchedule(const QString &settingsFile)
{
    CopySchedule schedule;
    if (!QFileInfo::exists(settingsFile))
        return schedule;
    const QSettings file(settingsFile, QSettings::IniFormat);
    schedule.everyDays = positiveSetting(file, QStringLiteral("backup/every_days"), schedule.everyDays);
    schedule.keep = positiveSetting(file, QStringLiteral("backup/keep"), schedule.keep);
    return schedule;
}

QString automaticCopyFolder(const QString &databaseFile, const QString &userDataFolder)
{
    const QString beside = QFileInfo(databaseFile).absoluteDir().filePath(FolderName);
    // The fallback folder is not tested here; makeAutomaticCopy does that before it writes.
    return writableFolder(beside) ? beside : QDir(userDataFolder).filePath(FolderName);
}

QStringList automaticCopies(const QString &folder)
{
    QStringList copies;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.fbk")}, QDir::Files)) {
        if (copyName.match(name).hasMatch())
            copies.append(QDir(folder).filePath(name));
    }
    // By the time in the name; the name breaks ties, so "_2" of the same second comes later.
    std::sort(copies.begin(), copies.end(), [](const QString &a, const QString &b) {
        const QDateTime ta = timeOf(QFileInfo(a).fileName()), tb = timeOf(QFileInfo(b).fileName());
        return ta != tb ? ta > tb : a > b;
    });
    return copies;
}

bool copyIsDue(const QString &folder, const CopySchedule &schedule, const QDateTime &now)
{
    const QStringList copies = automaticCopies(folder);
    // The emptiness test must come first, as first() needs an element. With everyDays 7, a copy of
    // 1 March 10:00 makes the next one due from 8 March 10:00 on, that moment included.
    return copies.isEmpty() || timeOf(QFileInfo(copies.first()).fileName()).addDays(schedule.everyDays) <= now;
}

QString makeAutomaticCopy(const QString &location, const ServerAccount &account, const QString &folder,
                          const CopySchedule &schedule, const QDateTime &now)
{
    if (!writableFolder(folder))
        throw DatabaseError(QStringLiteral("Папку для резервных копий %1 не удалось создать.").arg(QDir::toNativeSeparators(folder)));
    const QString base = QFileInfo(localFileOf(location)).completeBaseName() + u'_' + now.toString(TimeFormat);
    QString path = QDir(folder).filePath(base + QStringLiteral(".fbk"));
    // backupDatabase refuses a file that exists, so a free name is sought: a second copy within
    // the same second gets "_2", the next "_3".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(base + QStringLiteral("_%1.fbk").arg(n));
    // A failure throws from here, before the rotation, so no older copy is lost to a backup that
    // was not made.
    backupDatabase(location, account, path);
    const QStringList copies = automaticCopies(folder);
    // The list is newest first, so the indexes from keep on are the oldest: with keep 10 and 11
    // copies, only index 10 goes.
    for (qsizetype i = schedule.keep; i < copies.size(); ++i)
        QFile::remove(copies.at(i));
    return path;
}
