#include "app/ApplicationSetup.h"
#include "app/Artwork.h"
#include "app/CommandLine.h"
#include "app/DataStartup.h"
#include "app/TerminationSignals.h"
#include "app/UTarvo_IB.h"
#include "app/Zastav.h"
#include "widgets/ErrorBox.h"
#include "widgets/OrderlyShutdown.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before any thread exists, so that every later thread inherits the mask.
    blockTerminationSignals();
    // Before QApplication, so that --help and --version need no display.
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    if (commandLine.action != CommandLine::Action::Run)
        return answerCommandLine(commandLine);
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.merovalix.Merovalix"));
    mapFormFonts();
    const WelcomePictureAhead welcomePicture;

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

    TFTarvoIB window;
    splash->close();
    if (shutdownRequested()) {  // a signal came while the window was being made
        window.close();
        return 0;
    }
    watcher.setTarget(&window);
    window.show();
    return app.exec();
}
