#include "app/ApplicationSetup.h"
#include "app/TerminationSignals.h"
#include "app/UTarvo_IB.h"
#include "app/Zastav.h"
#include "widgets/ErrorBox.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before any thread exists, so that every later thread inherits the mask.
    blockTerminationSignals();
    QApplication app(argc, argv);
    mapFormFonts();

    auto *splash = new TFZastav;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    QApplication::setApplicationName(applicationTitle());
    installRussianTranslation();

    TFTarvoIB window;
    window.show();
    splash->close();

    TerminationWatcher watcher(&window);
    return app.exec();
}
