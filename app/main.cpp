#include "app/ApplicationSetup.h"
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
    QApplication app(argc, argv);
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
