#include "backup/ServiceProgressDialog.h"

#include "widgets/ErrorBox.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <exception>

ServiceOutcome runServiceWithProgress(QWidget *parent, const QString &label,
                                      const std::function<ServiceOutcome(const ServiceProgress &)> &work)
{
    QProgressDialog dialog(label, QStringLiteral("Отмена"), 0, 100, parent);
    dialog.setObjectName(QStringLiteral("ServiceProgress"));
    dialog.setWindowTitle(applicationTitle());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumWidth(380);
    dialog.setValue(0);

    std::atomic_bool cancelled = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { cancelled = true; });
    ServiceOutcome outcome = ServiceOutcome::Done;
    std::exception_ptr failure;
    QThread *worker = QThread::create([&] {
        try {
            outcome = work([&](int percent, const QString &) {
                // Queued to the dialog, which drops what arrives after it is gone.
                QMetaObject::invokeMethod(&dialog, [&dialog, percent] {
                    if (percent < 0)
                        dialog.setRange(0, 0);  // a busy bar while the share cannot be told
                    else
                        dialog.setValue(percent);
                }, Qt::QueuedConnection);
                return !cancelled.load();
            });
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    if (failure)
        std::rethrow_exception(failure);
    return outcome;
}
