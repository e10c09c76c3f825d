#pragma once

#include <QList>
#include <QtGlobal>

// The middle value of the measurements (the upper one of an even count); 0 when there are none.
double median(QList<double> values);

// The value that `fraction` (0 .. 1) of the measurements do not exceed, by nearest rank; 0 when none.
double percentile(QList<double> values, double fraction);

// The resident memory of this process, in bytes; 0 where /proc cannot tell.
qint64 residentBytes();
