#include "interchange/BankProgressDialog.h"

#include "widgets/ErrorBox.h"
#include "widgets/OrderlyShutdown.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

namespace {
constexpr int steps = 1000;
constexpr int repaintMs = 50;
}

BankReport runWithProgress(QWidget *parent, const QString &label,
                           const std::function<BankReport(const BankProgress &)> &work)
{
    QProgressDialog dialog(label, QStringLiteral("Отмена"), 0, steps, parent);
    dialog.setObjectName(QStringLiteral("BankProgress"));
    dialog.setWindowTitle(applicationTitle());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(1000);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumWidth(360);
    dialog.setValue(0);

    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    const BankProgress progress = [&](qint64 done, qint64 total) {
        if (sinceRepaint.elapsed() >= repaintMs) {
            sinceRepaint.restart();
            // setValue shows the dialog once the second has passed and lets "Отмена" be pressed.
            dialog.setValue(total > 0 ? int(qBound(qint64(0), done * steps / total, qint64(steps - 1))) : 0);
            QCoreApplication::processEvents();
        }
        // A termination signal ends the work too, undoing it, so that the program can end at once.
        return !dialog.wasCanceled() && !shutdownRequested();
    };
    return work(progress);
}
