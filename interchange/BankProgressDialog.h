#pragma once

#include "interchange/BankReport.h"

#include <QString>
#include <functional>

class QWidget;

// Runs an import or an export on a worker thread; the work opens its own connection there. When it
// takes more than a second a progress bar with "Отмена" appears over the parent; pressing it, or a
// termination signal, makes the progress callback answer false, and the work stops, storing or
// writing nothing. A DatabaseError of the work is thrown again on the caller's thread.
BankReport runWithProgress(QWidget *parent, const QString &label,
                           const std::function<BankReport(const BankProgress &)> &work);
