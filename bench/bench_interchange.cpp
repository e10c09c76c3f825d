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
#include "support/Measures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int QuestionCount = 10000;
constexpr int PictureEvery = 10;
constexpr double ImportLimitS = 10, ExportLimitS = 5, GrowthLimitMb = 100;

// Processor time of this process, user and system: what the work costs even on a busy machine.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A scheme-like picture: a drawn background with noise, so that PNG cannot squeeze it below ~50 KB.
QByteArray pngPicture(int seed)
{
    QRandomGenerator random(quint32(seed + 1));
    QImage image(180, 135, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(48));
            image.setPixel(x, y, qRgb((x + seed * 7 + noise) & 0xFF, (y * 2 + noise) & 0xFF, (x ^ y) & 0xFF));
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void writeBank(const QString &path, qint64 &pictureBytes)
{
    QList<QByteArray> pictures;
    for (int i = 0; i < 8; ++i)
        pictures << pngPicture(i);
    pictureBytes = pictures.first().size();
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
               "<question type=\"category\"><category><text>$course$/top/Релейная защита</text></category></question>\n");
    for (int i = 1; i <= QuestionCount; ++i) {
        const bool withPicture = i % PictureEvery == 0;
        QByteArray question = QStringLiteral(
            "<question type=\"multichoice\"><name><text>Вопрос %1</text></name>"
            "<questiontext format=\"html\"><text><![CDATA[<p>Какая защита должна действовать при коротком замыкании "
            "на линии %1, если основная защита выведена из работы?</p>%2]]></text>")
            .arg(i).arg(withPicture ? QStringLiteral("<p><img src=\"@@PLUGINFILE@@/scheme.png\" alt=\"\"></p>") : QString())
            .toUtf8();
        if (withPicture)
            question += "<file name=\"scheme.png\" path=\"/\" encoding=\"base64\">"
                + pictures.at((i / PictureEvery) % pictures.size()).toBase64() + "</file>";
        question += QStringLiteral(
            "</questiontext><single>true</single><shuffleanswers>true</shuffleanswers>"
            "<answer fraction=\"100\" format=\"html\"><text><![CDATA[<p>Резервная защита</p>]]></text></answer>"
            "<answer fraction=\"0\" format=\"html\"><text><![CDATA[<p>Дифференциальная защита шин</p>]]></text></answer>"
            "<answer fraction=\"0\" format=\"html\"><text><![CDATA[<p>Токовая отсечка без выдержки времени</p>]]></text></answer>"
            "<answer fraction=\"0\" format=\"html\"><text><![CDATA[<p>Никакая</p>]]></text></answer></question>\n").toUtf8();
        file.write(question);
    }
    file.write("</quiz>\n");
}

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
        writeBank(bank, pictureBytes);
        std::printf("file: %d questions, %d with a %.1f KB PNG picture, %.1f MB\n", QuestionCount,
                    QuestionCount / PictureEvery, double(pictureBytes) / 1024.0, mb(QFileInfo(bank).size()));

        const qint64 before = residentBytes();
        QElapsedTimer clock;
        clock.start();
        double cpu = cpuSeconds();
        const BankReport imported = importBank(connection, bank, {true, QStringLiteral("BANK"), QStringLiteral("Релейная защита")});
        const double importS = double(clock.nsecsElapsed()) / 1e9;
        const double importCpuS = cpuSeconds() - cpu;
        const double growthMb = mb(peakResidentBytes() - before);
        std::printf("import: %d stored in %.2f s (processor %.2f s), resident memory %.1f MB before, peak growth %.1f MB\n",
                    imported.stored, importS, importCpuS, mb(before), growthMb);

        clock.restart();
        cpu = cpuSeconds();
        const BankReport written = exportTheme(connection, QStringLiteral("BANK"), QStringLiteral("Релейная защита"), exported);
        const double exportS = double(clock.nsecsElapsed()) / 1e9;
        std::printf("export: %d written in %.2f s (processor %.2f s), %.1f MB\n", written.stored, exportS,
                    cpuSeconds() - cpu, mb(QFileInfo(exported).size()));
        std::printf("machine load average while measuring: %s", qPrintable(loadAverage()));
        connection.close();

        const bool importOk = imported.stored == QuestionCount && importS <= ImportLimitS && growthMb < GrowthLimitMb;
        const bool exportOk = written.stored == QuestionCount && exportS <= ExportLimitS;
        std::printf("import within %.0f s and under %.0f MB: %s\n", ImportLimitS, GrowthLimitMb, importOk ? "yes" : "NO");
        std::printf("export within %.0f s: %s\n", ExportLimitS, exportOk ? "yes" : "NO");
        return importOk && exportOk ? 0 : 1;
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "bench_interchange: %s\n", qPrintable(error.message()));
        return 2;
    }
}
