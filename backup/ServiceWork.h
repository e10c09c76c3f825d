#pragma once

#include <QString>
#include <functional>

class ServiceManager;
class ServiceRequest;

// The server account that the engine's service manager is asked with. With the embedded engine
// the user name is taken as given and no password is checked.
struct ServerAccount {
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// Told the share done in percent (-1 while it cannot be told) and each line of the engine's
// output; answers false to cancel the work.
using ServiceProgress = std::function<bool(int percent, const QString &line)>;

enum class ServiceOutcome { Done, Cancelled };

// Starts the action and hands every line of its output on until the action ends. A cancel
// detaches the service manager, which stops the action. Failures throw DatabaseError; the engine
// asking for input (gbak wants the next volume of a backup that is cut short) throws inputWanted.
ServiceOutcome runServiceAction(ServiceManager &manager, const ServiceRequest &request,
                                const std::function<bool(const QString &line)> &onLine,
                                const QString &inputWanted);
