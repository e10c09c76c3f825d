/*
 * Drives one service action from start to end, polling the manager for output and asking the
 * callback at each turn whether to go on.
 */
#include "backup/ServiceWork.h"

#include "data/DatabaseError.h"
#include "data/ServiceManager.h"

ServiceOutcome runServiceAction(ServiceManager &manager, const ServiceRequest &request,
                                const std::function<bool(const QString &line)> &onLine,
                                const QString &inputWanted)
{
    manager.start(request);
    QString line;
    for (;;) {
        const ServiceManager::Output output = manager.nextLine(line);
        switch (output) {
        case ServiceManager::Output::Finished:
            return ServiceOutcome::Done;
        case ServiceManager::Output::InputWanted:
            // Detached before the throw, as nobody will answer the engine's question.
            manager.detach();
            throw DatabaseError(inputWanted);
        case ServiceManager::Output::Line:
        // Silence also reaches the callback, so a cancel need not wait for the next line.
        case ServiceManager::Output::NothingYet:
            if (!onLine(line)) {
                manager.detach();
                return ServiceOutcome::Cancelled;
            }
            break;
        }
    }
}
