// Start-up attaches the main window's connections on another thread while the splash is shown: the
// window must come out exactly as when it attaches itself, the failures included.
#include "app/DataStartup.h"
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/StartupConnections.h"
#include "data/MainDatabase.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "support/MainWindowControls.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <memory>
#include <optional>

namespace {

// What the user sees of a freshly made main window.
struct FirstScreen {
    QStringList messages;
    QStringList themes;
    QString themeText;
    QString questionCount;
    bool questionsActive = false;
    QString firstQuestion;
};

FirstScreen firstScreen(const TFTarvoIB &window, const MessageBoxAnswerer &answerer)
{
    const TFTarvoIBForm ui = formOf(window);
    FirstScreen screen;
    screen.messages = answerer.texts();
    for (int i = 0; i < ui.themeList->count(); ++i)
        screen.themes << ui.themeList->itemText(i);
    screen.themeText = ui.themeList->currentText();
    screen.questionCount = ui.questionCountBox->text();
    screen.questionsActive = window.questions()->isActive();
    if (screen.questionsActive)
        screen.firstQuestion = window.questions()->value(QStringLiteral("VOPROS")).toString();
    return screen;
}

FirstScreen windowAttachingItself()
{
    MessageBoxAnswerer answerer;
    TFTarvoIB window;
    return firstScreen(window, answerer);
}

FirstScreen windowAttachedAhead()
{
    MessageBoxAnswerer answerer;
    StartupConnections connections(Settings::current(), TFTarvoIB::prepareEngineKeeper);
    TFTarvoIB window(connections);
    return firstScreen(window, answerer);
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { programState().dataLocation = {}; }

    void attachedAheadShowsTheSameFirstScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("database with questions") << "database" << "";
        QTest::newRow("missing file") << "missing" << "не найден. Он указан в командной строке (--database).";
        QTest::newRow("file that is not a database") << "garbage" << "не является базой данных";
    }
    void attachedAheadShowsTheSameFirstScreen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        std::unique_ptr<TestDatabase> db;
        QTemporaryDir dir;
        QString location = dir.filePath(QStringLiteral("База.gdb"));
        if (kind == QLatin1String("database")) {
            db = std::make_unique<TestDatabase>(3);
            location = db->path();
        } else if (kind == QLatin1String("garbage")) {
            QFile file(location);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(16384, 'x'));
        }
        QVERIFY(settleDataLocation(location, nullptr));

        const FirstScreen itself = windowAttachingItself();
        const FirstScreen ahead = windowAttachedAhead();
        QCOMPARE(ahead.messages, itself.messages);
        QCOMPARE(ahead.themes, itself.themes);
        QCOMPARE(ahead.themeText, itself.themeText);
        QCOMPARE(ahead.questionCount, itself.questionCount);
        QCOMPARE(ahead.questionsActive, itself.questionsActive);
        QCOMPARE(ahead.firstQuestion, itself.firstQuestion);

        if (kind == QLatin1String("database")) {
            QVERIFY(ahead.messages.isEmpty());
            QCOMPARE(ahead.questionCount, QStringLiteral("3"));
            QCOMPARE(ahead.firstQuestion, QStringLiteral("Вопрос 1"));
        } else {
            QCOMPARE(ahead.messages.size(), 1);
            QVERIFY2(ahead.messages.first().contains(message), qPrintable(ahead.messages.first()));
            QVERIFY(ahead.themes.isEmpty());
            QVERIFY(!ahead.questionsActive);
        }
    }

    // The connections come attached and usable on this thread; the views are left to the window. The
    // idle connection comes from the event loop, its job run.
    void handsOverAttachedConnections()
    {
        TestDatabase db(2);
        Settings settings;
        settings.databaseLocation = db.path();
        bool jobRan = false;
        StartupConnections connections(settings, [&jobRan](Connection &keeper) { jobRan = keeper.isOpen(); });
        StartupConnections::Database attached = connections.takeDatabase();
        QVERIFY(!attached.failure);
        QVERIFY(attached.database->connection().isOpen());
        QVERIFY(!attached.database->questions().isActive());
        attached.database->openViews(DefaultQuestionTable);
        QCOMPARE(attached.database->questions().recordCount(), 2);

        QObject context;
        std::optional<StartupConnections::Keeper> keeper;
        connections.takeKeeper(&context, [&keeper](StartupConnections::Keeper taken) { keeper = std::move(taken); });
        QVERIFY(!keeper);  // not before the event loop runs
        QTRY_VERIFY(keeper);
        QVERIFY(!keeper->failure);
        QVERIFY(jobRan);
        QCOMPARE(countRows(*keeper->keeper, DefaultQuestionTable).value, 2);
    }

    // When the taker is gone before the idle connection is attached, nothing is handed over and the
    // connection is let go.
    void keeperForAGoneTakerIsDropped()
    {
        TestDatabase db(1);
        Settings settings;
        settings.databaseLocation = db.path();
        bool taken = false;
        std::atomic<bool> letGo = false;
        // The job runs on the attaching thread; the connection ends on this one, once handed over.
        const auto watchTheEnd = [&letGo](Connection &keeper) {
            QObject::connect(&keeper, &QObject::destroyed, [&letGo] { letGo = true; });
        };
        {
            StartupConnections connections(settings, watchTheEnd);
            QVERIFY(!connections.takeDatabase().failure);
            auto context = std::make_unique<QObject>();
            connections.takeKeeper(context.get(), [&taken](StartupConnections::Keeper) { taken = true; });
            context.reset();
            QTRY_VERIFY(letGo);
        }
        QVERIFY(!taken);
    }

    // The idle connection, and with it the journal's tables, come once the window is shown.
    void mainWindowTakesTheIdleConnectionOnceShown()
    {
        TestDatabase db(1);
        QVERIFY(!journalTablesExist(db.connection()));
        db.connection().commit();
        QVERIFY(settleDataLocation(db.path(), nullptr));
        MessageBoxAnswerer answerer;
        // Attached on this thread, the idle connection would be there the moment it was asked for.
        StartupConnections connections(Settings::current(), TFTarvoIB::prepareEngineKeeper,
                                       StartupConnections::Thread::This);
        TFTarvoIB window(connections);
        QCoreApplication::processEvents();
        QVERIFY(!journalTablesExist(db.connection()));
        window.show();
        QTRY_VERIFY(journalTablesExist(db.connection()));
        QVERIFY2(answerer.texts().isEmpty(), qPrintable(answerer.texts().join(u'\n')));
    }

    // A failure crosses to this thread as the same error the main database gives when it opens.
    void reportsTheFailureOfOpening()
    {
        QTemporaryDir dir;
        Settings settings;
        settings.databaseLocation = dir.filePath(QStringLiteral("нет.gdb"));
        QString expected;
        try {
            MainDatabase().open(settings, DefaultQuestionTable);
        } catch (const DatabaseError &error) {
            expected = error.message();
        }
        QVERIFY(!expected.isEmpty());

        StartupConnections connections(settings);
        StartupConnections::Database attached = connections.takeDatabase();
        QVERIFY(attached.failure);
        QVERIFY(!attached.database->connection().isOpen());
        try {
            std::rethrow_exception(attached.failure);
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), expected);
        }
    }

    // Left untaken (start-up ended early), it waits for the attaching and detaches.
    void untakenConnectionsEndCleanly()
    {
        TestDatabase db(1);
        Settings settings;
        settings.databaseLocation = db.path();
        { StartupConnections connections(settings); }
        MainDatabase main;
        main.open(settings, DefaultQuestionTable);
        QCOMPARE(main.questions().recordCount(), 1);
    }
};

QTEST_MAIN(StartUpTest)
#include "test_startup.moc"
