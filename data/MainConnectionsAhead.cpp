#include "data/MainConnectionsAhead.h"

#include "data/Connection.h"
#include "data/FirebirdApi.h"
#include "data/MainDatabase.h"
#include "data/Settings.h"

MainConnectionsAhead::MainConnectionsAhead(const Settings &settings)
{
    // The client library sets the process environment when it first loads; that must not race with
    // this thread reading it.
    fb::master();
    m_attached = unattached(settings);
    m_attaching = std::async(std::launch::async, [this, settings] { attach(m_attached, settings); });
}

MainConnectionsAhead::Attached MainConnectionsAhead::attachedNow(const Settings &settings)
{
    Attached connections = unattached(settings);
    attach(connections, settings);
    return connections;
}

MainConnectionsAhead::Attached MainConnectionsAhead::unattached(const Settings &settings)
{
    Attached connections;
    connections.database = std::make_unique<MainDatabase>();
    connections.keeper = std::make_unique<Connection>();
    connections.keeper->setDatabase(settings.databaseLocation);
    connections.keeper->setAccount(settings.user, settings.password);
    return connections;
}

void MainConnectionsAhead::attach(Attached &connections, const Settings &settings)
{
    try {
        connections.database->attach(settings);
    } catch (...) {
        connections.databaseFailure = std::current_exception();
        return;
    }
    try {
        connections.keeper->open();
    } catch (...) {
        connections.keeperFailure = std::current_exception();
    }
}

MainConnectionsAhead::~MainConnectionsAhead()
{
    if (m_attaching.valid())
        m_attaching.wait();
}

MainConnectionsAhead::Attached MainConnectionsAhead::take()
{
    if (m_attaching.valid())
        m_attaching.get();
    return std::move(m_attached);
}
