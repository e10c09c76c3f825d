// Closing the main window: by the user, who may keep it open, or by a termination signal, which
// asks nothing; either way what is being edited is posted and the main connection committed.
#include "app/UTarvo_IB.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/MainDatabase.h"
#include "domain/TestRecord.h"
#include "widgets/ErrorBox.h"
#include "widgets/OrderlyShutdown.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QtDebug>

void TFTarvoIB::closeOrderly()
{
    if (m_closingBySignal)
        return;
    m_closingBySignal = true;
    requestShutdown();
    // Modal loops end first; the rest runs once they have returned to the main loop.
    closeModalWindows(this);
    QTimer::singleShot(0, this, [this] {
        closeModalWindows(this);
        close();
        QCoreApplication::exit(0);
    });
}

bool TFTarvoIB::closeOtherWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window == this || !window->isVisible() || window->windowType() == Qt::Popup
            || window->windowType() == Qt::ToolTip)
            continue;
        if (!window->close())
            return false;
    }
    return true;
}

void TFTarvoIB::closeEvent(QCloseEvent *event)
{
    const bool orderly = shutdownRequested();
    if (orderly) {
        if (testRecord().isActive())
            abandonTestRun();
    } else if (!mayLeaveTest()) {
        event->ignore();
        return;
    }
    // The other windows first: one that keeps itself open (Cancel) keeps the program open.
    if (!closeOtherWindows() && !orderly) {
        event->ignore();
        return;
    }
    if (orderly) {
        try {
            m_db->postPendingEdits();
        } catch (const DatabaseError &error) {
            qWarning().noquote() << "Вопрос не записан:" << error.message() << error.details();
        }
    } else if (!postPendingQuestion()) {
        event->ignore();  // the question stays in its edit state, nothing is lost
        return;
    }
    const auto disconnect = [this] {
        m_db->close();
        if (m_engineKeeper)
            m_engineKeeper->close();
    };
    if (orderly) {
        try {
            disconnect();
        } catch (const DatabaseError &error) {
            qWarning().noquote() << error.message() << error.details();
        }
    } else {
        runStep(this, disconnect);
    }
    event->accept();
}
