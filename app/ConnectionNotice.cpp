// The main window's side of a lost connection: a line that says what happens, and nothing that
// ends a transaction while a dialog is at work.
#include "app/UTarvo_IB.h"

#include "data/Connection.h"
#include "widgets/ConnectionRepair.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

// Sets up the whole notice once, for the life of the window. The label stays empty until the first
// stateChanged; after that Lost and Mended set its text, and a state that is neither of them
// leaves the text as it is.
void TFTarvoIB::watchConnection()
{
    // True only while neither a modal dialog nor a popup such as an open menu or drop-down list is
    // up.
    Connection::setIdleRule([] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); });
    connectionStateLabel = new QLabel(this);
    connectionStateLabel->setObjectName(QStringLiteral("connectionStateLabel"));
    statusBar()->addPermanentWidget(connectionStateLabel);
    // Passing this as the context ends the connection with the window, so the lambda cannot touch
    // a label that is gone.
    connect(&ConnectionRepair::instance(), &ConnectionRepair::stateChanged, this, [this](ConnectionRepair::State state) {
        if (state == ConnectionRepair::State::Lost) {
            connectionStateLabel->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
            connectionStateLabel->setText(QStringLiteral("Связь с сервером базы данных потеряна. "
                                                         "Программа восстанавливает соединение…"));
        } else if (state == ConnectionRepair::State::Mended) {
            connectionStateLabel->setStyleSheet(QStringLiteral("color: #006000;"));
            connectionStateLabel->setText(QStringLiteral("Соединение с сервером базы данных восстановлено."));
            QTimer::singleShot(8000, connectionStateLabel, [this] {
                // The state is asked again because it may have changed during the 8 seconds:
                // mended at 0 s and lost again at 5 s, the timer would otherwise wipe the warning
                // at 8 s.
                if (ConnectionRepair::instance().state() != ConnectionRepair::State::Lost)
                    connectionStateLabel->clear();
            });
        }
    });
}
