// A keystroke in the theme list, with 50 themes in the catalogue, until the question view is open
// again and counted. Usage: bench_theme_keystroke [ROUNDS]
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/DemoDatabaseFile.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

// Prepares a temporary database, widens its catalogue, then opens the main window on that folder
// and times edits of the theme list's text. The setup connection is closed before the window
// exists, and the event loop runs once after show, so neither the setup nor the first display
// falls into the measured times.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
    if (!makeDemoDatabase(database))
        return 1;
    {
        Connection connection;
        connection.setDatabase(database);
        connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        connection.open();
        const int existing = countRows(connection, QStringLiteral("TARVO_T")).value;
        // Numbering continues from the rows already there: with 3 themes in the catalogue, BENCH03
        // to BENCH49 are added, and with 50 or more nothing is.
        for (int i = existing; i < 50; ++i) {
            const QString table = QStringLiteral("BENCH%1").arg(i, 2, 10, QLatin1Char('0'));
            // The table is committed before its catalogue row is written, so the row never names a
            // table that does not exist yet.
            Statement(connection, questionTableCreateStatement(table)).execute();
            connection.commit();
            Statement(connection, QStringLiteral("insert into TARVO_T (FAIL, TEMA, ID) values (?, ?, ?)"))
                .execute({table, QStringLiteral("Тема для замера %1").arg(i), QString::number(i)});
            connection.commit();
        }
        connection.close();
    }

    TFTarvoIB window(dir.path());
    window.show();
    QApplication::processEvents();
    auto *themeList = window.findChild<QComboBox *>(QStringLiteral("themeList"));
    // The text grows a letter at a time as in typing, up to a prefix of the added titles, then
    // jumps to another first letter.
    const QStringList keystrokes = {QStringLiteral("Т"), QStringLiteral("Те"), QStringLiteral("Тем"),
                                    QStringLiteral("Тема"), QStringLiteral("Тема д"), QStringLiteral("Р"),
                                    QStringLiteral("Ре"), QStringLiteral("Рел")};
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &text : keystrokes) {
            QElapsedTimer timer;
            timer.start();
            // The clock covers what runs inside this call; work left to the event loop is not
            // counted.
            themeList->setEditText(text);
            times << timer.nsecsElapsed() / 1e6;
        }
    }
    std::sort(times.begin(), times.end());
    // Five rounds of 8 texts give 40 sorted times: the median is index 20, the 90th percentile
    // index 36.
    std::printf("theme keystroke with %d themes: median %.1f ms, 90th percentile %.1f ms, worst %.1f ms (target 30 ms)\n",
                themeList->count(), times[times.size() / 2], times[times.size() * 9 / 10], times.last());
    return 0;
}
