// Question banks in Moodle XML: importing 10,000 multiple-choice questions, one in ten with a
// picture of about 50 KB as PNG, into a new theme, then exporting that theme again.
// Targets: import within 10 s with resident memory growing less than 100 MB; export within 5 s.
//
//   bench_interchange [FOLDER [async]]   works in FOLDER (default: a temporary folder); "async"
//                                        turns the database's forced writes off first, to show how
//                                        much of the time is the disk's synchronous page writes

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "interchange/BankExport.h"
#include "interchange/BankImport.h"
#include "support/BankFile.h"
#include "support/Measures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// One question in ten carries a picture, which makes 1000 pictures in the file.
constexpr int QuestionCount = 10000;
constexpr int PictureEvery = 10;
constexpr double ImportLimitS = 10, ExportLimitS = 5, GrowthLimitMb = 100;

// Processor time of this process, user and system: what the work costs even on a busy machine.
double cpuSeconds()
{
    // Seconds and microseconds are added up separately: 1.5 s of user time and 0.25 s of system
    // time give 1 + 750000 / 1e6 = 1.75.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The highest resident memory since the process started, converted from the kilobytes that Linux
// reports. It never goes down, so the moment of the call decides which work it includes.
qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Both results end in a line break, which is why the printf that shows them has none. Where /proc
// cannot be read, a question mark is printed.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("?\n");
}

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a display QGuiApplication could not start on the default platform; a platform set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    const QString database = QDir(folder).filePath(QStringLiteral("BANK.GDB"));
    const QString bank = QDir(folder).filePath(QStringLiteral("bank.xml"));
    const QString exported = QDir(folder).filePath(QStringLiteral("exported.xml"));
    QFile::remove(database);

    try {
        Connection connection;
        connection.setDatabase(database);
        connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        connection.create();
        createSchema(connection);
        insertDefaultCatalogueRow(connection);
        // gfix is a separate process working on the same file, so the connection is closed before
        // it runs and opened again afterwards. The import and export then run on the reopened
        // connection.
        if (argc > 2 && qstrcmp(argv[2], "async") == 0) {
            connection.close();
            QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                                       QStringLiteral("masterkey"), QStringLiteral("-write"), QStringLiteral("async"), database});
            connection.open();
            std::printf("forced writes: off\n");
        } else {
            std::printf("forced writes: on, as the program's databases have them\n");
        }

        qint64 pictureBytes = 0;
        // pictureBytes is filled in by this call and holds the size of one picture, as the line
        // printed below shows it.
        writeBankFile(bank, QuestionCount, PictureEvery, pictureBytes);
        std::printf("file: %d questions, %d with a %.1f KB PNG picture, %.1f MB\n", QuestionCount,
                    QuestionCount / PictureEvery, double(pictureBytes) / 1024.0, mb(QFileInfo(bank).size()));

        // Taken after the bank file has been written, so that memory still held from writing it
        // belongs to the baseline.
        const qint64 before = residentBytes();
        QElapsedTimer clock;
        clock.start();
        double cpu = cpuSeconds();
        const BankReport imported = importBank(connection, bank, {true, QStringLiteral("BANK"), QStringLiteral("Релейная защита")});
        const double importS = double(clock.nsecsElapsed()) / 1e9;
        const double importCpuS = cpuSeconds() - cpu;
        // This has to be read before the export starts, or the export's memory would count as the
        // import's. As the peak covers the whole life of the process, the growth may come out too
        // high if the preparation needed more, but not too low.
        const double growthMb = mb(peakResidentBytes() - before);
        std::printf("import: %d stored in %.2f s (processor %.2f s), resident memory %.1f MB before, peak growth %.1f MB\n",
                    imported.stored, importS, importCpuS, mb(before), growthMb);

        // Both clocks start afresh, so the export's figures contain nothing of the import or of
        // its printing.
        clock.restart();
        cpu = cpuSeconds();
        // Exports the theme the import has just created, so the number written should again be
        // QuestionCount.
        const BankReport written = exportTheme(connection, QStringLiteral("BANK"), QStringLiteral("Релейная защита"), exported);
        const double exportS = double(clock.nsecsElapsed()) / 1e9;
        std::printf("export: %d written in %.2f s (processor %.2f s), %.1f MB\n", written.stored, exportS,
                    cpuSeconds() - cpu, mb(QFileInfo(exported).size()));
        // Other work on the machine lengthens the elapsed times but hardly the processor times;
        // the load helps to judge a missed target.
        std::printf("machine load average while measuring: %s", qPrintable(loadAverage()));
        connection.close();

        // A fast run does not count if questions are missing. The time limits include their bounds
        // and the memory limit does not: 10 s exactly passes, a growth of 100 MB exactly fails.
        const bool importOk = imported.stored == QuestionCount && importS <= ImportLimitS && growthMb < GrowthLimitMb;
        const bool exportOk = written.stored == QuestionCount && exportS <= ExportLimitS;
        std::printf("import within %.0f s and under %.0f MB: %s\n", ImportLimitS, GrowthLimitMb, importOk ? "yes" : "NO");
        std::printf("export within %.0f s: %s\n", ExportLimitS, exportOk ? "yes" : "NO");
        // Gives 0 only when both targets are met and 1 when either is missed; a database error
        // returns 2.
        return importOk && exportOk ? 0 : 1;
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "bench_interchange: %s\n", qPrintable(error.message()));
        return 2;
    }
}
