/*
 * Points FIREBIRD_LOCK at a folder for this user, within this process's environment, when the
 * shared one exists but is closed to them.
 */
#include "data/EngineLockFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

QString chooseEngineLockFolder(const QString &sharedFolder)
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return {};
    const QFileInfo shared(sharedFolder);
    // A missing folder also leaves the engine's choice; creating files in an existing one takes
    // both write and execute rights.
    if (!shared.exists() || (shared.isWritable() && shared.isExecutable()))
        return {};
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = base + QStringLiteral("/merovalix-firebird");
    if (!QDir().mkpath(folder))
        return {};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return folder;
}
