// One zero-sequence analysis as the "Анализ" button runs it: reading the page's fields and
// painting the 408 x 408 picture. Prints the median of many runs; the target is 2 ms.
#include "phasing/UFasa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TFFasa window;
    window.show();
    window.findChild<QTabWidget *>(QStringLiteral("PageControl4"))->setCurrentIndex(1);

    constexpr int Runs = 1000;
    std::vector<qint64> nanoseconds;
    nanoseconds.reserve(Runs);
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        timer.start();
        window.TZNPFaza();
        nanoseconds.push_back(timer.nsecsElapsed());
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const double median = nanoseconds[Runs / 2] / 1e6;
    std::printf("zero-sequence analysis, 408 x 408 picture: median %.3f ms over %d runs (target 2 ms)\n", median, Runs);
    return median <= 2.0 ? 0 : 1;
}
