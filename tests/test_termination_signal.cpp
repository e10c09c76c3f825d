// A termination signal closes the program the orderly way: what was posted or being edited is
// committed and the exit status is 0. The program under test is this executable started again
// with "--child DIR", or the real program copied beside a test database.
#include "widgets/TerminationSignals.h"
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
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstdio>

namespace {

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
        Statement(db.connection(), QStringLiteral("insert into SOVET (NOM, TEKST) values (1, ?)"))
            .execute({QByteArray("{\\rtf1\\ansi Old tip\\par}")});
        Statement(db.connection(), QStringLiteral("insert into TTOKA (N, TT1, TT2, INAG) values ('1', '600', '5', '300')"))
            .execute();
        db.connection().commit();
        db.connection().close();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), db.directory()});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readAll().trimmed(), QByteArray("ready"));
        QElapsedTimer since;
        since.start();
        ::kill(pid_t(child.processId()), signal);
        QVERIFY(child.waitForFinished(10000));
        QVERIFY2(since.elapsed() < 2000, qPrintable(QString::number(since.elapsed())));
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
    void realProgramExitsOnSigtermDuringTheStartUpErrorBox()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("merovalix"));
        QVERIFY(QFile::copy(binaryDirectory() + QStringLiteral("/merovalix"), program));
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(process.state(), QProcess::Running);
        QElapsedTimer since;
        since.start();
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(10000));
        QVERIFY2(since.elapsed() < 2000, qPrintable(QString::number(since.elapsed())));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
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
