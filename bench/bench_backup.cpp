// Backup and restore of a database of 10,000 questions with pictures and 100,000 recorded tests,
// through merovalix's services work and through the stock gbak side by side on the same file.
// The goal: ours within 1.5 times gbak's time.
//
//   bench_backup [FOLDER]   creates FOLDER/TARVO_IB.GDB once (default: a temporary folder).

#include "backup/BackupService.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/ServiceManager.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "support/Measures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Questions = 10000;
constexpr int Tests = 100000;
// Each operation is timed this many times on both sides, and the medians are compared.
constexpr int Runs = 3;
const ServerAccount account{QStringLiteral("SYSDBA"), {}};

// Builds the test database: schema, catalogue row and journal tables first, then the questions
// through one prepared insert, then the recorded tests in a single statement.
void fill(const QString &path)
{
    Connection connection;
    connection.setDatabase(path);
    connection.setAccount(QStringLiteral("SYSDBA"), {});
    connection.create();
    createSchema(connection);
    insertDefaultCatalogueRow(connection);
    const QString refusal = ensureJournalTables(connection);
    if (!refusal.isEmpty())
        throw DatabaseError(refusal);
    // A 24-bit picture of 100 x 60 pixels, different in every question.
    Statement insert(connection, QStringLiteral("INSERT INTO MEROVALIX1 (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, "
                                                "AUTOR, OT1, BOOLG, IMAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'T', ?)"));
    for (int n = 1; n <= Questions; ++n) {
        // 18054 is a 54-byte BMP header plus 100 x 60 pixels of 3 bytes. Only the "BM" signature
        // is real; the rest of the header is filler like the pixels. The fill byte runs from 0 to
        // 250 and then starts again.
        QByteArray picture(18054, char(n % 251));
        picture.replace(0, 2, "BM");
        const QString number = QString::number(n);
        // The ID is a fixed prefix and the number padded to six digits: question 42 becomes
        // 2612000042.
        insert.execute({QStringLiteral("2612%1").arg(n, 6, 10, QLatin1Char('0')), number,
                        QStringLiteral("Вопрос о защите линии номер ") + number, QStringLiteral("Первый ответ"),
                        QStringLiteral("Второй ответ"), QStringLiteral("Третий ответ"), QStringLiteral("Четвёртый ответ"),
                        QStringLiteral("Автор"), QStringLiteral("Правильный ответ"), picture});
        // Committing every 1000 rows keeps the transactions short.
        if (n % 1000 == 0)
            connection.commit();
    }
    Statement(connection, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN"
        " INSERT INTO REZULTAT (REG_NOM, FAIL, TEMA, FAMILIYA, IMYA, NACHALO, ZADANO, OTVECHENO, PRAVILNO, OCENKA, STATUS)"
        " VALUES ('2612' || :I, 'MEROVALIX1', 'Тема', 'Участник' || MOD(:I, 5000), 'Иван',"
        " DATEADD(-:I MINUTE TO TIMESTAMP '2026-12-16 17:00:00'), 20, 20, 15, 'ХОРОШО', 'Завершён');"
        " I = I + 1; END END").arg(Tests)).execute();
    connection.commit();
    connection.close();
}

// An exception from the work passes straight through, so a failed run never adds a time to the
// lists.
double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Runs the stock tool and waits without a time limit. Its error output is merged into the standard
// output so that readAll can put gbak's own message into the exception. A gbak that cannot be
// started fails in waitForFinished and throws as well.
void gbak(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw DatabaseError(QStringLiteral("gbak: ") + QString::fromLocal8Bit(process.readAll()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString database = QDir(folder).filePath(QStringLiteral("TARVO_IB.GDB"));
    try {
        // An existing database is used as it is, so after changing Questions or Tests the old file
        // must be deleted for the new counts to take effect.
        if (!QFile::exists(database)) {
            std::printf("Filling %s ...\n", qPrintable(database));
            fill(database);
        }
        std::printf("Database: %.0f MB\n", double(QFileInfo(database).size()) / 1e6);
        QList<double> oursBackup, gbakBackup, oursRestore, gbakRestore;
        const QString copy = QDir(folder).filePath(QStringLiteral("bench.fbk"));
        const QString restored = QDir(folder).filePath(QStringLiteral("RESTORED.GDB"));
        for (int run = 0; run < Runs; ++run) {
            // The order of these steps matters: each side restores the copy it has just made
            // itself, and the targets are removed first because gbak -c refuses to overwrite an
            // existing database. The removals stay outside the timed work.
            QFile::remove(copy);
            oursBackup.append(seconds([&] { backupDatabase(database, account, copy); }));
            QFile::remove(restored);
            oursRestore.append(seconds([&] { restoreBackup(copy, restored, account); }));
            QFile::remove(copy);
            gbakBackup.append(seconds([&] { gbak({QStringLiteral("-b"), database, copy}); }));
            QFile::remove(restored);
            gbakRestore.append(seconds([&] { gbak({QStringLiteral("-c"), copy, restored}); }));
        }
        QFile::remove(copy);
        QFile::remove(restored);
        // The ratio is our time over gbak's: 3.0 s against 2.0 s prints 1.50, just within the
        // goal. It is only printed and does not change the exit code.
        const auto line = [](const char *what, double ours, double stock) {
            std::printf("%-8s ours %.2f s, gbak %.2f s, ratio %.2f (goal <= 1.5)\n", what, ours, stock, ours / stock);
        };
        line("backup", median(oursBackup), median(gbakBackup));
        line("restore", median(oursRestore), median(gbakRestore));
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "bench_backup: %s\n%s\n", qPrintable(error.message()), qPrintable(error.details()));
        return 1;
    }
    shutDownEngine();
    return 0;
}
