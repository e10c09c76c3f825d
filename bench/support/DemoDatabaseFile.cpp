/*
 * Runs the database tool as a child process and waits for it, passing the editing password through
 * the environment the child inherits.
 */
#include "support/DemoDatabaseFile.h"

#include "tools/PasswordPrompt.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

bool makeDemoDatabase(const QString &path)
{
    qputenv(EditingPasswordVariable, "bench");
    if (QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/merovalix-createdb"), {path}) != 0) {
        std::fprintf(stderr, "merovalix-createdb failed\n");
        return false;
    }
    return true;
}
