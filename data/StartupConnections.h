#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>

class Connection;
class MainDatabase;
class QObject;
struct Settings;

// The main window's two connections (its database and the idle one that keeps the engine's file
// open), attached on another core while the splash is shown and the window is built: the engine's
// first attachment is the slowest step of start-up. The database is handed over as soon as it is
// attached. The idle connection is attached only when asked for (the window asks once it is on
// screen), its job is run, and it is handed over from the event loop, without holding the window up.
// Made on the main thread, after the data location is settled; its end waits for the attaching.
class StartupConnections {
public:
    using KeeperJob = std::function<void(Connection &keeper)>;  // its DatabaseError is dropped

    enum class Thread { Another, This };
    explicit StartupConnections(const Settings &settings, KeeperJob keeperJob = {}, Thread thread = Thread::Another);
    ~StartupConnections();
    StartupConnections(const StartupConnections &) = delete;
    StartupConnections &operator=(const StartupConnections &) = delete;

    struct Database {
        std::unique_ptr<MainDatabase> database;  // attached, its views closed, unless failure
        std::exception_ptr failure;
    };
    struct Keeper {
        std::unique_ptr<Connection> keeper;  // attached unless failure
        std::exception_ptr failure;
    };
    using KeeperTaker = std::function<void(Keeper)>;

    // Waits for the database's attaching and hands it over, once.
    Database takeDatabase();
    // After a database that attached: attaches the idle connection and runs its job, then calls
    // taker from this thread's event loop (at once, when attaching on this thread). Nothing is
    // called when context is gone by then.
    void takeKeeper(QObject *context, KeeperTaker taker);

private:
    void attachDatabase(const Settings &settings);
    void attachKeeper();

    Database m_database;
    Keeper m_keeper;
    KeeperJob m_keeperJob;
    std::promise<void> m_databaseAttached;
    std::future<void> m_databaseHandedOver;
    std::promise<KeeperTaker> m_keeperWanted;  // an empty taker: not wanted
    bool m_keeperAsked = false;
    std::unique_ptr<QObject> m_keeperDelivery;  // on this thread, for the handing over
    std::future<void> m_attaching;
};
