// A termination signal closes the program the orderly way: what was posted or being edited is
// committed and the exit status is 0. The program under test is this executable started again
// with "--child DIR", or the real program copied beside a test database.
#include "app/TerminationSignals.h"
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "widgets/DataControls.h"
#include "widgets/RecordNavigator.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstdio>

namespace {

// The child: a main window on DIR with one question posted and a second one typed but not posted.
int runChild(int argc, char *argv[])
{
    blockTerminationSignals();
    QApplication app(argc, argv);
    TFTarvoIB window(QString::fromLocal8Bit(argv[2]));
    window.show();
    programState().editingUnlocked = true;
    window.questionEditingCommand();
    window.navigator->press(RecordNavigator::Insert);
    window.questionText->setPlainText(QStringLiteral("Вопрос перед сигналом"));
    window.navigator->press(RecordNavigator::Post);
    window.navigator->press(RecordNavigator::Insert);
    window.questionText->setPlainText(QStringLiteral("Вопрос в редактировании"));
    TerminationWatcher watcher(&window);
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

QStringList questionTexts(Connection &connection)
{
    connection.commit();
    Statement select(connection, QStringLiteral("select VOPROS from MEROVALIX1 order by NOM"));
    select.execute();
    QStringList texts;
    for (const QVariantList &row : select.rows())
        texts << row.value(0).toString();
    return texts;
}

} // namespace

class TerminationSignalTest : public QObject {
    Q_OBJECT
private slots:
    void signalCommitsAndExits_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalCommitsAndExits()
    {
        QFETCH(int, signal);
        TestDatabase db(2);
        db.connection().close();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), db.directory()});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readAll().trimmed(), QByteArray("ready"));
        ::kill(pid_t(child.processId()), signal);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        db.connection().open();
        QCOMPARE(questionTexts(db.connection()),
                 (QStringList{"Вопрос 1", "Вопрос 2", "Вопрос перед сигналом", "Вопрос в редактировании"}));
    }

    void realProgramExitsOnSigterm()
    {
        TestDatabase db(2);
        db.connection().close();
        const QString program = db.directory() + QStringLiteral("/merovalix");
        QVERIFY(QFile::copy(binaryDirectory() + QStringLiteral("/merovalix"), program));
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        QTest::qWait(3000);
        QCOMPARE(process.state(), QProcess::Running);
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TerminationSignalTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_termination_signal.moc"
