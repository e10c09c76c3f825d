/*
 * Counts one-second ticks and converts elapsed time into progress bar values.
 */
#include "domain/TestClock.h"

#include <algorithm>
#include <limits>

void TestClock::tick()
{
    if (++seconds == 60) {
        seconds = 0;
        ++minutes;
    }
}

QString TestClock::text() const
{
    return QString::number(minutes) + u':' + QString::number(seconds);
}

TimeGauge timeGauge(qint64 elapsedSeconds, qint64 budgetSeconds)
{
    TimeGauge gauge;
    if (budgetSeconds <= 0)
        return gauge;
    // A budget of 3600 gives scale 1; 3000000000 gives 2, so the maximum becomes 1500000000 and
    // fits an int.
    const qint64 scale = budgetSeconds / std::numeric_limits<int>::max() + 1;
    gauge.maximum = int(budgetSeconds / scale);
    gauge.value = int(std::clamp<qint64>(elapsedSeconds, 0, budgetSeconds) / scale);
    // Compared in unscaled seconds: with a budget of 3600, 3240 is not yet red and 3241 is.
    gauge.red = elapsedSeconds * 10 > budgetSeconds * 9;
    return gauge;
}
