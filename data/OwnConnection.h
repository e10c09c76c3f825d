#pragma once

#include "data/Connection.h"

#include <memory>

struct Settings;

// A window's own attachment to the program's database (password dialog, tips, current-transformer
// exercises). It names the database the settings give, so that it reaches the same file as the
// main connection whatever the current directory or the letter case of the file name.
std::unique_ptr<Connection> openOwnConnection(Connection::TransactionKind kind);
// The same with settings read beforehand: a worker thread attaches so, with the window's settings.
std::unique_ptr<Connection> openOwnConnection(const Settings &settings, Connection::TransactionKind kind);
