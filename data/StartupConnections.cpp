#include "data/StartupConnections.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FirebirdApi.h"
#include "data/MainDatabase.h"
#include "data/Settings.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

StartupConnections::StartupConnections(const Settings &settings, KeeperJob keeperJob, Thread thread)
    : m_keeperJob(std::move(keeperJob)),
      m_databaseHandedOver(m_databaseAttached.get_future()),
      m_keeperDelivery(std::make_unique<QObject>())
{
    // Made here, so that the main database belongs to this thread.
    m_database.database = std::make_unique<MainDatabase>();
    m_keeper.keeper = std::make_unique<Connection>();
    setLocationAndAccount(*m_keeper.keeper, settings);
    if (thread == Thread::This) {
        attachDatabase(settings);
        return;
    }
    // The client library sets the process environment when it first loads; that must not race with
    // the other thread reading it.
    fb::master();
    m_attaching = std::async(std::launch::async, [this, settings, wanted = m_keeperWanted.get_future()]() mutable {
        attachDatabase(settings);
        // The idle connection waits until it is asked for: attached meanwhile, it would slow the window.
        const KeeperTaker taker = wanted.get();
        if (!taker)
            return;
        attachKeeper();
        auto keeper = std::make_shared<Keeper>(std::move(m_keeper));
        QMetaObject::invokeMethod(m_keeperDelivery.get(), [taker, keeper] { taker(std::move(*keeper)); }, Qt::QueuedConnection);
    });
}

void StartupConnections::attachDatabase(const Settings &settings)
{
    try {
        m_database.database->attach(settings);
    } catch (...) {
        m_database.failure = std::current_exception();
    }
    // From here on the database is the taker's.
    m_databaseAttached.set_value();
}

void StartupConnections::attachKeeper()
{
    try {
        m_keeper.keeper->open();
    } catch (...) {
        m_keeper.failure = std::current_exception();
        return;
    }
    if (m_keeperJob) {
        try {
            m_keeperJob(*m_keeper.keeper);
        } catch (const DatabaseError &) {
        }
    }
}

StartupConnections::~StartupConnections()
{
    if (!m_attaching.valid())
        return;
    if (!m_keeperAsked)
        m_keeperWanted.set_value({});
    m_attaching.wait();
}

StartupConnections::Database StartupConnections::takeDatabase()
{
    if (m_databaseHandedOver.valid())
        m_databaseHandedOver.get();
    return std::move(m_database);
}

void StartupConnections::takeKeeper(QObject *context, KeeperTaker taker)
{
    if (!m_attaching.valid()) {  // attaching on this thread
        attachKeeper();
        taker(std::move(m_keeper));
        return;
    }
    m_keeperAsked = true;
    m_keeperWanted.set_value([guard = QPointer<QObject>(context), taker = std::move(taker)](Keeper keeper) {
        if (guard)
            taker(std::move(keeper));
    });
}
