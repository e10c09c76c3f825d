#pragma once

#include "data/FirebirdHandles.h"

#include <QByteArray>
#include <QString>

// Where the engine's service manager for a database location is reached, and the database's
// name as that service manager sees it: a file goes to the embedded engine of this process,
// host:path (host/port:path) to the server's service manager with the path on the server.
struct ServiceAddress {
    QString service;   // "service_mgr" or "host:service_mgr"
    QString database;  // the file as the engine opens it
    bool server = false;
};
ServiceAddress serviceAddressOf(const QString &location);

// The parameters of one service action, built with the client's own builder (strings in UTF-8).
class ServiceRequest {
public:
    explicit ServiceRequest(unsigned char action);

    ServiceRequest &text(unsigned char tag, const QString &value);
    ServiceRequest &flag(unsigned char tag);
    ServiceRequest &number(unsigned char tag, unsigned value);
    ServiceRequest &byte(unsigned char tag, unsigned char value);  // the parameters given in one byte (modes)
    QByteArray bytes() const;

private:
    fb::XpbBuilder m_builder;
};

// One attachment to a service manager, detached on every path. Failures throw DatabaseError.
class ServiceManager {
public:
    ServiceManager(const ServiceAddress &address, const QString &user, const QString &password);
    ~ServiceManager();  // detaching a running action stops it
    ServiceManager(const ServiceManager &) = delete;
    ServiceManager &operator=(const ServiceManager &) = delete;

    void start(const ServiceRequest &request);

    enum class Output {
        Line,         // a line of the action's output
        NothingYet,   // the wait ran out; the action is still working
        InputWanted,  // the action asks for input (gbak asks for the next volume of a cut backup)
        Finished      // the action has ended well; a failure throws instead
    };
    // Waits at most waitSeconds for the next line of output.
    Output nextLine(QString &line, int waitSeconds = 1);
    void detach();

private:
    fb::Service m_service;
};

// Stops the embedded engine's own threads, which a restore leaves working for a while (they would
// run on while the process ends and crash it). Call once, before the process ends.
void shutDownEngine();
