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
    m_attached.database = std::make_unique<MainDatabase>();
    m_attached.keeper = std::make_unique<Connection>();
    m_attached.keeper->setDatabase(settings.databaseLocation);
    m_attached.keeper->setAccount(settings.user, settings.password);
    m_attaching = std::async(std::launch::async, [this, settings] {
        try {
            m_attached.database->attach(settings);
        } catch (...) {
            m_attached.databaseFailure = std::current_exception();
            return;
        }
        try {
            m_attached.keeper->open();
        } catch (...) {
            m_attached.keeperFailure = std::current_exception();
        }
    });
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
