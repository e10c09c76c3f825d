// A classroom on a Firebird server this test starts on 127.0.0.1, set up by merovalix-classroom as a
// training centre would: what the seat and editor accounts from the seat file may and may not do, a
// test recorded by a seat and judged again by the server, "Допуск к базе данных" through the
// editor's account, statistics counters left incomplete counted by the editor and not by a seat, and a
// repeated set-up that changes nothing.
#include "admin/EditorAccount.h"
#include "admin/Parol.h"
#include "admin/PasswordHash.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/ProgramState.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "journal/QuestionCounters.h"
#include "journal/ResultRecorder.h"
#include "journal/TestResult.h"
#include "support/FirebirdServer.h"
#include "support/JournalResults.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestEnvironment.h"
#include "domain/Grade.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Given to the set-up tool and typed into the password dialog. Tests that change the password on
// the server have to put this one back, because later tests sign in with it.
const QString EditingPassword = QStringLiteral("Rza-klass7");

DatabaseAccount administrator()
{
    return {QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}};
}

// The role is set before open() because a Firebird connection takes its role when it attaches. The
// administrator's account leaves it empty.
std::unique_ptr<Connection> attach(const QString &location, const DatabaseAccount &account)
{
    auto connection = std::make_unique<Connection>();
    connection->setDatabase(location);
    connection->setAccount(account.user, account.password);
    connection->setRole(account.role);
    connection->open();
    return connection;
}

// The default status of -1 stands for a run that did not finish, and so cannot be mistaken for the
// tool's own 0, 1 or 2.
struct ToolRun {
    int status = -1;
    QString output;
};

// Runs "merovalix-classroom init" with the administrator's account and the editing password in the
// environment, since the tool accepts no passwords as arguments. A caller may pass another editing
// password to see it refused.
ToolRun runInit(const QStringList &arguments, const QString &editingPassword = EditingPassword)
{
    QProcess tool;
    // Starts from the environment of the test itself, so the search path and library settings the
    // tool needs are still there.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    environment.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("masterkey"));
    environment.insert(QStringLiteral("MEROVALIX_EDITING_PASSWORD"), editingPassword);
    tool.setProcessEnvironment(environment);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(binaryDirectory() + QStringLiteral("/merovalix-classroom"), QStringList{QStringLiteral("init")} + arguments);
    // With its input closed, the tool cannot sit waiting for an answer to a question.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(300000))
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAll())};
}

// Every table's rows, the accounts' rights and the seat's password: what a repeated set-up must keep.
QStringList fingerprint(const QString &location, const QString &seatFile)
{
    // Read as the administrator, because neither seat nor editor is allowed to see everything that
    // is compared here.
    const std::unique_ptr<Connection> admin = attach(location, administrator());
    QStringList lines;
    // Relation type 0 keeps ordinary stored tables; views and temporary tables have other types.
    // COALESCE covers a system flag that is NULL, which a plain comparison with 0 would drop.
    Statement tables(*admin, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"
                                            " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"
                                            " AND RDB$RELATION_TYPE = 0 ORDER BY 1"));
    tables.execute();
    for (const QVariantList &table : tables.rows()) {
        const QString name = table.value(0).toString();
        Statement rows(*admin, QStringLiteral("SELECT * FROM %1").arg(name));
        rows.execute();
        QStringList texts;
        for (const QVariantList &row : rows.rows()) {
            QStringList values;
            for (const QVariant &value : row)
                values << value.toString();
            texts << values.join(u'|');
        }
        // The rows come back in no promised order, so they are sorted to make two fingerprints of
        // the same data equal.
        texts.sort();
        lines << name + u':' + texts.join(u';');
    }
    // Who holds which right on what; a right given again by another grantor is the same right.
    Statement rights(*admin, QStringLiteral("SELECT DISTINCT TRIM(RDB$USER) || ' ' || TRIM(RDB$PRIVILEGE) || ' ' || "
                                            "TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES ORDER BY 1"));
    rights.execute();
    for (const QVariantList &row : rights.rows())
        lines << row.value(0).toString();
    admin->close();
    // The password is part of the fingerprint because a repeated set-up that issued a new one
    // would lock out seats already working with a copy of the file.
    lines << QSettings(seatFile, QSettings::IniFormat).value(QStringLiteral("database/password")).toString();
    return lines;
}

} // namespace

class ClassroomTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FirebirdServer> m_server;
    QTemporaryDir m_dir;
    QString m_location;
    QString m_seatFile;

    // Reads the file anew on each call, so the tests use what the tool wrote and not values
    // assumed here.
    DatabaseAccount seatAccount() const
    {
        QSettings file(m_seatFile, QSettings::IniFormat);
        return {file.value(QStringLiteral("database/user")).toString(),
                file.value(QStringLiteral("database/password")).toString(),
                file.value(QStringLiteral("database/role")).toString()};
    }
    // The seat file names the editor's user and role but the password is not taken from it: it
    // comes from the person who unlocks editing, here the constant.
    DatabaseAccount editorAccount() const
    {
        QSettings file(m_seatFile, QSettings::IniFormat);
        return {file.value(QStringLiteral("editing/server_user")).toString(), EditingPassword,
                file.value(QStringLiteral("editing/server_role")).toString()};
    }
    // Turns the name in a data row into an account; any name but "seat" means the editor.
    DatabaseAccount account(const QString &name) const
    {
        return name == QLatin1String("seat") ? seatAccount() : editorAccount();
    }

    // Three questions of the demo bank as a seat asked them: the first answered right, the second
    // wrong, the third not at all.
    TestResult seatTest(int claimedRight)
    {
        // Attached as a seat, so building the test already relies on the seat's right to read the
        // questions.
        const std::unique_ptr<Connection> seat = attach(m_location, seatAccount());
        // The order of the columns matters below: NOM is 0, ID is 1 and the four answers are 2 to
        // 5, hence value(1 + answer).
        Statement questions(*seat, QStringLiteral("SELECT FIRST 3 NOM, ID, OT1, OT2, OT3, OT4 FROM MEROVALIX1 ORDER BY ID"));
        questions.execute();
        TestResult result;
        result.registrationNumber = QStringLiteral("26121710");
        result.table = QStringLiteral("MEROVALIX1");
        result.themeTitle = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
        result.surname = QStringLiteral("Курсантов");
        result.status = FinishedStatus;
        result.elapsedSeconds = 200;
        result.countText = QStringLiteral("3");
        for (int i = 0; i < 3; ++i) {
            const QVariantList &row = questions.rows().at(i);
            QString key;
            // Collects the digits of the answers that carry the right text: a match in OT2 alone
            // gives "2", matches in OT1 and OT3 give "13".
            for (int answer = 1; answer <= 4; ++answer)
                if (row.value(1 + answer).toString().trimmed() == QStringLiteral("Правильный ответ"))
                    key += QChar(u'0' + answer);
            // The second question is given "4", or "3" when "4" is the key, so its marks never
            // equal the key. The third keeps empty marks and counts as not answered.
            const QString marks = i == 0 ? key : i == 1 ? (key == QLatin1String("4") ? "3" : "4") : QString();
            result.questions << AskedQuestion{row.value(0).toString().toInt(), row.value(1).toString(), marks, i == 0};
        }
        result.asked = 3;
        result.answered = 2;
        // The claim is passed in, while the marks above always hold exactly one right answer. A
        // caller claiming 1 is honest, and the grade is worked out from the claim so that the two
        // agree.
        result.right = claimedRight;
        result.grade = *gradeFor(claimedRight, 3);
        return result;
    }

    // Counted by the administrator because seats may not read the journal. A fresh connection for
    // each call sees what has been committed by then.
    qint64 journalCount()
    {
        const std::unique_ptr<Connection> admin = attach(m_location, administrator());
        return Statement(*admin, QStringLiteral("SELECT COUNT(*) FROM REZULTAT")).scalar().toLongLong();
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<FirebirdServer>();
        if (!m_server->start())
            QSKIP(qPrintable(QStringLiteral("no Firebird server could be started: ") + m_server->failureReason()));
        // The server address, a colon and the path as the server sees it, which works because the
        // server runs on this same machine.
        m_location = m_server->hostAndPort() + u':' + m_dir.filePath(QStringLiteral("KLASS.GDB"));
        m_seatFile = m_dir.filePath(QStringLiteral("merovalix.ini"));
        const ToolRun run = runInit({m_location, QStringLiteral("--seat-settings"), m_seatFile, QStringLiteral("--demo")});
        QVERIFY2(run.status == 0, qPrintable(run.output));
        // Every permission bit of group and others. The seat file holds a password in readable
        // form, so none of these may be set.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(m_seatFile) & others, QFile::Permissions());
        QVERIFY(QFile::permissions(m_seatFile) & QFile::ReadOwner);
        // These accounts are the ground for all the tests below, so a wrong name or role is caught
        // here and not as a puzzling refusal later.
        const DatabaseAccount seat = seatAccount();
        QCOMPARE(seat.user, QStringLiteral("MEROVALIX_SEAT"));
        QCOMPARE(seat.role, QStringLiteral("MEROVALIX_SEAT_ROLE"));
        // No seat password was passed in, so the tool had to make one up; the length rules out a
        // token default.
        QVERIFY(seat.password.size() >= 20);
        QCOMPARE(editorAccount().user, QStringLiteral("MEROVALIX_EDITOR"));
    }

    void cleanupTestCase()
    {
        // The state is global to the program, so a test that stopped halfway could leave editing
        // unlocked; it is reset before the server goes.
        programState() = ProgramState();
        m_server.reset();
    }

    void databaseIsHandedOverWithForcedWrites()
    {
        const std::unique_ptr<Connection> admin = attach(m_location, administrator());
        // A value of 1 means that the server writes changed pages through to disk at once, so that
        // committed results survive a power cut.
        QCOMPARE(Statement(*admin, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).scalar().toInt(), 1);
    }

    // One row for each statement, named after its account and its SQL, so a failing right can be
    // read straight from the test log.
    void rightsOfEachAccount_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        const QStringList seatReads = {"SELECT COUNT(*) FROM MEROVALIX1", "SELECT COUNT(*) FROM TARVO_T",
                                       "SELECT COUNT(*) FROM SOVET", "SELECT COUNT(*) FROM TTOKA",
                                       "SELECT COUNT(*) FROM PARAMETRY_TESTIROVANIYA", "SELECT COUNT(*) FROM REZULTAT_SVOD_GOTOV"};
        for (const QString &sql : seatReads)
            QTest::newRow(qPrintable("seat: " + sql)) << "seat" << sql << true;
        // The seat must not read results, change or forge them directly, alter questions, read the
        // editing password, or create tables and users. Recording a test is the way left to it, as
        // seatRecordsATestTheServerJudges shows.
        const QStringList seatRefused = {
            "SELECT COUNT(*) FROM REZULTAT", "SELECT COUNT(*) FROM REZULTAT_OTV", "SELECT COUNT(*) FROM REZULTAT_SVOD",
            "UPDATE REZULTAT SET OCENKA = 'ОТЛИЧНО'", "DELETE FROM REZULTAT", "DELETE FROM REZULTAT_OTV",
            "UPDATE REZULTAT_SVOD SET OTVETOV = OTVETOV + 100", "DELETE FROM REZULTAT_SVOD_GOTOV",
            "INSERT INTO REZULTAT (FAMILIYA, OCENKA, STATUS) VALUES ('Подделкин', 'ОТЛИЧНО', 'Завершён')",
            "SELECT PSWRD FROM PSWRD", "UPDATE PSWRD SET PSWRD = 'x517093'",
            "UPDATE MEROVALIX1 SET OT1 = NULL", "DELETE FROM SOVET", "INSERT INTO TARVO_T (FAIL, TEMA) VALUES ('X', 'X')",
            "DROP TABLE SOVET", "DELETE FROM PARAMETRY_TESTIROVANIYA", "CREATE TABLE CHUZHAYA (A INTEGER)", "ALTER TABLE MEROVALIX1 ADD X INTEGER",
            "CREATE USER NARUSHITEL PASSWORD 'x'", "ALTER USER SYSDBA PASSWORD 'x'", "GRANT RDB$ADMIN TO MEROVALIX_SEAT"};
        for (const QString &sql : seatRefused)
            QTest::newRow(qPrintable("seat: " + sql)) << "seat" << sql << false;
        // The statements are chosen to need the right without doing lasting harm: a column set to
        // itself, a row number that does not occur, or a change that the test rolls back.
        const QStringList editorAllowed = {"SELECT COUNT(*) FROM REZULTAT", "DELETE FROM REZULTAT WHERE ID = -1",
                                           "SELECT PSWRD FROM PSWRD", "UPDATE MEROVALIX1 SET AUTOR = AUTOR",
                                           "UPDATE SOVET SET NOM = NOM", "UPDATE TTOKA SET N = N",
                                           "UPDATE PARAMETRY_TESTIROVANIYA SET ZNACHENIE = 1",
                                           "UPDATE REZULTAT_SVOD_GOTOV SET PODSCHITANO = PODSCHITANO",
                                           "INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES ('PROBA', 'Проба', '1')"};
        for (const QString &sql : editorAllowed)
            QTest::newRow(qPrintable("editor: " + sql)) << "editor" << sql << true;
        // The editor manages content but no accounts, and may not update the table through which
        // answers come in.
        const QStringList editorRefused = {"CREATE USER NARUSHITEL PASSWORD 'x'", "ALTER USER SYSDBA PASSWORD 'x'",
                                           "GRANT RDB$ADMIN TO MEROVALIX_EDITOR",
                                           "UPDATE REZULTAT_OTV_VVOD SET PRAV = 1"};
        for (const QString &sql : editorRefused)
            QTest::newRow(qPrintable("editor: " + sql)) << "editor" << sql << false;
    }

    void rightsOfEachAccount()
    {
        QFETCH(QString, account);
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        // this-> is needed because the fetched variable account hides the member function of the
        // same name.
        const std::unique_ptr<Connection> connection = attach(m_location, this->account(account));
        QString failure;
        try {
            // The right is checked on the real server. For a statement expected to fail, the
            // commit belongs to the attempt, as a refusal may come only then.
            Statement(*connection, sql).execute();
            // Accounts are changed when the transaction commits; what was allowed changes nothing.
            if (allowed)
                connection->rollback();
            else
                connection->commit();
        } catch (const DatabaseError &error) {
            // The line break makes the text non-empty even if the error carried no words, so a
            // refusal cannot pass for success.
            failure = error.message() + u'\n' + error.details();
            connection->rollbackQuietly();
        }
        // One comparison covers both directions: an allowed statement must leave the text empty, a
        // forbidden one must have filled it.
        QVERIFY2(failure.isEmpty() == allowed, qPrintable(failure));
    }

    // A refusal has to name both the kind of access and the table, so that whoever reads the
    // message knows which right is missing.
    void refusalNamesWhatWasRefused()
    {
        const std::unique_ptr<Connection> seat = attach(m_location, seatAccount());
        try {
            Statement(*seat, QStringLiteral("SELECT COUNT(*) FROM REZULTAT")).execute();
            QFAIL("read");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("чтение")), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("таблица «REZULTAT»")), qPrintable(error.message()));
        }
    }

    // Follows one honest test from the seat into the journal and reads it back as the editor,
    // since the seat cannot see what it wrote.
    void seatRecordsATestTheServerJudges()
    {
        const qint64 before = journalCount();
        TestResult honest = seatTest(1);
        // The key identifies the test across retries; both calls of record() below carry the same
        // one.
        honest.key = QStringLiteral("2f7c1a52-0c1e-4c36-9c55-6a3f0e1d0001");
        {
            const std::unique_ptr<Connection> seat = attach(m_location, seatAccount());
            ResultRecorder recorder(*seat);
            recorder.record(honest);
            QVERIFY(honest.id > 0);
            // Recorded again (a retry after a lost answer): the journal holds it once.
            TestResult again = honest;
            recorder.record(again);
            QCOMPARE(again.id, honest.id);
        }
        // One row more after two calls: the second was recognised as the same test.
        QCOMPARE(journalCount(), before + 1);
        const std::unique_ptr<Connection> editor = attach(m_location, editorAccount());
        // The first DATEDIFF compares the stored end with the server's present time, the second
        // gives the length of the test. The start must therefore lie 200 seconds before the end,
        // as elapsedSeconds said.
        Statement stored(*editor, QStringLiteral("SELECT ZADANO, OTVECHENO, PRAVILNO, OCENKA, SDAN,"
                                                 " DATEDIFF(SECOND FROM OKONCHANIE TO CURRENT_TIMESTAMP),"
                                                 " DATEDIFF(SECOND FROM NACHALO TO OKONCHANIE) FROM REZULTAT WHERE ID = ?"));
        stored.execute({honest.id});
        const QVariantList row = stored.rows().value(0);
        QCOMPARE(row.value(0).toInt(), 3);
        QCOMPARE(row.value(1).toInt(), 2);
        // One right of three, two answered: the figures of seatTest(1). The grade must be the one
        // gradeFor gives for them, and the test is stored as not passed.
        QCOMPARE(row.value(2).toInt(), 1);
        QCOMPARE(row.value(3).toString(), *gradeFor(1, 3));
        QCOMPARE(row.value(4).toInt(), 0);
        QVERIFY(qAbs(row.value(5).toLongLong()) < 120);  // the server's clock
        QCOMPARE(row.value(6).toInt(), 200);
        Statement answers(*editor, QStringLiteral("SELECT PRAV FROM REZULTAT_OTV WHERE REZ_ID = ? ORDER BY NOM"));
        answers.execute({honest.id});
        // The unanswered question has a row too, so the journal shows what was asked and not only
        // what was answered.
        QCOMPARE(answers.rows().size(), 3);
    }

    // Counters whose counting was cut short: the seat records all the same and leaves them, the editor
    // counts them afresh.
    void incompleteCountersAreCountedByTheEditorNotTheSeat()
    {
        {
            // Brings about the broken state: the counters and the mark that says they are complete
            // are both removed and committed, so other connections find them missing.
            const std::unique_ptr<Connection> admin = attach(m_location, administrator());
            Statement(*admin, QStringLiteral("DELETE FROM REZULTAT_SVOD")).execute();
            Statement(*admin, QStringLiteral("DELETE FROM ") + QuestionCountersMarkTable).execute();
            admin->commit();
        }
        // Attaches anew on each call, so the answer reflects what has been committed and not an
        // older view of the data.
        auto marked = [this] {
            const std::unique_ptr<Connection> admin = attach(m_location, administrator());
            return questionCountersComplete(*admin);
        };
        {
            const std::unique_ptr<Connection> seat = attach(m_location, seatAccount());
            ResultRecorder recorder(*seat);
            // prepare() runs under the seat's account, which may not rebuild the counters; it has
            // to get by without them and leave recording possible.
            recorder.prepare();
            TestResult test = seatTest(1);
            recorder.record(test);
            QVERIFY(test.id > 0);
        }
        // Recording must not set the mark, since the counters cover only this one test and not
        // those recorded before.
        QVERIFY(!marked());
        const std::unique_ptr<Connection> editor = attach(m_location, editorAccount());
        // The editor's call does the counting that the seat left; an empty string means that it
        // succeeded.
        QCOMPARE(ensureJournalTables(*editor), QString());
        QVERIFY(marked());
        const std::unique_ptr<Connection> admin = attach(m_location, administrator());
        // The stored counters must equal a fresh count over the journal. The next check rules out
        // the case in which both are merely empty.
        QCOMPARE(storedCounters(*admin), recomputedCounters(*admin));
        QVERIFY(!storedCounters(*admin).isEmpty());
    }

    void forgedCountsAreRefused_data()
    {
        QTest::addColumn<QString>("forgery");
        QTest::newRow("more right answers") << "right";
        QTest::newRow("a better grade") << "grade";
        QTest::newRow("fewer questions") << "asked";
        QTest::newRow("a theme not in the catalogue") << "theme";
    }

    // Each row changes an otherwise honest test in one respect, so a refusal can be laid to that
    // claim. The first raises the grade along with the count, so that the two agree and only the
    // answers contradict them.
    void forgedCountsAreRefused()
    {
        QFETCH(QString, forgery);
        TestResult forged = seatTest(1);
        if (forgery == QLatin1String("right")) {
            forged.right = 3;
            forged.grade = *gradeFor(3, 3);
        } else if (forgery == QLatin1String("grade")) {
            // The counts stay honest at one right of three, and only the grade claims more.
            forged.grade = QStringLiteral("ОТЛИЧНО");
        } else if (forgery == QLatin1String("asked")) {
            // Two questions are claimed while three are listed, which would improve the share of
            // right answers.
            forged.asked = 2;
        } else {
            // A table that does exist but is no theme, so looking merely for a table of that name
            // would not be enough.
            forged.table = QStringLiteral("PSWRD");
        }
        const qint64 before = journalCount();
        const std::unique_ptr<Connection> seat = attach(m_location, seatAccount());
        try {
            ResultRecorder(*seat).record(forged);
            QFAIL("recorded");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Сервер отклонил запись теста")), qPrintable(error.message()));
        }
        // The refusal has to undo everything, leaving no half-written test in the journal.
        QCOMPARE(journalCount(), before);
    }

    void themeMadeByTheEditorIsReadableBySeatsAtOnce()
    {
        {
            const std::unique_ptr<Connection> editor = attach(m_location, editorAccount());
            Statement(*editor, questionTableCreateStatement(QStringLiteral("NOVAYA"))).execute();
            // Committed before the INSERT because Firebird lets a new table be filled only once
            // the transaction that created it has ended.
            editor->commit();
            Statement(*editor, QStringLiteral("INSERT INTO NOVAYA (ID, NOM, OT1) VALUES ('1', '1', 'Правильный ответ')")).execute();
            Statement(*editor, QStringLiteral("INSERT INTO TARVO_T (FAIL, TEMA, ID) VALUES ('NOVAYA', 'Новая', '1')")).execute();
            editor->commit();
        }
        const std::unique_ptr<Connection> seat = attach(m_location, seatAccount());
        // No right was granted by hand and the set-up was not run again; the seat can read the new
        // table simply because it was made with the layout of a question table.
        QCOMPARE(Statement(*seat, QStringLiteral("SELECT COUNT(*) FROM NOVAYA")).scalar().toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Statement(*seat, QStringLiteral("DELETE FROM NOVAYA")).execute());
        // Ends the seat's transaction, so the SELECT further down starts in a new one, after the
        // editor's second table has been committed.
        seat->rollback();
        // A table of another layout stays the editor's own.
        const std::unique_ptr<Connection> editor = attach(m_location, editorAccount());
        Statement(*editor, QStringLiteral("CREATE TABLE ZAMETKI (A INTEGER)")).execute();
        editor->commit();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Statement(*seat, QStringLiteral("SELECT COUNT(*) FROM ZAMETKI")).execute());
    }

    void editingAccessThroughTheEditorAccount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("right password") << EditingPassword << true;
        QTest::newRow("wrong password") << "rza" << false;
        // An empty field gives the same outcome as a wrong password: one message, and editing
        // stays locked.
        QTest::newRow("nothing typed") << "" << false;
    }

    void editingAccessThroughTheEditorAccount()
    {
        QFETCH(QString, typed);
        QFETCH(bool, unlocked);
        programState() = ProgramState();
        // Settings are looked up in the program directory, so it is pointed at the folder with the
        // seat file. The slash at the end belongs to the value.
        programState().programDirectory = m_dir.path() + u'/';
        // Must exist before the dialog is used: a message box would otherwise block the test
        // waiting for a click. It also keeps the texts for counting.
        MessageBoxAnswerer answerer;
        // A QPointer turns null if the dialog deletes itself on closing, and the delete below then
        // does nothing.
        QPointer<TPasswordDlg> dialog = new TPasswordDlg;
        dialog->show();
        dialog->Password->setText(typed);
        QTest::keyClick(dialog->Password, Qt::Key_Return);
        QCOMPARE(programState().editingUnlocked, unlocked);
        QCOMPARE(answerer.texts().size(), unlocked ? 0 : 1);
        delete dialog;
        // Every connection opened while editing is unlocked works as the editor, and as the seat again after.
        QCOMPARE(Settings::current().user, unlocked ? QStringLiteral("MEROVALIX_EDITOR") : QStringLiteral("MEROVALIX_SEAT"));
        // Locking must bring back the seat's user at once and drop the password kept in memory,
        // whether or not it had been unlocked.
        programState().lockEditing();
        QCOMPARE(Settings::current().user, QStringLiteral("MEROVALIX_SEAT"));
        QVERIFY(!programState().editorPassword);
    }

    void passwordChangeChangesTheEditorsServerPassword()
    {
        programState() = ProgramState();
        programState().programDirectory = m_dir.path() + u'/';
        const QString changed = QStringLiteral("Novyj-parol9");
        // Walks the dialog through a change: with the box ticked, the first Return checks the old
        // password and unlocks editing but leaves the dialog open, and the second takes the new
        // password from the same field. No message box may appear on the way.
        auto change = [&](const QString &from, const QString &to) {
            MessageBoxAnswerer answerer;
            QPointer<TPasswordDlg> dialog = new TPasswordDlg;
            dialog->show();
            dialog->Password->setText(from);
            dialog->CheckBox1->setChecked(true);
            QTest::keyClick(dialog->Password, Qt::Key_Return);
            QVERIFY(programState().editingUnlocked);
            dialog->Password->setText(to);
            QTest::keyClick(dialog->Password, Qt::Key_Return);
            QVERIFY(!dialog || !dialog->isVisible());
            delete dialog;
            QCOMPARE(answerer.texts(), QStringList());
        };
        change(EditingPassword, changed);
        // Loaded from the seat file and used for every check below, so editorAccepts is asked
        // about the server's present password and not about anything held in the program state.
        const Settings seat = Settings::load(m_dir.path() + u'/');
        QVERIFY(editorAccepts(seat, changed));
        QVERIFY(!editorAccepts(seat, EditingPassword));
        {
            const std::unique_ptr<Connection> admin = attach(m_location, administrator());
            // The copy in the database must change along with the server account, and as a hash:
            // passwordCandidate prepares the typed text in the form that passwordMatches compares.
            const QString stored = Statement(*admin, QStringLiteral("SELECT PSWRD FROM PSWRD")).scalar().toString();
            QVERIFY(isPasswordHash(stored));
            QVERIFY(passwordMatches(stored, passwordCandidate(changed)));
        }
        programState().lockEditing();
        // Puts the first password back through the same dialog. The set-up tests that follow run
        // the tool with it and would be refused otherwise. Editing is locked before, so that this
        // change too begins with a sign-in.
        change(changed, EditingPassword);
        QVERIFY(editorAccepts(seat, EditingPassword));
        programState().lockEditing();
    }

    // Works on a database already filled by the tests before it, so the fingerprint covers
    // recorded tests and an added theme as well as the demo data.
    void setUpTwiceChangesNothing()
    {
        const QStringList before = fingerprint(m_location, m_seatFile);
        const ToolRun run = runInit({m_location, QStringLiteral("--seat-settings"), m_seatFile});
        QVERIFY2(run.status == 0, qPrintable(run.output));
        QCOMPARE(fingerprint(m_location, m_seatFile), before);
    }

    void wrongEditingPasswordOfAnExistingDatabaseIsRefused()
    {
        const QStringList before = fingerprint(m_location, m_seatFile);
        // The refusal must come before the tool alters anything, so the fingerprint is compared
        // here too: neither the data and rights nor the seat's password may have moved.
        const ToolRun run = runInit({m_location, QStringLiteral("--seat-settings"), m_seatFile}, QStringLiteral("chuzhoj1"));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.output.contains(QStringLiteral("не совпадает")), qPrintable(run.output));
        QCOMPARE(fingerprint(m_location, m_seatFile), before);
    }

    void databaseOfAnEarlierVersionKeepsEveryRow()
    {
        const QString location = m_server->hostAndPort() + u':' + m_dir.filePath(QStringLiteral("STARAYA.GDB"));
        {
            Connection old;
            old.setDatabase(location);
            old.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
            // Builds by hand a database without accounts or seat file, holding one question, one
            // tip and a password, to show that the set-up adds to it and does not start over.
            old.create();
            createSchema(old);
            insertDefaultCatalogueRow(old);
            Statement(old, QStringLiteral("INSERT INTO MEROVALIX1 (ID, NOM, VOPROS, OT1) VALUES ('1', '1', 'Вопрос', 'Правильный ответ')")).execute();
            Statement(old, QStringLiteral("INSERT INTO SOVET (NOM) VALUES (1)")).execute();
            // An earlier version kept the password as clear text.
            Statement(old, QStringLiteral("INSERT INTO PSWRD (PSWRD) VALUES (?)")).execute({passwordCandidate(EditingPassword)});
            // Closed before the tool runs, so that no attachment of the test stands in the way of
            // changes to the tables.
            old.close();
        }
        const QString file = m_dir.filePath(QStringLiteral("staraya.ini"));
        const ToolRun run = runInit({location, QStringLiteral("--seat-settings"), file});
        QVERIFY2(run.status == 0, qPrintable(run.output));
        const std::unique_ptr<Connection> admin = attach(location, administrator());
        // The question and the tip must have survived; the journal must be there and empty, since
        // no test has been recorded in this database.
        QCOMPARE(Statement(*admin, QStringLiteral("SELECT VOPROS FROM MEROVALIX1")).scalar().toString(), QStringLiteral("Вопрос"));
        QCOMPARE(Statement(*admin, QStringLiteral("SELECT COUNT(*) FROM SOVET")).scalar().toInt(), 1);
        QCOMPARE(Statement(*admin, QStringLiteral("SELECT COUNT(*) FROM REZULTAT")).scalar().toInt(), 0);
        // The set-up replaces the readable password by its hash, while the same editing password
        // is still accepted for the run.
        QVERIFY(isPasswordHash(Statement(*admin, QStringLiteral("SELECT PSWRD FROM PSWRD")).scalar().toString()));
        QSettings seatFile(file, QSettings::IniFormat);
        // The final proof is a seat signing in with nothing but the new file and reading the old
        // question.
        const std::unique_ptr<Connection> seat = attach(location, {seatFile.value("database/user").toString(),
                                                                   seatFile.value("database/password").toString(),
                                                                   seatFile.value("database/role").toString()});
        QCOMPARE(Statement(*seat, QStringLiteral("SELECT COUNT(*) FROM MEROVALIX1")).scalar().toInt(), 1);
    }

    void foreignDatabaseIsLeftAlone()
    {
        const QString location = m_server->hostAndPort() + u':' + m_dir.filePath(QStringLiteral("CHUZHAYA.GDB"));
        {
            Connection foreign;
            foreign.setDatabase(location);
            foreign.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
            foreign.create();
            // One table that has nothing to do with this program, enough for the tool to tell that
            // the database belongs to something else.
            Statement(foreign, QStringLiteral("CREATE TABLE CUSTOMERS (NAME VARCHAR(20))")).execute();
            foreign.close();
        }
        const ToolRun run = runInit({location, QStringLiteral("--seat-settings"), m_dir.filePath(QStringLiteral("c.ini"))});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.output.contains(QStringLiteral("не база данных обучающей программы")), qPrintable(run.output));
        const std::unique_ptr<Connection> admin = attach(location, administrator());
        // Still just the one table, so the tool turned back before creating any of its own.
        QCOMPARE(Statement(*admin, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
                     .scalar()
                     .toInt(),
                 1);
    }

    void passwordsNeverOnTheCommandLine()
    {
        const ToolRun run = runInit({m_location, QStringLiteral("--seat-settings"), m_seatFile, QStringLiteral("--password"),
                                     QStringLiteral("x")});
        // Status 2 marks arguments that are not accepted, against 1 for a set-up that was refused;
        // the message says why, so that nobody simply tries another spelling.
        QCOMPARE(run.status, 2);
        QVERIFY(run.output.contains(QStringLiteral("пароли в командной строке не принимаются")));
    }
};

QTEST_MAIN(ClassroomTest)
#include "test_classroom.moc"
