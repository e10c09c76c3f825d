// A termination signal closes the program the orderly way: what was posted or being edited is
// committed and the exit status is 0. The program under test is this executable started again:
// with "--child DIR" a main window with edits under way, with "--program DATABASE" the program's
// own start-up, as its main() runs it, telling on standard output when it is ready for the signal.
#include "widgets/TerminationSignals.h"
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "app/UTarvo_IB.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/ProgramState.h"
#include "data/Statement.h"
#include "support/MainWindowControls.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "widgets/DataControls.h"
#include "widgets/DbRichEdit.h"
#include "widgets/RecordNavigator.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>

namespace {

void tellParent(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

// The child: a main window on DIR with one question posted and a second one typed but not posted,
// and the tips and current-transformer windows each with a change typed but not posted.
int runChild(int argc, char *argv[])
{
    blockTerminationSignals();
    QApplication app(argc, argv);
    TFTarvoIB window(QString::fromLocal8Bit(argv[2]));
    const TFTarvoIBForm ui = formOf(window);
    window.show();
    programState().editingUnlocked = true;
    ui.actionEditTips->trigger();
    window.findChild<QWidget *>(QStringLiteral("FSovet"))
        ->findChild<DbRichEdit *>(QStringLiteral("DBRichEdit1"))->insertPlainText(QStringLiteral("TIPMARK "));
    ui.actionEditCtSchemes->trigger();
    auto *load = window.findChild<QWidget *>(QStringLiteral("FTrToka"))->findChild<DbEdit *>(QStringLiteral("DBEdit2"));
    load->setText(QString());
    load->insert(QStringLiteral("777"));
    ui.actionEditQuestions->trigger();
    ui.navigator->press(RecordNavigator::Insert);
    ui.questionText->setPlainText(QStringLiteral("Вопрос перед сигналом"));
    ui.navigator->press(RecordNavigator::Post);
    ui.navigator->press(RecordNavigator::Insert);
    ui.questionText->setPlainText(QStringLiteral("Вопрос в редактировании"));
    TerminationWatcher watcher(&window);
    tellParent("ready");
    return app.exec();
}

// Once the application exists: tells "box" when the first modal window is up.
void tellWhenABoxIsUp()
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (QApplication::activeModalWidget()) {
            tellParent("box");
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// The program started on the database as main() starts it; "shown" once its main window is up.
int runProgramChild(int argc, char *argv[])
{
    blockTerminationSignals();
    qAddPreRoutine(tellWhenABoxIsUp);
    CommandLine commandLine;
    commandLine.database = QString::fromLocal8Bit(argv[2]);
    return runProgram(argc, argv, commandLine, [] { tellParent("shown"); });
}

// Starts this executable with the arguments and waits for the line it tells when ready.
bool startChild(QProcess &child, const QStringList &arguments, const QByteArray &readyLine)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted())
        return false;
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(30000))
            return false;
    }
    return child.readLine().trimmed() == readyLine;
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
        Statement(db.connection(), QStringLiteral("insert into SOVET (NOM, TEKST) values (1, ?)"))
            .execute({QByteArray("{\\rtf1\\ansi Old tip\\par}")});
        Statement(db.connection(), QStringLiteral("insert into TTOKA (N, TT1, TT2, INAG) values ('1', '600', '5', '300')"))
            .execute();
        db.connection().commit();
        db.connection().close();
        QProcess child;
        QVERIFY(startChild(child, {QStringLiteral("--child"), db.directory()}, "ready"));
        ::kill(pid_t(child.processId()), signal);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        db.connection().open();
        QCOMPARE(questionTexts(db.connection()),
                 (QStringList{"Вопрос 1", "Вопрос 2", "Вопрос перед сигналом", "Вопрос в редактировании"}));
        const QByteArray tip = Statement(db.connection(), QStringLiteral("select TEKST from SOVET")).scalar().toByteArray();
        QVERIFY2(tip.contains("TIPMARK"), tip.constData());
        QCOMPARE(Statement(db.connection(), QStringLiteral("select INAG from TTOKA")).scalar().toString(),
                 QStringLiteral("777"));
    }

    // The database is missing: the start-up error box is up when the signal comes.
    void startUpExitsOnSigtermDuringItsErrorBox()
    {
        QTemporaryDir dir;
        QProcess program;
        QVERIFY(startChild(program, {QStringLiteral("--program"), dir.filePath(QStringLiteral("TARVO_IB.GDB"))}, "box"));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void runningProgramExitsOnSigterm()
    {
        TestDatabase db(2);
        db.connection().close();
        QProcess program;
        QVERIFY(startChild(program, {QStringLiteral("--program"), db.path()}, "shown"));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--program") == 0)
        return runProgramChild(argc, argv);
    QApplication app(argc, argv);
    TerminationSignalTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_termination_signal.moc"
