#pragma once

#include <QString>

#include <memory>

class Connection;

// The benchmarks' own database files, opened by the embedded engine as SYSDBA.
std::unique_ptr<Connection> attachBenchDatabase(const QString &path);
// Makes a new file at path with the program's tables and the default theme, and leaves connection
// attached to it. Throws DatabaseError.
void createBenchDatabase(Connection &connection, const QString &path);
