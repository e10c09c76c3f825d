// Reading RTF into a document: formatting runs (twenty a paragraph, or all in one paragraph, which
// stops at the cap on runs in a paragraph), paragraphs and table cells, each into a bare
// document and into a shown rich-text box (laid out and painted). Each case runs in its own
// process so that its peak memory is its own. Usage: bench_rtf_reader [CASE COUNT]
#include "rtf/RtfReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>
#include <ctime>

namespace {

QByteArray sample(const QString &kind, int count)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n";
    rtf.reserve(rtf.size() + qsizetype(count) * 8);
    for (int i = 0; i < count; ++i) {
        if (kind == QLatin1String("runs")) // twenty runs a paragraph
            rtf += i % 2 ? (i % 20 == 19 ? "\\b0 y\\par\n" : "\\b0 y") : "\\b x";
        else if (kind == QLatin1String("line")) // one paragraph
            rtf += i % 2 ? "\\b0 y" : "\\b x";
        else if (kind == QLatin1String("par"))
            rtf += "\\par\n";
        else
            rtf += "a\\cell ";
    }
    return rtf + "}";
}

// Peak resident memory of this process, in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// CPU time of this process: on a machine shared with other work it shows the cost itself.
double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int runCase(const QString &kind, int count, bool shown)
{
    const QByteArray rtf = sample(kind, count);
    const double before = peakMegabytes();
    QTextEdit edit;
    if (shown) {
        edit.resize(545, 309);
        edit.show();
        QApplication::processEvents();
    }
    QTextDocument bare;
    QTextDocument &document = shown ? *edit.document() : bare;
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuMilliseconds();
    const RtfReadResult result = readRtf(rtf, document);
    if (shown) {
        edit.repaint();
        QApplication::processEvents();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    const double cpu = cpuMilliseconds() - cpuBefore;
    std::printf("%-5s %8d (%6lld KB) %-6s %9.1f ms (CPU %8.1f ms)  peak +%6.1f MB  %s\n", qPrintable(kind), count,
                static_cast<long long>(rtf.size() / 1024), shown ? "shown" : "bare", ms, cpu, peakMegabytes() - before,
                result.stoppedBecause.isEmpty() ? "whole" : qPrintable(result.stoppedBecause));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc >= 4)
        return runCase(QString::fromLatin1(argv[1]), QString::fromLatin1(argv[2]).toInt(),
                       QString::fromLatin1(argv[3]) == QLatin1String("shown"));
    std::printf("targets: 20,000 runs within 50 ms; 200,000 runs at most 12 times that; 1,000,000 \\par within 2 s and 200 MB\n");
    const QList<QPair<QString, int>> cases = {{"runs", 20'000}, {"runs", 200'000}, {"line", 20'000},
                                              {"par", 1'000'000}, {"cell", 500'000}};
    for (const auto &[kind, count] : cases)
        for (const char *where : {"bare", "shown"}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {kind, QString::number(count), QString::fromLatin1(where)});
            child.waitForFinished(-1);
        }
    return 0;
}
