// A test over a theme of 10,000 questions, through the real main window: from "Продолжить" until
// the registration window is closed and the question view restricted, and from the start click
// until the first question is shown. Usage: bench_test_run [ROUNDS]
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "support/DemoDatabaseFile.h"
#include "exam/Uregistr.h"
#include "support/Measures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int questionCount = 10000;
const QString benchTable = QStringLiteral("BENCHBIG");
const QString benchTheme = QStringLiteral("Тема из десяти тысяч вопросов");

void addLargeTheme(const QString &database)
{
    Connection connection;
    connection.setDatabase(database);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    Statement(connection, questionTableCreateStatement(benchTable)).execute();
    // Firebird makes a new table usable by other statements once its creation is committed, so
    // this commit has to come before the rows are inserted.
    connection.commit();
    // The loop runs inside the server as a single statement, which saves 10,000 round trips. %1
    // becomes the question count and %2 the table name; ID and NOM both run from 1 to 10,000.
    Statement(connection,
              QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                             "insert into %2 (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, OT1, BOOLG) "
                             "values (:i, :i, 'Вопрос ' || :i, 'Ответ 1', 'Ответ 2', 'Ответ 3', 'Ответ 4', "
                             "'Правильный ответ', 'F'); i = i + 1; end end")
                  .arg(questionCount)
                  .arg(benchTable))
        .execute();
    // Ties the question table to its title. main() later enters the same title in the theme list,
    // so both use benchTheme.
    Statement(connection, QStringLiteral("insert into TARVO_T (FAIL, TEMA, ID) values (?, ?, ?)"))
        .execute({benchTable, benchTheme, QStringLiteral("9999")});
    connection.commit();
    connection.close();
}

struct RunTimes {
    double registration = 0;  // "Продолжить" until the set-up command returned
    double firstQuestion = 0; // start click until the first question is on screen
};

RunTimes timeOneRun(TFTarvoIB &window, const QString &count)
{
    QElapsedTimer sinceContinue;
    // Posted before the action is triggered because trigger() does not return while the modal
    // registration window is open. The zero timer fires inside that window's own event loop and
    // fills it in from there.
    QTimer::singleShot(0, [&] {
        // The cast gives null both when no modal window is open and when the open one is of
        // another type.
        auto *registration = qobject_cast<TFRegistr *>(QApplication::activeModalWidget());
        if (!registration)
            return;
        registration->countEdit->setText(count);
        // Started after the count is filled in, so the time runs from the click until trigger()
        // has returned below, including the closing of the window.
        sinceContinue.start();
        registration->continueButton->click();
    });
    window.findChild<QAction *>(QStringLiteral("actionTesting"))->trigger();
    RunTimes times;
    times.registration = sinceContinue.nsecsElapsed() / 1e6;

    QElapsedTimer sinceStart;
    sinceStart.start();
    // Emits the signal by name, without a mouse event. The processEvents() that follows lets
    // pending painting happen before the time is read.
    QMetaObject::invokeMethod(window.findChild<QWidget *>(QStringLiteral("welcomePicture")), "clicked");
    QApplication::processEvents();
    times.firstQuestion = sinceStart.nsecsElapsed() / 1e6;
    if (window.questions()->isEmpty())
        std::fprintf(stderr, "the run shows no question\n");
    // Pressed after both times are taken, so ending the run adds to neither.
    window.findChild<QPushButton *>(QStringLiteral("resultButton"))->click();
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
    if (!makeDemoDatabase(database))
        return 1;
    // The theme is added and its connection closed before the main window is constructed on the
    // same database.
    addLargeTheme(database);

    TFTarvoIB window(dir.path());
    window.show();
    // The title is typed in rather than picked by index, so the theme's place in the list does not
    // matter.
    window.findChild<QComboBox *>(QStringLiteral("themeList"))->setEditText(benchTheme);
    QApplication::processEvents();

    // Both counts go through the same window and theme, with separate lists, so each gets its own
    // median and worst time.
    for (const QString &count : {QStringLiteral("0"), QString::number(questionCount)}) {
        QList<double> registration, firstQuestion;
        for (int round = 0; round < rounds; ++round) {
            const RunTimes times = timeOneRun(window, count);
            registration << times.registration;
            firstQuestion << times.firstQuestion;
        }
        std::printf("%d questions, count %s: \"Продолжить\" to registration closed median %.1f ms, worst %.1f ms "
                    "(target 500 ms); start click to first question median %.1f ms, worst %.1f ms (target 100 ms)\n",
                    questionCount, qPrintable(count), median(registration),
                    *std::max_element(registration.cbegin(), registration.cend()), median(firstQuestion),
                    *std::max_element(firstQuestion.cbegin(), firstQuestion.cend()));
    }
    return 0;
}
