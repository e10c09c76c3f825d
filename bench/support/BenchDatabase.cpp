/*
 * Sets the path and account on a connection before it is used, then either attaches to an existing
 * file or creates a new one.
 */
#include "support/BenchDatabase.h"

#include "data/Connection.h"
#include "data/Schema.h"

namespace {

void useBenchAccount(Connection &connection, const QString &path)
{
    connection.setDatabase(path);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
}

} // namespace

std::unique_ptr<Connection> attachBenchDatabase(const QString &path)
{
    auto connection = std::make_unique<Connection>();
    useBenchAccount(*connection, path);
    connection->open();
    return connection;
}

void createBenchDatabase(Connection &connection, const QString &path)
{
    useBenchAccount(connection, path);
    connection.create();
    // The tables come first, because the default row needs one of them.
    createSchema(connection);
    insertDefaultCatalogueRow(connection);
}
