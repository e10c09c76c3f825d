#include "data/MainConnectionsAhead.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FirebirdApi.h"
#include "data/MainDatabase.h"
#include "data/Settings.h"

MainConnectionsAhead::MainConnectionsAhead(const Settings &settings, KeeperJob keeperJob, Thread thread)
    : m_databaseHandedOver(m_databaseAttached.get_future())
{
    // Made here, so that the main database belongs to this thread.
    m_database.database = std::make_unique<MainDatabase>();
    m_keeper.keeper = std::make_unique<Connection>();
    m_keeper.keeper->setDatabase(settings.databaseLocation);
    m_keeper.keeper->setAccount(settings.user, settings.password);
    if (thread == Thread::This) {
        attach(settings, keeperJob);
        return;
    }
    // The client library sets the process environment when it first loads; that must not race with
    // the other thread reading it.
    fb::master();
    m_attaching = std::async(std::launch::async, [this, settings, keeperJob] { attach(settings, keeperJob); });
}

void MainConnectionsAhead::attach(const Settings &settings, const KeeperJob &keeperJob)
{
    bool attached = false;
    try {
        m_database.database->attach(settings);
        attached = true;
    } catch (...) {
        m_database.failure = std::current_exception();
    }
    // From here on the database is the taker's; this thread keeps to the idle connection.
    m_databaseAttached.set_value();
    if (!attached)
        return;
    try {
        m_keeper.keeper->open();
    } catch (...) {
        m_keeper.failure = std::current_exception();
        return;
    }
    if (keeperJob) {
        try {
            keeperJob(*m_keeper.keeper);
        } catch (const DatabaseError &) {
        }
    }
}

MainConnectionsAhead::~MainConnectionsAhead()
{
    if (m_attaching.valid())
        m_attaching.wait();
}

MainConnectionsAhead::Database MainConnectionsAhead::takeDatabase()
{
    if (m_databaseHandedOver.valid())
        m_databaseHandedOver.get();
    return std::move(m_database);
}

MainConnectionsAhead::Keeper MainConnectionsAhead::takeKeeper()
{
    if (m_attaching.valid())
        m_attaching.get();
    return std::move(m_keeper);
}
