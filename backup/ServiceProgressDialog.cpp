/*
 * Joins a piece of service work to a progress dialog: the work runs inside WorkerProgress, and its
 * outcome comes back through a local variable.
 */
#include "backup/ServiceProgressDialog.h"

#include "widgets/WorkerProgress.h"

#include <QProgressDialog>

ServiceOutcome runServiceWithProgress(QWidget *parent, const QString &label,
                                      const std::function<ServiceOutcome(const ServiceProgress &)> &work)
{
    WorkerProgress progress(parent, label, QStringLiteral("ServiceProgress"), 100, 0);
    progress.dialog().setMinimumWidth(380);
    ServiceOutcome outcome = ServiceOutcome::Done;
    progress.run([&] {
        // Passes on only the percent; the answer of report() tells the work whether to go on.
        outcome = work([&progress](int percent, const QString &) { return progress.report(percent); });
    });
    return outcome;
}
