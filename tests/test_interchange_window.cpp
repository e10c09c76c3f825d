// The windows of question-bank interchange: the import dialog, the progress bar with "Отмена",
// the report window, and the main window's two commands around them.
#include "app/UTarvo_IB.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "interchange/BankImport.h"
#include "interchange/BankProgressDialog.h"
#include "interchange/UBankImport.h"
#include "interchange/UBankReport.h"
#include "support/MainWindowControls.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    return sourceDirectory() + QStringLiteral("/tests/fixtures/moodle/") + name;
}

// A file long enough that its import reports progress many times.
QString bigFile(const QString &folder, int questions)
{
    const QString path = folder + QStringLiteral("/big.xml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n");
    // Each pass writes one complete question with one answer at 100 and one at 0. The name and the
    // text both carry %1, so a single arg(i) fills both: i = 7 gives "В7" and "Вопрос 7".
    for (int i = 1; i <= questions; ++i)
        file.write(QStringLiteral("<question type=\"multichoice\"><name><text>В%1</text></name>"
                                  "<questiontext format=\"html\"><text>Вопрос %1</text></questiontext>"
                                  "<answer fraction=\"100\"><text>да</text></answer>"
                                  "<answer fraction=\"0\"><text>нет</text></answer></question>\n")
                       .arg(i).toUtf8());
    file.write("</quiz>\n");
    // The QFile closes and flushes as it goes out of scope here, so the caller gets the path of a
    // complete file.
    return path;
}

// Takes the last report found under the main window, or null where there is none. After a second
// operation both reports may still be children of the window, and the later one is wanted.
TFBankReport *openReport(QWidget *main)
{
    const QList<TFBankReport *> reports = main->findChildren<TFBankReport *>();
    return reports.isEmpty() ? nullptr : reports.last();
}

// The names of the database's own relations as one sorted string. Comparing it before and after an
// operation shows a table left behind or lost, but says nothing of the rows inside.
QString tables(Connection &connection)
{
    // The inner select sorts, because LIST by itself promises no order and two equal databases
    // could then give different strings. Trim removes the padding of the system table's names, and
    // coalesce counts a null flag as "not a system table".
    Statement list(connection, QStringLiteral(
        "select list(trim(rdb$relation_name), ',') from (select rdb$relation_name from rdb$relations "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1)"));
    return list.scalar().toString();
}

} // namespace

class InterchangeWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. The program state is shared
    // by the whole process, so editing unlocked by one test would otherwise still be unlocked in
    // the next, and menuItems relies on it being locked.
    void init()
    {
        programState() = ProgramState();
    }

    void importDialog()
    {
        TFBankImport dialog(fixture("types.xml"), "MEROVALIX1", DefaultThemeTitle);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Импорт вопросов (Moodle XML)"));
        QCOMPARE(dialog.TitleEdit->text(), QStringLiteral("Защиты линий 6/10 кВ"));  // the file's last category
        QVERIFY(dialog.NewThemeRadio->isChecked());
        QCOMPARE(dialog.AppendRadio->text(), QStringLiteral("В конец текущей темы: «%1»").arg(DefaultThemeTitle));

        {
            MessageBoxAnswerer answerer;
            // The answerer has to exist before this call: the refusal opens a message box, which
            // would otherwise wait for a user.
            dialog.ImportBtnClick();  // no table name yet
            QCOMPARE(answerer.texts(), QStringList{"Вы не ввели название таблицы или название темы вопросов !"});
            // A new dialog's result is Rejected already, so this shows that the refused click did
            // not accept the dialog.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // Typed key by key instead of set with setText, so that the field's own input handling
        // takes part: "zl_1" must arrive as "ZL_1".
        QTest::keyClicks(dialog.TableEdit, "zl_1");
        QCOMPARE(dialog.TableEdit->text(), QStringLiteral("ZL_1"));
        dialog.ImportBtnClick();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const ImportTarget chosen = dialog.target();
        QVERIFY(chosen.newTheme);
        QCOMPARE(chosen.tableName, QStringLiteral("ZL_1"));
        QCOMPARE(chosen.title, QStringLiteral("Защиты линий 6/10 кВ"));

        // The table field still holds ZL_1 from above, yet the target must now name MEROVALIX1,
        // the table the dialog was constructed with. The disabled field is not to leak into an
        // append.
        dialog.AppendRadio->setChecked(true);
        QVERIFY(!dialog.TableEdit->isEnabled());
        const ImportTarget appended = dialog.target();
        QVERIFY(!appended.newTheme);
        QCOMPARE(appended.tableName, QStringLiteral("MEROVALIX1"));
    }

    void menuItems()
    {
        TestDatabase db(2);
        TFTarvoIB main(db.directory());
        QMenu *database = nullptr;
        // Menus are found by their visible title, with the accelerator mark removed before
        // comparing.
        for (QAction *menu : main.menuBar()->actions())
            if (QString(menu->text()).remove(u'&') == u"База данных")
                database = menu->menu();
        QVERIFY(database);
        QStringList texts;
        for (QAction *action : database->actions())
            texts << QString(action->text()).remove(u'&');  // without the accelerator marks
        QVERIFY(texts.contains(QStringLiteral("Импорт вопросов (Moodle XML)…")));
        QVERIFY(texts.contains(QStringLiteral("Экспорт темы (Moodle XML)…")));

        // Locked editing asks for the password first; cancelling it leaves everything as it was.
        const QString before = tables(db.connection());
        // A zero timer fires in the next event loop that runs, which is the one of the password
        // dialog that trigger() opens below. It must be armed first, since trigger() does not
        // return until that dialog is closed.
        QTimer::singleShot(0, [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == u"PasswordDlg" && window->isVisible())
                    window->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
        });
        main.findChild<QAction *>(QStringLiteral("actionImportQuestions"))->trigger();
        QVERIFY(!programState().editingUnlocked);
        QVERIFY(!openReport(&main));
        QCOMPARE(tables(db.connection()), before);
    }

    void importIntoNewThemeAndExport()
    {
        TestDatabase db(2);
        TFTarvoIB main(db.directory());
        const TFTarvoIBForm ui = formOf(main);
        programState().editingUnlocked = true;
        // Called directly with a file and a target, so neither a file dialog nor the import dialog
        // takes part. The target's fields are, in order, new theme or not, table name and title.
        main.importQuestions(fixture("types.xml"), {true, QStringLiteral("RZA"), QStringLiteral("Защиты линий")});

        TFBankReport *report = openReport(&main);
        QVERIFY(report);
        QVERIFY(report->isVisible());
        QCOMPARE(report->windowTitle(), QStringLiteral("Отчёт об импорте вопросов"));
        const QStringList lines = report->ReportText->toPlainText().split(u'\n');
        // Numbering in a new theme starts at 1, so four saved questions take 1–4; the essay
        // question is reported as skipped and uses up no number.
        QVERIFY(lines.contains(QStringLiteral("Сохранено: 4 (номера 1–4)")));
        QVERIFY(lines.contains(QStringLiteral("Пропущено (тип вопроса «essay» не переносится): 1")));

        // The new theme is listed and shown at once.
        QCOMPARE(ui.themeList->findText(QStringLiteral("Защиты линий")) >= 0, true);
        QCOMPARE(ui.themeList->currentText(), QStringLiteral("Защиты линий"));
        QCOMPARE(programState().currentQuestionTable, QStringLiteral("RZA"));
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("4"));
        QCOMPARE(main.questions()->value("VOPROS").toString(), QStringLiteral("Какое реле реагирует на повышение тока?"));
        QCOMPARE(main.questions()->value("AUTOR").toString(), QStringLiteral("Одна правильная"));

        const QString path = db.directory() + QStringLiteral("/rza.xml");
        main.exportTheme(path);
        TFBankReport *exported = openReport(&main);
        // The export opens a report of its own; a pointer equal to the first one would mean the
        // old import report was being read again.
        QVERIFY(exported != report);
        QCOMPARE(exported->windowTitle(), QStringLiteral("Отчёт об экспорте темы"));
        QVERIFY(exported->ReportText->toPlainText().contains(QStringLiteral("Записано в файл: 4")));
        QVERIFY(QFile::exists(path));
    }

    void appendToCurrentTheme()
    {
        TestDatabase db(2);
        TFTarvoIB main(db.directory());
        const TFTarvoIBForm ui = formOf(main);
        programState().editingUnlocked = true;
        main.importQuestions(fixture("pictures.xml"), {false, DefaultQuestionTable, DefaultThemeTitle});
        // The theme starts with the two questions of TestDatabase db(2), so three imported ones
        // continue at 3 and end at 5, which is also the new total.
        QVERIFY(openReport(&main)->ReportText->toPlainText().contains(QStringLiteral("Сохранено: 3 (номера 3–5)")));
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("5"));
        QCOMPARE(programState().questionCount, 5);
    }

    void cancelFromProgressBar_data()
    {
        // The two rows undo different things: a new theme must take its table away again, an
        // append must leave an existing table with the rows it had.
        QTest::addColumn<bool>("newTheme");
        QTest::newRow("into a new theme") << true;
        QTest::newRow("appended to the current theme") << false;
    }

    void cancelFromProgressBar()
    {
        QFETCH(bool, newTheme);
        TestDatabase db(2);
        TFTarvoIB main(db.directory());
        const TFTarvoIBForm ui = formOf(main);
        programState().editingUnlocked = true;
        const QString before = tables(db.connection());
        const auto questions = [&db] {
            return Statement(db.connection(), QStringLiteral("SELECT LIST(ID, ',') FROM MEROVALIX1")).scalar().toString();
        };
        const QString questionsBefore = questions();
        // Ends the transaction of the two readings above before the window starts writing; the
        // readings after the import then run in a new one.
        db.connection().commit();
        // "Отмена" is pressed as soon as the progress bar lets events through.
        QTimer cancel;
        // The timer repeats because the progress bar may not exist yet at the first ticks; a tick
        // that does not find it by object name does nothing.
        connect(&cancel, &QTimer::timeout, &main, [&main] {
            if (auto *progress = main.findChild<QProgressDialog *>(QStringLiteral("BankProgress")))
                progress->cancel();
        });
        cancel.start(10);
        const ImportTarget target = newTheme ? ImportTarget{true, QStringLiteral("BIG"), QStringLiteral("Большая")}
                                             : ImportTarget{false, DefaultQuestionTable, DefaultThemeTitle};
        // The 3000 questions keep the import busy long enough for a tick to reach it. The call
        // returns after the import has ended, so the report can be read straight away.
        main.importQuestions(bigFile(db.directory(), 3000), target);
        cancel.stop();
        const QStringList lines = openReport(&main)->ReportText->toPlainText().split(u'\n');
        QVERIFY2(lines.contains(QStringLiteral("Импорт отменён. Ничего не сохранено.")), qPrintable(lines.join(u'\n')));
        // The report's words alone prove nothing about the file, so the tables, the question IDs,
        // the shown count and the theme list are checked against the state before.
        QCOMPARE(tables(db.connection()), before);
        QCOMPARE(questions(), questionsBefore);
        QCOMPARE(ui.questionCountBox->text(), QStringLiteral("2"));
        QCOMPARE(ui.themeList->findText(QStringLiteral("Большая")), -1);
    }

    void progressBarAnswersCancel()
    {
        QWidget parent;
        bool labelled = false;
        // "Отмена" is pressed on the window's thread while the work runs on a thread of its own.
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, &parent, [&] {
            if (auto *dialog = parent.findChild<QProgressDialog *>(QStringLiteral("BankProgress"))) {
                // The label is read before cancel(), while the dialog is certainly still there.
                labelled = dialog->labelText() == u"Работа";
                dialog->cancel();
            }
        });
        cancel.start(100);
        // These two are atomic because the work's thread writes them, while "labelled" stays a
        // plain bool, being touched on the window's thread alone.
        std::atomic_bool sawCancel = false;
        std::atomic_bool offTheWindowThread = false;
        // The lambda may capture locals by reference because the call returns only with the work's
        // report, when the work is over.
        const BankReport report = runWithProgress(&parent, QStringLiteral("Работа"), [&](const BankProgress &progress) {
            offTheWindowThread = QThread::currentThread() != parent.thread();
            BankReport done;
            QElapsedTimer clock;
            clock.start();
            // Bounded by time alone: a fast machine runs any fixed number of steps before the cancel.
            for (qint64 step = 0; clock.elapsed() < 5000; ++step) {
                // The progress call doubles as the question whether to go on: false means
                // cancelled, and the work itself must stop and set the outcome.
                if (!progress(step, 1000000)) {
                    sawCancel = true;
                    done.outcome = BankReport::Outcome::Cancelled;
                    break;
                }
            }
            // If no cancel arrives within five seconds the loop ends by itself, and the test fails
            // on sawCancel instead of hanging.
            return done;
        });
        QVERIFY(offTheWindowThread);
        QVERIFY(sawCancel);
        QVERIFY(labelled);
        QCOMPARE(report.outcome, BankReport::Outcome::Cancelled);
    }
};

QTEST_MAIN(InterchangeWindowTest)
#include "test_interchange_window.moc"
