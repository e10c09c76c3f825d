#pragma once

#include <QString>

// Makes the demonstration database at the path with merovalix-createdb, which is built beside the
// benchmarks. Says why on standard error and returns false when the tool fails.
bool makeDemoDatabase(const QString &path);
