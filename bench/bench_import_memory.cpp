// Memory of an import whatever the file: a 300 MB Moodle XML file whose first question has a text
// of 200 MB and whose second has a picture of 50 MB, followed by ordinary questions.
// Target: the process's peak resident memory stays under 200 MB; the huge text skips its question,
// the huge picture is named as lost (its question kept as text), and the ordinary ones are stored.
//
//   bench_import_memory [FOLDER]   works in FOLDER (default: a temporary folder)

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "interchange/BankImport.h"
#include "support/BenchDatabase.h"
#include "support/Measures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The shift by 20 multiplies by 1,048,576, so these sizes are in the same units that mb prints.
constexpr qint64 HugeTextBytes = 200LL << 20;
constexpr qint64 HugePictureBytes = 50LL << 20;
constexpr qint64 FileBytes = 300LL << 20;
constexpr double PeakLimitMb = 200;

// Linux gives ru_maxrss in kilobytes, hence the factor. It is the highest value since the process
// started and never falls, so creating the database and writing the file count towards it too.
qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Ends with the closing question tag, so whatever is written before it must have opened a question
// and closed its questiontext.
const QByteArray answers =
    "<single>true</single>"
    "<answer fraction=\"100\"><text>Резервная защита</text></answer>"
    "<answer fraction=\"0\"><text>Дифференциальная защита шин</text></answer>"
    "<answer fraction=\"0\"><text>Токовая отсечка</text></answer></question>\n";

// Writes the file in pieces, so that the benchmark itself holds little of it.
int writeBank(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
               "<question type=\"multichoice\"><name><text>Огромный текст</text></name>"
               "<questiontext format=\"html\"><text><![CDATA[");
    const QByteArray paragraph = "<p>Ток срабатывания защиты выбирается по условию отстройки от тока нагрузки.</p>\n";
    // Whole paragraphs are written until the size is reached, so the text exceeds it by less than
    // one paragraph.
    for (qint64 written = 0; written < HugeTextBytes; written += paragraph.size())
        file.write(paragraph);
    file.write("]]></text></questiontext>" + answers);

    file.write("<question type=\"multichoice\"><name><text>Огромный рисунок</text></name>"
               "<questiontext format=\"html\"><text><![CDATA[<p>Схема:</p><img src=\"@@PLUGINFILE@@/big.png\">]]></text>"
               "<file name=\"big.png\" path=\"/\" encoding=\"base64\">");
    // 3 KB is divisible by three, so each block encodes to 4096 characters without padding. Only
    // because of that do the repeated blocks form one continuous base64 stream; a size with a
    // remainder would put "=" signs in the middle of it.
    const QByteArray block = QByteArray(3 * 1024, '\x5a').toBase64();
    for (qint64 written = 0; written < HugePictureBytes; written += 3 * 1024)
        file.write(block);
    file.write("</file></questiontext>" + answers);

    // The two large elements take about 267 MB of the file, since base64 makes the picture a third
    // larger. Ordinary questions fill the rest, and their number is returned because main needs it
    // to check the import.
    int ordinary = 0;
    while (file.size() < FileBytes) {
        ++ordinary;
        file.write(QStringLiteral("<question type=\"multichoice\"><name><text>Вопрос %1</text></name>"
                                  "<questiontext format=\"html\"><text><![CDATA[<p>Какая защита должна действовать "
                                  "при коротком замыкании на линии %1?</p>]]></text></questiontext>").arg(ordinary).toUtf8()
                   + answers);
    }
    file.write("</quiz>\n");
    return ordinary;
}

} // namespace

int main(int argc, char *argv[])
{
    // Lets QGuiApplication start on a machine without a display, unless the caller has chosen a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    const QString database = QDir(folder).filePath(QStringLiteral("MEMORY.GDB"));
    const QString bank = QDir(folder).filePath(QStringLiteral("huge.xml"));
    // Each run starts with a new database, even in a folder used before.
    QFile::remove(database);
    try {
        Connection connection;
        createBenchDatabase(connection, database);
        const int ordinary = writeBank(bank);
        std::printf("file: %.0f MB, a %.0f MB text, a %.0f MB picture, %d ordinary questions\n",
                    mb(QFileInfo(bank).size()), mb(HugeTextBytes), mb(HugePictureBytes), ordinary);

        // Only printed for comparison: the target applies to the peak of the whole process, not to
        // the growth from here.
        const qint64 before = residentBytes();
        QElapsedTimer clock;
        clock.start();
        const BankReport report = importBank(connection, bank, {true, QStringLiteral("HUGE"), QStringLiteral("Большой файл")});
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const double peak = mb(peakResidentBytes());
        connection.close();
        QFile::remove(bank);
        // Shows at most the first 12 lines of the report.
        for (const QString &line : report.lines().mid(0, 12))
            std::printf("  %s\n", qPrintable(line));
        std::printf("import: %.1f s, resident memory %.1f MB before, peak %.1f MB\n", seconds, mb(before), peak);
        // One is added because the question with the huge picture is stored without it, while the
        // one with the huge text is the single skipped question. With 50,000 ordinary questions,
        // 50,001 must be stored.
        const bool ok = report.stored == ordinary + 1 && report.skipped.size() == 1 && report.notes.size() == 2
            && peak < PeakLimitMb;
        std::printf("both large elements refused, the rest stored, peak under %.0f MB: %s\n", PeakLimitMb, ok ? "yes" : "NO");
        // The exit code is 0 when the target is met, 1 when it is missed and 2 after a database
        // error.
        return ok ? 0 : 1;
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "bench_import_memory: %s\n", qPrintable(error.message()));
        return 2;
    }
}
