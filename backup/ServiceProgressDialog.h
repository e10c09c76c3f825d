#pragma once

#include "backup/ServiceWork.h"

#include <QString>
#include <functional>

class QWidget;

// Runs service work (a backup, a restore, a check) on a worker thread while a progress bar with
// "Отмена" stands over the parent; the window stays responsive. "Отмена" makes the progress
// callback answer false. A DatabaseError of the work is thrown again here, on the caller's thread.
ServiceOutcome runServiceWithProgress(QWidget *parent, const QString &label,
                                      const std::function<ServiceOutcome(const ServiceProgress &)> &work);
