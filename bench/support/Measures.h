#pragma once

#include <QList>
#include <QtGlobal>

// The middle value of the measurements (the upper one of an even count); 0 when there are none.
double median(QList<double> values);

// The resident memory of this process, in bytes; 0 where /proc cannot tell.
qint64 residentBytes();
