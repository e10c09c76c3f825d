/*
 * Sets up a demo classroom on a Firebird server and loads it with many seats writing test results
 * at once. Classroom::start() must succeed first, since it fixes the location and has the settings
 * file made that seat() reads. recordAtOnce then reads the question bank once as administrator and
 * starts one thread per seat, each writing random tests through its own connection. The threads
 * share their inputs read-only and merge their tallies under a mutex.
 */
#include "support/ClassroomSeats.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Statement.h"
#include "journal/JournalSchema.h"
#include "journal/ResultRecorder.h"
#include "journal/TestResult.h"
#include "domain/AnswerSheet.h"
#include "domain/Grade.h"
#include "tools/ClassroomSetup.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSettings>
#include <QUuid>
#include <algorithm>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

const QString ClassroomEditingPassword = QStringLiteral("Rza-klass7");
constexpr int QuestionsPerTest = 5;

struct BankQuestion {
    int number = 0;
    QString id;
    QString key;  // the digits of the right answers
};

QList<BankQuestion> themeQuestions(Connection &connection)
{
    // The column order matters: the rows are read by position below, with OT1 to OT4 at 2 to 5.
    Statement select(connection, QStringLiteral("SELECT NOM, ID, OT1, OT2, OT3, OT4 FROM MEROVALIX1 ORDER BY ID"));
    select.execute();
    QList<BankQuestion> questions;
    for (const QVariantList &row : select.rows()) {
        BankQuestion question{row.value(0).toString().trimmed().toInt(), row.value(1).toString().trimmed(), {}};
        // Builds the key in ascending digits: right marks in OT1 and OT3 give "13", and no mark
        // gives an empty key.
        for (int answer = 1; answer <= 4; ++answer) {
            if (row.value(1 + answer).toString().trimmed() == rightAnswerMark)
                question.key += QChar(u'0' + answer);
        }
        questions << question;
    }
    return questions;
}

// Right about half the time, otherwise one answer or none; the counts and the grade as the program
// gives them, so that the server accepts the test.
TestResult randomTest(const QList<BankQuestion> &bank, QRandomGenerator &random, int seat)
{
    TestResult result;
    result.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    result.registrationNumber = QStringLiteral("2612%1").arg(seat, 4, 10, QLatin1Char('0'));
    result.table = QStringLiteral("MEROVALIX1");
    result.themeTitle = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
    result.surname = QStringLiteral("Место%1").arg(seat);
    result.status = FinishedStatus;
    result.elapsedSeconds = 60 + random.bounded(600);
    const int count = std::min<int>(QuestionsPerTest, bank.size());
    result.countText = QString::number(count);
    // Shuffled positions instead of repeated draws, so no position of the bank is asked twice in
    // one test.
    QList<int> order(bank.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    for (int i = 0; i < count; ++i) {
        const BankQuestion &question = bank.at(order.at(i));
        // Of six equal chances, 0 to 2 copy the key, 3 and 4 mark one random digit from 1 to 4,
        // and 5 leaves the question blank.
        const int choice = int(random.bounded(6));
        const QString marks = choice < 3 ? question.key
            : choice == 5                  ? QString()
                                           : QString(QChar(u'1' + int(random.bounded(4))));
        // Compared rather than derived from the choice, because a random digit can hit a one-digit
        // key by luck.
        const bool right = marks == question.key;
        result.questions << AskedQuestion{question.number, question.id, marks, right};
        result.answered += marks.isEmpty() ? 0 : 1;
        result.right += right ? 1 : 0;
    }
    result.asked = count;
    result.grade = gradeFor(result.right, result.asked).value_or(QString());
    return result;
}

// Tells collisions between seats, which are worth another try, from errors that end the seat.
bool seatsMet(const DatabaseError &error)
{
    return error.cause() == DatabaseError::Cause::ConcurrentChange || error.cause() == DatabaseError::Cause::DuplicateKey;
}

} // namespace

bool Classroom::start()
{
    if (!m_server.start()) {
        m_reason = m_server.failureReason();
        return false;
    }
    // Built only after the server has started, because the address is taken from the running
    // server.
    m_location = m_server.hostAndPort() + u':' + m_dir.filePath(QStringLiteral("KLASS.GDB"));
    ClassroomPlan plan;
    plan.location = m_location;
    plan.administrator = administrator();
    plan.editingPassword = ClassroomEditingPassword;
    plan.seatSettingsFile = m_dir.filePath(QStringLiteral("merovalix.ini"));
    plan.create = ClassroomPlan::Content::Demo;
    try {
        setUpClassroom(plan);
    } catch (const DatabaseError &error) {
        m_reason = error.message() + u'\n' + error.details();
        return false;
    } catch (const std::exception &error) {
        m_reason = QString::fromLocal8Bit(error.what());
        return false;
    }
    return true;
}

DatabaseAccount Classroom::seat() const
{
    // Read from the file on every call, so the seats use the account that the set-up wrote; a
    // missing entry gives an empty string.
    QSettings file(m_dir.filePath(QStringLiteral("merovalix.ini")), QSettings::IniFormat);
    return {file.value(QStringLiteral("database/user")).toString(), file.value(QStringLiteral("database/password")).toString(),
            file.value(QStringLiteral("database/role")).toString()};
}

DatabaseAccount Classroom::administrator()
{
    return {QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}};
}

std::unique_ptr<Connection> Classroom::attach(const QString &location, const DatabaseAccount &account)
{
    auto connection = std::make_unique<Connection>();
    connection->setDatabase(location);
    connection->setAccount(account.user, account.password);
    connection->setRole(account.role);
    // Opened last, once database, account and role are set; if it throws, the unique_ptr frees the
    // connection.
    connection->open();
    return connection;
}

RecordingRun recordAtOnce(const Classroom &classroom, int seats, std::chrono::milliseconds duration)
{
    QList<BankQuestion> bank;
    {
        // The block closes the administrator's connection before any seat starts, so it is not
        // attached during the measurement.
        const std::unique_ptr<Connection> admin = Classroom::attach(classroom.location(), Classroom::administrator());
        bank = themeQuestions(*admin);
    }
    const DatabaseAccount account = classroom.seat();
    RecordingRun run;
    std::mutex together;
    // Fixed before the threads start, so the time a seat needs to attach comes out of the
    // duration.
    const auto deadline = std::chrono::steady_clock::now() + duration;
    auto seat = [&](int number) {
        // A different seed for each seat that stays the same between runs: seat 1 gets 7936, seat
        // 2 gets 15855. The test keys come from QUuid and still differ.
        QRandomGenerator random(quint32(number) * 7919u + 17u);
        RecordingRun own;
        try {
            const std::unique_ptr<Connection> connection = Classroom::attach(classroom.location(), account);
            // Checked only between tests, so a test begun just before the deadline is still
            // retried until it is recorded.
            while (std::chrono::steady_clock::now() < deadline) {
                // Made outside the retry loop, so that every try sends the same key and the same
                // answers.
                TestResult result = randomTest(bank, random, number);
                QElapsedTimer clock;
                clock.start();
                for (;;) {
                    try {
                        writeTestResult(*connection, result);
                        break;
                    } catch (const DatabaseError &error) {
                        // Rethrown to the outer handler, which notes the failure and ends this
                        // seat; what it recorded before is kept.
                        if (!seatsMet(error))
                            throw;
                        ++own.givenUp;
                    }
                }
                // Covers all tries of this test, in milliseconds: 2500000 ns become 2.5. Key and
                // latency are added together, so equal positions in the two lists belong to one
                // test.
                own.latencies << clock.nsecsElapsed() / 1e6;
                own.keys << result.key;
                own.answers += result.questions.size();
            }
        } catch (const DatabaseError &error) {
            own.failures << QStringLiteral("seat %1: %2\n%3").arg(number).arg(error.message(), error.details());
        }
        // Reached after a failure too. Each seat takes the lock once, after its last test, so
        // waiting for it never enters a latency.
        const std::lock_guard lock(together);
        run.keys << own.keys;
        run.answers += own.answers;
        run.latencies << own.latencies;
        run.givenUp += own.givenUp;
        run.failures << own.failures;
    };
    std::vector<std::thread> threads;
    for (int number = 1; number <= seats; ++number)
        threads.emplace_back(seat, number);
    // All threads must end before the return, because they refer to local variables of this
    // function and fill run.
    for (std::thread &thread : threads)
        thread.join();
    return run;
}
