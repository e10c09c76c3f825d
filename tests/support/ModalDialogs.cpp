/*
 * Runs a one-time action on a modal window from timer shots, which the modal's own event loop
 * delivers. The caller arms the action first and opens the window afterwards.
 */
#include "support/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

void poll(std::shared_ptr<std::function<void(QWidget *)>> action, std::shared_ptr<QElapsedTimer> since)
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        (*action)(modal);
        // No further shot is armed, so the action runs at most once.
        return;
    }
    // After 5000 ms the action is dropped without any report.
    if (since->elapsed() < 5000)
        QTimer::singleShot(10, [action, since] { poll(action, since); });
}

} // namespace

void whenModalOpens(std::function<void(QWidget *modal)> action)
{
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    // Shared ownership keeps the action alive from shot to shot, long after this call has
    // returned.
    auto shared = std::make_shared<std::function<void(QWidget *)>>(std::move(action));
    QTimer::singleShot(0, [shared, since] { poll(shared, since); });
}

void answerMessageBox(QMessageBox::StandardButton button, QString *text)
{
    whenModalOpens([button, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // Another kind of modal uses up the action: it stays open and *text is left unchanged.
        if (!box)
            return;
        if (text)
            *text = box->text();
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    });
}
