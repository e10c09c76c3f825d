#include "app/StartUp.h"

#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/DataStartup.h"
#include "widgets/TerminationSignals.h"
#include "app/UTarvo_IB.h"
#include "app/Zastav.h"
#include "data/DataLocation.h"
#include "data/StartupConnections.h"
#include "data/Settings.h"
#include "widgets/ErrorBox.h"
#include "widgets/OrderlyShutdown.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <memory>
#include <optional>

int runProgram(int &argc, char *argv[], const CommandLine &commandLine, const std::function<void()> &onceShown)
{
    refuseToStartWithoutDisplay();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(DesktopEntryName);
    setProgramIcon();
    mapFormFonts();

    // Before the first window, so that a signal during start-up (its error box included) ends the
    // program as well.
    TerminationWatcher watcher;
    QApplication::setApplicationName(applicationTitle());

    // The database is attached on another core while the splash is shown and the window is built;
    // unless the first-start dialog must ask for it, from before the splash.
    std::optional<StartupConnections> connections;
    const auto attachAhead = [&connections] {
        // The engine holds the dynamic loader for most of its first attachment, so the one icon that
        // makes Qt load its image plugins (the menu bar's extension button) is loaded before: the
        // window is not held up building its menu.
        QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        connections.emplace(Settings::current(), TFTarvoIB::prepareEngineKeeper);
    };
    const bool located = locateData(commandLine.database);
    if (located)
        attachAhead();

    auto *splash = new TFZastav;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    installRussianTranslation();
    if (!located) {
        if (!askForData(splash)) {
            splash->close();
            return 0;
        }
        attachAhead();
    }

    auto window = std::make_unique<TFTarvoIB>(*connections);
    splash->close();
    // A database that could not be opened (the window has said why) is not worked on: the user
    // chooses what to begin with again, or quits.
    while (!window->databaseOpened() && !shutdownRequested()) {
        window.reset();
        connections.reset();
        if (!askForData(nullptr, Settings::current().databaseLocation))
            return 0;
        attachAhead();
        window = std::make_unique<TFTarvoIB>(*connections);
    }
    if (shutdownRequested()) {  // a signal came while the window was being made
        window->close();
        return 0;
    }
    watcher.setTarget(window.get());
    window->installAutomaticCopies();
    window->show();
    QTimer::singleShot(0, window.get(), [&window] { window->dailyCopyStep(); });
    if (onceShown)
        QTimer::singleShot(0, &app, onceShown);
    return app.exec();
}
