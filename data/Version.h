#pragma once

#include <QString>

// The program's version, set once in the build (CMake's project version).
QString programVersion();

// The line --version prints for one of the programs.
QString versionLine(const QString &program);
