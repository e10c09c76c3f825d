#pragma once

#include <exception>
#include <future>
#include <memory>

class Connection;
class MainDatabase;
struct Settings;

// The main window's two connections (its database and the idle one that keeps the engine's file
// open), attached on another core while the splash is shown and the window is built: the engine's
// first attachment is the slowest step of start-up. Made on the main thread, after the data location
// is settled; its end waits for the attaching.
class MainConnectionsAhead {
public:
    explicit MainConnectionsAhead(const Settings &settings);
    ~MainConnectionsAhead();
    MainConnectionsAhead(const MainConnectionsAhead &) = delete;
    MainConnectionsAhead &operator=(const MainConnectionsAhead &) = delete;

    struct Attached {
        std::unique_ptr<MainDatabase> database;  // attached, its views closed, unless databaseFailure
        std::unique_ptr<Connection> keeper;      // attached unless keeperFailure (or databaseFailure)
        std::exception_ptr databaseFailure;
        std::exception_ptr keeperFailure;
    };
    // Waits for the attaching and hands both connections over, once.
    Attached take();

    // The same, attached on this thread.
    static Attached attachedNow(const Settings &settings);

private:
    // Made on the calling thread, so that the main database belongs to it; not attached yet.
    static Attached unattached(const Settings &settings);
    static void attach(Attached &connections, const Settings &settings);

    Attached m_attached;
    std::future<void> m_attaching;
};
