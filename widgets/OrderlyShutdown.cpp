#include "widgets/OrderlyShutdown.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace {
bool shuttingDown = false;
}

void requestShutdown()
{
    shuttingDown = true;
}

bool shutdownRequested()
{
    return shuttingDown;
}

void closeModalWindows(const QWidget *except)
{
    // A bound on the rounds: a window that refuses to close must not keep the program alive.
    for (int round = 0; round < 16; ++round) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == except)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (modal->isVisible())
            modal->hide();
    }
}
