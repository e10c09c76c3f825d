#pragma once

#include "interchange/BankReport.h"

#include <QString>
#include <functional>

class QWidget;

// Runs an import or an export on the user-interface thread. When it takes more than a second a
// progress bar with "Отмена" appears over the parent; pressing it makes the progress callback
// answer false, and the work stops, storing or writing nothing.
BankReport runWithProgress(QWidget *parent, const QString &label,
                           const std::function<BankReport(const BankProgress &)> &work);
