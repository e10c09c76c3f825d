// Help through the real windows: F1 opens the topic of each window's "Справка", the help window
// opened from the modal registration window can be used while that window is open, and it opens
// beside the window that asked; "Калькулятор" without a calculator says what to install.
#include "app/UTarvo_IB.h"
#include "data/ProgramState.h"
#include "support/FreshProgramState.h"
#include "support/MainWindowControls.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDialogs.h"
#include "support/TestDatabase.h"
#include "domain/TestRecord.h"
#include "exam/Uregistr.h"
#include "widgets/HelpViewer.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

// The window a command opened, of the class named.
QWidget *openedWindow(const TFTarvoIB &main, const QString &windowClass)
{
    for (QWidget *child : main.findChildren<QWidget *>())
        if (child->isWindow() && QLatin1String(child->metaObject()->className()) == windowClass)
            return child;
    return nullptr;
}

// The topic that F1 in the window opens, then the one its "Справка" opens.
QPair<int, int> helpTopics(QWidget *window, const QString &helpButton)
{
    if (HelpViewer *help = helpWindow())
        delete help;
    QTest::keyClick(window, Qt::Key_F1);
    const int byKey = helpWindow() ? helpWindow()->topic() : 0;
    delete helpWindow();
    window->findChild<QAbstractButton *>(helpButton)->click();
    const int byButton = helpWindow() ? helpWindow()->topic() : 0;
    delete helpWindow();
    return {byKey, byButton};
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void init() { resetProgramState(); }
    void f1OpensTheTopicOfHelp_data();
    void f1OpensTheTopicOfHelp();
    void helpFromTheRegistrationWindowIsUsable();
    void helpOpensBesideTheAskingWindow();
    void calculatorMissingSaysWhatToInstall();
};

void HelpTest::f1OpensTheTopicOfHelp_data()
{
    QTest::addColumn<QString>("action");       // the main window's command; empty: the main window
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("helpButton");
    QTest::addColumn<int>("topic");
    QTest::newRow("main window, start") << QString() << "TFTarvoIB" << "helpButton" << 100;
    QTest::newRow("main window, view") << "actionView" << "TFTarvoIB" << "helpButton" << 110;
    QTest::newRow("workbench") << "actionPhasing" << "TFFasa" << "SpeedButton1" << 210;
    QTest::newRow("current transformers") << "actionCurrentTransformers" << "TFTrToka" << "BitBtn1" << 150;
    QTest::newRow("themes") << "actionThemes" << "TFNevTable" << "BitBtn1" << 160;
}

void HelpTest::f1OpensTheTopicOfHelp()
{
    QFETCH(QString, action);
    QFETCH(QString, windowClass);
    QFETCH(QString, helpButton);
    QFETCH(int, topic);
    TestDatabase db(3);
    TFTarvoIB main(db.directory());
    main.show();
    programState().editingUnlocked = true;  // no password asked
    if (!action.isEmpty())
        main.findChild<QAction *>(action)->trigger();
    QWidget *window = windowClass == QLatin1String("TFTarvoIB") ? &main : openedWindow(main, windowClass);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(helpTopics(window, helpButton), qMakePair(topic, topic));
}

void HelpTest::helpFromTheRegistrationWindowIsUsable()
{
    TestDatabase db(3);
    TFTarvoIB main(db.directory());
    const TFTarvoIBForm ui = formOf(main);
    main.show();
    int keyTopic = 0;
    bool scrolled = false, closed = false, stillOpen = false;
    // Nothing here may stop before the registration window is closed.
    whenModalOpens([&](QWidget *modal) {
        auto *registration = qobject_cast<TFRegistr *>(modal);
        if (!registration)
            return;
        if (QTest::qWaitForWindowActive(registration))
            QTest::keyClick(registration, Qt::Key_F1);
        if (HelpViewer *help = helpWindow()) {
            keyTopic = help->topic();
            help->resize(240, 90);  // shorter than the topic
            for (int wait = 0; wait < 100 && help->verticalScrollBar()->maximum() == 0; ++wait)
                QTest::qWait(10);
            // Keys go the way the window system sends them, which a modal window may block.
            QTest::keyClick(help->windowHandle(), Qt::Key_End);
            scrolled = help->verticalScrollBar()->value() > 0;
            QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
            closed = !helpWindow() || !helpWindow()->isVisible();
        }
        stillOpen = registration->isVisible();
        registration->cancelButton->click();
    });
    ui.actionTesting->trigger();
    QCOMPARE(keyTopic, 140);
    QVERIFY(scrolled);
    QVERIFY(closed);
    QVERIFY(stillOpen);
}

void HelpTest::helpOpensBesideTheAskingWindow()
{
    delete helpWindow();  // a new help window is placed; an open one stays where it is
    QWidget asking;
    asking.setGeometry(0, 30, 150, 200);
    asking.show();
    QVERIFY(QTest::qWaitForWindowActive(&asking));
    showHelpTopic(100);
    HelpViewer *help = helpWindow();
    QVERIFY(help);
    const QRect screen = asking.screen()->availableGeometry();
    QVERIFY(screen.contains(help->frameGeometry()));
    QCOMPARE(help->frameGeometry().left(), asking.frameGeometry().right() + 1);
    QCOMPARE(help->frameGeometry().top(), asking.frameGeometry().top());
    QTest::keyClick(help, Qt::Key_Escape);
    QTRY_VERIFY(!helpWindow());
}

void HelpTest::calculatorMissingSaysWhatToInstall()
{
    TestDatabase db;
    TFTarvoIB window(db.directory());
    const TFTarvoIBForm ui = formOf(window);
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    MessageBoxAnswerer answerer;
    ui.actionCalculator->trigger();
    qputenv("PATH", path);
    QCOMPARE(answerer.texts().size(), 1);
    QVERIFY2(answerer.texts().constFirst().contains(QStringLiteral("Установите программу gnome-calculator")),
             qPrintable(answerer.texts().constFirst()));
}

QTEST_MAIN(HelpTest)
#include "test_help.moc"
