#pragma once

#include <QString>
#include <QtGlobal>

// The one-second clock of the main window. Minutes keep counting past 60, so that a time limit of
// an hour or more is reached.
struct TestClock {
    qint64 minutes = 0;
    qint64 seconds = 0;

    void reset() { minutes = seconds = 0; }
    void tick();
    qint64 totalSeconds() const { return minutes * 60 + seconds; }
    // Minutes, ":" and seconds without leading zeros: 65 seconds show as "1:5".
    QString text() const;
};

// The time gauge as a progress bar takes it: an int range, scaled down for budgets beyond int.
struct TimeGauge {
    int maximum = 0;
    int value = 0;
    bool red = false;  // past nine tenths of the budget
};
TimeGauge timeGauge(qint64 elapsedSeconds, qint64 budgetSeconds);
