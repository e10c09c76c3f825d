/*
 * Shows errors, messages and questions in modal boxes, and turns exceptions from a handler's step
 * into a plain true or false. Each function that opens a box first checks shutdownRequested, so
 * none of them blocks once the program is closing. runStep passes what it catches to showErrorBox,
 * so the same check covers failed steps.
 */
#include "widgets/ErrorBox.h"

#include "data/DatabaseError.h"
#include "data/IntegerText.h"
#include "widgets/ConnectionRepair.h"
#include "widgets/OrderlyShutdown.h"

#include <QMessageBox>
#include <QtDebug>

QString applicationTitle()
{
    return QStringLiteral("Обучающая программа по РЗА");
}

void showErrorBox(QWidget *parent, const QString &message, const QString &details)
{
    if (shutdownRequested()) {
        qWarning().noquote() << message << details;
        return;
    }
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

bool runStep(QWidget *parent, const std::function<void()> &step)
{
    // Only these two exception types are handled; any other passes through to the caller.
    try {
        step();
        return true;
    } catch (const DatabaseError &error) {
        // A lost connection is mended by itself, and said so, without a box for every step.
        if (error.cause() != DatabaseError::Cause::ConnectionLost || !ConnectionRepair::instance().takeOver())
            showErrorBox(parent, error.message(), error.details());
    } catch (const ConversionError &error) {
        showErrorBox(parent, error.message());
    }
    return false;
}

void showMessage(QWidget *parent, const QString &text)
{
    if (shutdownRequested())
        return;
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool askYesNo(QWidget *parent, const QString &text)
{
    if (shutdownRequested())
        return true;  // the program is closing on a signal: nobody is there to answer
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter pressed without reading picks No, so a confirmation takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
