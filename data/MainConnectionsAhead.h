#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>

class Connection;
class MainDatabase;
struct Settings;

// The main window's two connections (its database and the idle one that keeps the engine's file
// open), attached on another core while the splash is shown and the window is built: the engine's
// first attachment is the slowest step of start-up. The database is handed over as soon as it is
// attached; the idle connection is attached, and its job run, while the window opens its views.
// Made on the main thread, after the data location is settled; its end waits for the attaching.
class MainConnectionsAhead {
public:
    using KeeperJob = std::function<void(Connection &keeper)>;  // its failure is dropped

    enum class Thread { Another, This };
    explicit MainConnectionsAhead(const Settings &settings, KeeperJob keeperJob = {}, Thread thread = Thread::Another);
    ~MainConnectionsAhead();
    MainConnectionsAhead(const MainConnectionsAhead &) = delete;
    MainConnectionsAhead &operator=(const MainConnectionsAhead &) = delete;

    struct Database {
        std::unique_ptr<MainDatabase> database;  // attached, its views closed, unless failure
        std::exception_ptr failure;
    };
    struct Keeper {
        std::unique_ptr<Connection> keeper;  // attached unless failure, or the database failed
        std::exception_ptr failure;
    };
    // Each waits for its part of the attaching and hands it over, once.
    Database takeDatabase();
    Keeper takeKeeper();

private:
    void attach(const Settings &settings, const KeeperJob &keeperJob);

    Database m_database;
    Keeper m_keeper;
    std::promise<void> m_databaseAttached;
    std::future<void> m_databaseHandedOver;
    std::future<void> m_attaching;
};
