// The main window's commands that open the tips, exercise and themes windows, each in its mode.
#include "admin/UNevTable.h"
#include "admin/USovet.h"
#include "app/UTarvo_IB.h"
#include "ctexercise/UTrToka.h"
#include "data/ProgramState.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

// Runs each menu command on a real main window over a fresh database. One data-driven test covers
// viewing and editing commands alike: it checks which windows opened, their mode, and what the
// command did to the editing flag.
class AdminCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row. The program state is global, so a flag left by one
    // row would otherwise carry over into the next.
    void init()
    {
        programState() = ProgramState();
    }

    void commandOpensItsWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("windowClass");
        // The expected mode of the opened window, and also the expected value of the editing flag
        // after the command.
        QTest::addColumn<bool>("editing");
        // Editing is unlocked before each command, so no password is asked.
        QTest::newRow("tips") << "actionTips" << "TFSovet" << false;
        QTest::newRow("tips editing") << "actionEditTips" << "TFSovet" << true;
        QTest::newRow("current transformers") << "actionCurrentTransformers" << "TFTrToka" << false;
        QTest::newRow("current-transformer editing") << "actionEditCtSchemes" << "TFTrToka" << true;
        // Themes has no viewing counterpart in this table; its editing mode shows in an enabled
        // button.
        QTest::newRow("themes") << "actionThemes" << "TFNevTable" << true;
    }
    void commandOpensItsWindow()
    {
        QFETCH(QString, action);
        QFETCH(QString, windowClass);
        QFETCH(bool, editing);
        TestDatabase db(3);
        TFTarvoIB main(db.directory());
        programState().editingUnlocked = true;
        main.findChild<QAction *>(action)->trigger();
        // The second trigger proves that an open window is not reused, hence the two windows
        // expected below.
        main.findChild<QAction *>(action)->trigger();  // a new window each time

        QList<QWidget *> opened;
        // The search covers all descendants, so isWindow() sorts out the embedded widgets. The
        // class name is compared exactly, which leaves out subclasses.
        for (QWidget *child : main.findChildren<QWidget *>())
            if (child->isWindow() && QLatin1String(child->metaObject()->className()) == windowClass)
                opened << child;
        QCOMPARE(opened.size(), 2);
        for (QWidget *window : opened) {
            QVERIFY(window->isVisible());
            // Closing such a window also frees it, so repeated commands do not pile up hidden
            // windows.
            QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
            // Each cast succeeds for one window class only, so just the check that fits the
            // current row runs.
            if (auto *tips = qobject_cast<TFSovet *>(window))
                QCOMPARE(tips->isEditingMode(), editing);
            if (auto *exercises = qobject_cast<TFTrToka *>(window))
                QCOMPARE(exercises->isEditingMode(), editing);
            if (qobject_cast<TFNevTable *>(window))
                QVERIFY(window->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->isEnabled());
        }
        // The flag was set before the commands, so false here means that a viewing command locks
        // editing again, while an editing command leaves it unlocked.
        QCOMPARE(programState().editingUnlocked, editing);
    }
};

QTEST_MAIN(AdminCommandsTest)
#include "test_admin_commands.moc"
