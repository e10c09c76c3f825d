// Opening and walking a question table of 10,000 rows, each with a 64 KB BMP picture and about
// 1 KB of text: our table view against Qt's QSqlTableModel on the QIBASE driver.
//
//   bench_dataset [FOLDER]   creates FOLDER/BENCH.GDB once (default: a temporary folder) and
//                            measures each side in a fresh child process.

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/FirebirdQuery.h"
#include "data/Schema.h"
#include "support/Measures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// Must stay a multiple of 1000, or the last rows would miss the periodic commit in createDatabase.
constexpr int RowCount = 10000;

// Draws a colour pattern and encodes it as BMP in memory. The masks keep each channel within 0 to
// 255: with seed 0 the pixel at x = 1, y = 2 gets red 1, green 6 and blue 3.
QByteArray picture(int seed)
{
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x + seed) & 0xFF, (y * 3 + seed) & 0xFF, (x ^ y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Fills a new database with RowCount questions that differ in number, one answer and picture. Both
// sides later read this same file.
void createDatabase(const QString &path)
{
    Connection connection;
    connection.setDatabase(path);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.create();
    createSchema(connection);
    // The sentence has 106 characters with its final space, so five copies make 530 and the cut at
    // 600 below leaves them whole.
    const QString question = QStringLiteral("Какая защита должна действовать при коротком замыкании на линии, "
                                            "если основная защита выведена из работы? ").repeated(5);
    FirebirdQuery insert(connection, QStringLiteral(
        "INSERT INTO MEROVALIX1 (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, OT1, BOOLG, IMAG) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QByteArray base = picture(0);
    for (int number = 1; number <= RowCount; ++number) {
        // The copy shares its bytes with base until data() detaches it, so base stays unchanged
        // for the next row. Offset 64 lies beyond the 54 bytes of BMP headers, so the number
        // overwrites pixel data and the picture remains readable.
        QByteArray image = base;
        std::memcpy(image.data() + 64, &number, sizeof number);  // no two pictures alike
        // Padding to five digits gives the IDs equal length (42 becomes 26121600042), so sorting
        // them as text, as both measurements do, follows the order of insertion.
        insert.run({QStringLiteral("261216%1").arg(number, 5, 10, QLatin1Char('0')), QString::number(number),
                    question.left(600), QStringLiteral("Резервная защита ") + QString::number(number),
                    QStringLiteral("Дифференциальная защита шин"), QStringLiteral("Токовая отсечка без выдержки времени"),
                    QStringLiteral("Никакая"), QStringLiteral("Иванов И. И."), QStringLiteral("Правильный ответ"),
                    QStringLiteral("T"), image});
        if (number % 1000 == 0)
            connection.commit();
    }
    connection.close();
}

// The results of one side. They travel from the child process to the parent as six numbers in
// text, so a new field has to be added to both line and parse.
struct Figures {
    double openMs = 0;       // opening the view and reading the first row with its blobs
    double medianNextMs = 0; // moving to the next row and reading its blobs
    double p95NextMs = 0;
    double walkMs = 0;       // open plus the whole walk
    double growthMb = 0;     // resident memory: highest during the walk minus before the open
    qint64 bytesSeen = 0;    // blob bytes read, a check that both sides read the same
};

// Converts both values, so that neither side gets by with an unread blob, and adds up their sizes.
// The text counts in QString characters, the picture in bytes.
void touch(Figures &figures, const QVariant &text, const QVariant &image)
{
    figures.bytesSeen += text.toString().size() + image.toByteArray().size();
}

// Turns the raw measurements into figures. The walk time is taken first, so the sorting below is
// not part of it. Sorting reorders the caller's list. For 10,000 rows there are 9999 steps: the
// median is the one at index 4999 and the 95th percentile the one at 9499. With no steps both are
// 0.
void finish(Figures &figures, QList<double> &steps, qint64 before, qint64 highest, const QElapsedTimer &total)
{
    figures.walkMs = double(total.nsecsElapsed()) / 1e6;
    std::sort(steps.begin(), steps.end());
    figures.medianNextMs = steps.isEmpty() ? 0 : steps.at(steps.size() / 2);
    figures.p95NextMs = steps.isEmpty() ? 0 : steps.at(steps.size() * 95 / 100);
    figures.growthMb = double(highest - before) / (1024.0 * 1024.0);
}

// Walks the table through Dataset, reading the text and the picture of each row. measureQt follows
// the same sequence, and a change to what is timed here has to be made there too for the
// comparison to hold.
Figures measureOurs(const QString &path)
{
    Connection connection;
    connection.setDatabase(path);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    Dataset view(connection);
    view.setTableName(QStringLiteral("MEROVALIX1"));
    view.setOrderBy(QStringLiteral("ID"));
    view.setReadOnly(true);

    Figures figures;
    // The baseline is taken after connecting, so the cost of the attachment counts neither as
    // memory growth nor as opening time.
    const qint64 before = residentBytes();
    qint64 highest = before;
    QElapsedTimer total;
    total.start();
    view.open();
    touch(figures, view.value(QStringLiteral("VOPROS")), view.value(QStringLiteral("IMAG")));
    figures.openMs = double(total.nsecsElapsed()) / 1e6;

    QList<double> steps;
    QElapsedTimer step;
    // The move that reaches the end leaves the loop before it is recorded, so there is one step
    // fewer than there are rows.
    for (;;) {
        step.start();
        view.next();
        if (view.isEof())
            break;
        touch(figures, view.value(QStringLiteral("VOPROS")), view.value(QStringLiteral("IMAG")));
        steps.append(double(step.nsecsElapsed()) / 1e6);
        // Memory is sampled only every 100 rows, after the step's time has been stored. The
        // sampling therefore adds to the walk time but not to the step times.
        if (steps.size() % 100 == 0)
            highest = qMax(highest, residentBytes());
    }
    // Covers the rows walked since the last sample.
    highest = qMax(highest, residentBytes());
    finish(figures, steps, before, highest, total);
    return figures;
}

// The same walk through QSqlTableModel, with its own connection opened before the baseline is
// taken.
Figures measureQt(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QStringLiteral("masterkey"));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1251"));
    if (!db.open())
        throw DatabaseError(db.lastError().text());

    Figures figures;
    const qint64 before = residentBytes();
    qint64 highest = before;
    QElapsedTimer total;
    total.start();
    QSqlTableModel model(nullptr, db);
    model.setTable(QStringLiteral("MEROVALIX1"));
    // fieldIndex needs the table's fields, so setTable has to come first.
    model.setSort(model.fieldIndex(QStringLiteral("ID")), Qt::AscendingOrder);
    model.setEditStrategy(QSqlTableModel::OnManualSubmit);
    if (!model.select())
        throw DatabaseError(model.lastError().text());
    QSqlRecord record = model.record(0);
    touch(figures, record.value(QStringLiteral("VOPROS")), record.value(QStringLiteral("IMAG")));
    figures.openMs = double(total.nsecsElapsed()) / 1e6;

    QList<double> steps;
    QElapsedTimer step;
    for (int row = 1;; ++row) {
        step.start();
        // rowCount tells only the rows fetched so far, because this driver cannot report the size
        // of a result. Fetching the next batch falls within the timed step, so a few steps are
        // much longer than the rest; they show in the percentile or the walk time rather than in
        // the median.
        if (row >= model.rowCount() && model.canFetchMore())
            model.fetchMore();
        if (row >= model.rowCount())
            break;
        record = model.record(row);
        touch(figures, record.value(QStringLiteral("VOPROS")), record.value(QStringLiteral("IMAG")));
        steps.append(double(step.nsecsElapsed()) / 1e6);
        if (steps.size() % 100 == 0)
            highest = qMax(highest, residentBytes());
    }
    highest = qMax(highest, residentBytes());
    finish(figures, steps, before, highest, total);
    return figures;
}

// The child's whole output: six numbers separated by single spaces, in the order that parse reads
// them.
QString line(const Figures &f)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(f.openMs, 0, 'f', 2).arg(f.medianNextMs, 0, 'f', 3).arg(f.p95NextMs, 0, 'f', 3)
        .arg(f.walkMs, 0, 'f', 1).arg(f.growthMb, 0, 'f', 1).arg(f.bytesSeen);
}

// Anything but six fields gives all zeros, which is also what a child that failed before printing
// comes to.
Figures parse(const QByteArray &output)
{
    const QList<QByteArray> v = output.trimmed().split(' ');
    Figures f;
    if (v.size() == 6) {
        f.openMs = v[0].toDouble();
        f.medianNextMs = v[1].toDouble();
        f.p95NextMs = v[2].toDouble();
        f.walkMs = v[3].toDouble();
        f.growthMb = v[4].toDouble();
        f.bytesSeen = v[5].toLongLong();
    }
    return f;
}

// Starts this same program again with --measure and waits without a time limit. A process of its
// own keeps one side's memory and caches from affecting the other's figures. Standard output
// carries the figures, so errors are forwarded to the parent's error stream instead.
Figures runChild(const QString &side, const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), side, path});
    child.waitForFinished(-1);
    return parse(child.readAllStandardOutput());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        // This has to be checked before the normal run, which would take the first argument for a
        // folder. Any side other than "ours" measures Qt.
        if (args.size() == 4 && args.at(1) == QLatin1String("--measure")) {
            const Figures f = args.at(2) == QLatin1String("ours") ? measureOurs(args.at(3)) : measureQt(args.at(3));
            std::fputs(qPrintable(line(f) + u'\n'), stdout);
            return 0;
        }

        // Lives until the end of the try block, so the database is still there while both children
        // read it.
        QTemporaryDir temporary;
        const QString folder = args.size() > 1 ? args.at(1) : temporary.path();
        const QString path = folder + QStringLiteral("/BENCH.GDB");
        // A file from an earlier run is reused without checking its row count.
        if (!QFile::exists(path)) {
            QElapsedTimer timer;
            timer.start();
            createDatabase(path);
            std::printf("created %d rows in %.1f s\n", RowCount, double(timer.elapsed()) / 1000.0);
        }

        const Figures ours = runChild(QStringLiteral("ours"), path);
        const Figures qt = runChild(QStringLiteral("qt"), path);
        QTextStream out(stdout);
        out << QStringLiteral("%1 %2 %3\n").arg("", -34).arg("Dataset", 12).arg("QSqlTableModel", 16);
        const auto row = [&](const QString &name, double a, double b, int precision) {
            out << QStringLiteral("%1 %2 %3\n").arg(name, -34).arg(a, 12, 'f', precision).arg(b, 16, 'f', precision);
        };
        row(QStringLiteral("open + first row, ms (target <100)"), ours.openMs, qt.openMs, 2);
        row(QStringLiteral("next row median, ms (target <5)"), ours.medianNextMs, qt.medianNextMs, 3);
        row(QStringLiteral("next row 95th percentile, ms"), ours.p95NextMs, qt.p95NextMs, 3);
        row(QStringLiteral("open + walk, ms"), ours.walkMs, qt.walkMs, 1);
        row(QStringLiteral("RSS growth, MB (target <64)"), ours.growthMb, qt.growthMb, 1);
        // The two numbers should be equal; if they differ, the sides did not read the same data
        // and the times cannot be compared.
        out << QStringLiteral("blob bytes read: %1 and %2\n").arg(ours.bytesSeen).arg(qt.bytesSeen);
        // A zero on Qt's side, as after a failed child, prints a ratio of 0 instead of dividing by
        // it.
        out << QStringLiteral("walk time ratio %1 (target <=0.5), memory ratio %2 (target <=0.25)\n")
                   .arg(qt.walkMs > 0 ? ours.walkMs / qt.walkMs : 0, 0, 'f', 3)
                   .arg(qt.growthMb > 0 ? ours.growthMb / qt.growthMb : 0, 0, 'f', 3);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "bench_dataset: %s\n", error.what());
        return 1;
    }
    return 0;
}
