#include "app/StartUp.h"

#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/DataStartup.h"
#include "app/TerminationSignals.h"
#include "app/UTarvo_IB.h"
#include "app/Zastav.h"
#include "data/MainConnectionsAhead.h"
#include "data/Settings.h"
#include "widgets/ErrorBox.h"
#include "widgets/OrderlyShutdown.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>

int runProgram(int &argc, char *argv[], const CommandLine &commandLine, AfterStartUp after)
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.merovalix.Merovalix"));
    mapFormFonts();

    // Before the first window, so that a signal during start-up (its error box included) ends the
    // program as well.
    TerminationWatcher watcher;

    auto *splash = new TFZastav;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    QApplication::setApplicationName(applicationTitle());
    installRussianTranslation();
    if (!settleDataLocation(commandLine.database, splash)) {
        splash->close();
        return 0;
    }

    // The database is attached on another core while the window is built. The engine holds the
    // dynamic loader for most of its first attachment, so the one icon that makes Qt load its image
    // plugins (the menu bar's extension button) is loaded before: the window is not held up building
    // its menu.
    QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    MainConnectionsAhead connections(Settings::current());

    TFTarvoIB window(connections);
    splash->close();
    if (shutdownRequested()) {  // a signal came while the window was being made
        window.close();
        return 0;
    }
    watcher.setTarget(&window);
    window.show();
    if (after == AfterStartUp::Quit)
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
