// Each page's analysis as the "Анализ" button runs it: reading the page's fields, painting the
// picture and writing the verdict under it. Prints the median of many runs per page; the target is 2 ms.
#include "phasing/UFasa.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

int main(int argc, char *argv[])
{
    // A platform chosen by the caller is kept; just an unset or empty variable is replaced. This
    // has to come before QApplication, which loads the platform plugin as it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TFFasa window;
    window.show();

    struct Page {
        const char *name;
        int selectorItem;
        std::function<void()> analysis;
    };
    // The numbers are items of the selector, not positions in this table, hence the step from 3 to
    // 5.
    const Page pages[] = {
        {"zero-sequence", 0, [&] { window.TZNPFaza(); }},
        {"overcurrent", 1, [&] { window.MTZFaza(); }},
        {"EPZ-1636", 2, [&] { window.DZ_EPZ(); }},
        {"SHDE-2801 / SHE-2607", 3, [&] { window.DZ_SHE(); }},
        {"negative sequence", 5, [&] { window.RMOP(); }},
    };
    constexpr int Runs = 1000;
    bool withinTarget = true;
    for (const Page &page : pages) {
        // Page selection stays outside the timing. Both widgets are looked up by object name, so
        // renaming either in the window means changing it here.
        window.findChild<RadioGroup *>(QStringLiteral("RadioGroup15"))->clickItem(page.selectorItem);
        window.findChild<QTabWidget *>(QStringLiteral("PageControl4"))->setCurrentIndex(1);
        std::vector<qint64> nanoseconds;
        nanoseconds.reserve(Runs);
        QElapsedTimer timer;
        for (int i = 0; i < Runs; ++i) {
            timer.start();
            page.analysis();
            nanoseconds.push_back(timer.nsecsElapsed());
        }
        std::sort(nanoseconds.begin(), nanoseconds.end());
        // With 1000 sorted times this takes index 500, the upper of the two middle values.
        const double median = nanoseconds[Runs / 2] / 1e6;
        std::printf("%s analysis with verdict: median %.3f ms over %d runs (target 2 ms)\n", page.name, median, Runs);
        // One slow page makes the exit status 1, yet the remaining pages are still measured and
        // printed.
        withinTarget = withinTarget && median <= 2.0;
    }
    return withinTarget ? 0 : 1;
}
