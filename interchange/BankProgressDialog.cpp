#include "interchange/BankProgressDialog.h"

#include "widgets/OrderlyShutdown.h"
#include "widgets/WorkerProgress.h"

#include <QProgressDialog>

namespace {
constexpr int steps = 1000;
}

BankReport runWithProgress(QWidget *parent, const QString &label,
                           const std::function<BankReport(const BankProgress &)> &work)
{
    WorkerProgress progress(parent, label, QStringLiteral("BankProgress"), steps, 1000);
    progress.dialog().setMinimumWidth(360);
    // A termination signal ends the work too, undoing it, so that the program can end at once.
    progress.setCancelWhen(shutdownRequested);
    BankReport report;
    progress.run([&] {
        report = work([&progress](qint64 done, qint64 total) {
            return progress.report(total > 0 ? int(qBound(qint64(0), done * steps / total, qint64(steps - 1))) : 0);
        });
    });
    return report;
}
