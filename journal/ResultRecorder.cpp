#include "journal/ResultRecorder.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FirebirdQuery.h"
#include "journal/JournalQuery.h"
#include "journal/JournalSchema.h"
#include "journal/RecordingProcedure.h"
#include "journal/TestResult.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace {

// Texts are cut to their column's width rather than refused by the server.
QString cut(const QString &text, const JournalTextColumn &column)
{
    return text.left(column.width);
}

QString timestampText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void writeOnce(Connection &connection, TestResult &result)
{
    FirebirdQuery asked(connection, QStringLiteral("INSERT INTO REZULTAT_OTV_VVOD (PORYADOK, NOM, VOPR_ID, OTMETKI)"
                                                   " VALUES (?, ?, ?, ?)"));
    int order = 0;
    for (const AskedQuestion &question : std::as_const(result.questions))
        asked.run({++order, question.number, cut(question.questionId, QuestionIdColumn), question.marks});
    FirebirdQuery test(connection,
                       QStringLiteral("EXECUTE PROCEDURE REZULTAT_ZAPIS (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QList<QVariantList> id = test.run({
        result.key.isEmpty() ? QVariant() : QVariant(result.key), cut(result.registrationNumber, RegistrationNumberColumn),
        cut(result.table, QuestionTableColumn), cut(result.themeTitle, ThemeTitleColumn), cut(result.surname, SurnameColumn),
        cut(result.givenName, GivenNameColumn), cut(result.patronymic, PatronymicColumn),
        cut(result.placeOfWork, PlaceOfWorkColumn), cut(result.position, PositionColumn),
        result.end.isValid() ? QVariant(timestampText(result.end)) : QVariant(), result.elapsedSeconds, result.status,
        result.asked, result.answered, result.right, cut(result.grade, GradeColumn), cut(result.countText, CountTextColumn),
        cut(result.protocolDate, ProtocolDateColumn), cut(participantSearchText(result), SearchTextColumn)});
    result.id = id.value(0).value(0).toLongLong();
    connection.commit();
}

} // namespace

void writeTestResult(Connection &connection, TestResult &result)
{
    // Seats recording tests of one theme at the same moment meet on its counters, changing a row or
    // adding one with the same key (nothing else the test writes has a unique key): the later seat
    // waits a little and writes its test again. This runs off the window's thread (the background
    // recorder, the tools); what still fails after a while is the caller's to try again later.
    QElapsedTimer trying;
    trying.start();
    for (int attempt = 1;; ++attempt) {
        try {
            writeOnce(connection, result);
            return;
        } catch (const DatabaseError &error) {
            connection.rollbackQuietly();
            const QString refusal = recordingRefusalMessage(error.details());
            if (!refusal.isEmpty())
                throw DatabaseError(refusal, error.details());
            const bool seatsMet = error.cause() == DatabaseError::Cause::ConcurrentChange
                || error.cause() == DatabaseError::Cause::DuplicateKey;
            if (!seatsMet || trying.hasExpired(ContentionPatienceMs))
                throw;
            QThread::msleep(qMin(200, 10 * attempt) + QRandomGenerator::global()->bounded(10));
        }
    }
}

void ResultRecorder::prepare()
{
    if (m_prepared)
        return;
    const QString refusal = ensureJournalTables(m_connection);
    if (!refusal.isEmpty())
        throw DatabaseError(refusal);
    m_prepared = true;
}

void ResultRecorder::record(TestResult &result)
{
    prepare();
    writeTestResult(m_connection, result);
}
