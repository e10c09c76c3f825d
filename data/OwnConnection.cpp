/*
 * Creates a separate, checked connection owned by the caller. Location, account and transaction
 * kind are set before attaching.
 */
#include "data/OwnConnection.h"

#include "data/DatabaseFileProblem.h"
#include "data/ProgramDatabase.h"
#include "data/Settings.h"

std::unique_ptr<Connection> openOwnConnection(Connection::TransactionKind kind)
{
    return openOwnConnection(Settings::current(), kind);
}

std::unique_ptr<Connection> openOwnConnection(const Settings &settings, Connection::TransactionKind kind)
{
    auto connection = std::make_unique<Connection>();
    setLocationAndAccount(*connection, settings);
    connection->setTransactionKind(kind);
    // Closing the last dataset does not commit here, unlike on the main connection.
    connection->setCommitWhenLastDatasetCloses(false);
    attachToRunDatabase(*connection);
    // If this throws, the unique_ptr destroys the connection.
    requireProgramDatabase(*connection);
    return connection;
}
