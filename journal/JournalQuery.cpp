/*
 * Turns a journal filter and order into Firebird SQL, reads the rows back as results, and words
 * results and totals in Russian. condition() is the one source of the WHERE text, so the row
 * select and the totals cover the same tests for the same filter. Filter values travel as
 * parameters beside the SQL and have to stay in the order of its question marks. The select list
 * and journalRow() are tied by position alone, so the two change together. The text functions
 * touch no database and give the window and the exports the same wording.
 */
#include "journal/JournalQuery.h"

#include "data/Connection.h"
#include "data/FirebirdQuery.h"
#include "data/Statement.h"
#include "data/Windows1251.h"
#include "journal/JournalSchema.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Longer than the stored search text, a word cannot occur in it.
constexpr int searchWordWidth = 512;

// journalRow() reads these columns by index, ID as 0 up to DATA_PROTOKOLA as 18, so a column added
// or moved here has to be moved there too. The text ends without a blank: whatever is appended, "
// WHERE ..." or " ORDER BY ...", begins with one.
const QString selectedColumns = QStringLiteral(
    "SELECT ID, REG_NOM, FAIL, TEMA, FAMILIYA, IMYA, OTCHESTVO, MESTO_RABOTY, DOLZHNOST, NACHALO, OKONCHANIE,"
    " ZADANO, OTVECHENO, PRAVILNO, OCENKA, VREMYA, STATUS, KOL_VVEDENO, DATA_PROTOKOLA FROM REZULTAT");

// Gives the sort key without its direction, which journalSelect() adds at the end. A key of
// several columns marks with %1 where the direction belongs after the earlier ones.
QString orderExpression(JournalColumn column)
{
    switch (column) {
    case JournalColumn::Start: return QStringLiteral("NACHALO");
    // SQL applies DESC to one key at a time, so each name needs its own. Descending, this becomes
    // "FAMILIYA DESC, IMYA DESC, OTCHESTVO DESC".
    case JournalColumn::Participant: return QStringLiteral("FAMILIYA %1, IMYA %1, OTCHESTVO");
    case JournalColumn::PlaceOfWork: return QStringLiteral("MESTO_RABOTY");
    case JournalColumn::Position: return QStringLiteral("DOLZHNOST");
    case JournalColumn::Theme: return QStringLiteral("TEMA");
    case JournalColumn::Asked: return QStringLiteral("ZADANO");
    case JournalColumn::Answered: return QStringLiteral("OTVECHENO");
    case JournalColumn::Right: return QStringLiteral("PRAVILNO");
    case JournalColumn::ShareRight: return QStringLiteral("DOLYA");
    case JournalColumn::Grade: return QStringLiteral("OCENKA");
    case JournalColumn::Time: return QStringLiteral("VREMYA");
    case JournalColumn::Status: return QStringLiteral("STATUS");
    case JournalColumn::RegistrationNumber: return QStringLiteral("REG_NOM");
    case JournalColumn::Count: break;
    }
    return QStringLiteral("NACHALO");
}

// Replaces the capital letter only, so the text has to be in capitals already. The argument is a
// copy; the caller's text stays as it was.
QString foldYo(QString text)
{
    return text.replace(u'Ё', u'Е');
}

// The n-th question mark in sql takes the n-th parameter, so a part and its value are always added
// together.
struct Condition {
    QString sql;  // empty, or " WHERE ..."
    QVariantList parameters;
};

// Joins one part per participant word, then theme, start and end of the range, with AND. Two words
// and a theme give "... LIKE ? ... AND ... LIKE ? ... AND FAIL = ?" with three parameters; an
// empty filter gives no WHERE at all.
Condition condition(const JournalFilter &filter)
{
    QStringList parts;
    Condition result;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Skipping empty parts means that a participant of blanks alone yields no words and thus no
    // condition.
    const QStringList words = filter.participant.split(blanks, Qt::SkipEmptyParts);
    for (const QString &word : words) {
        // A word the journal could not have stored finds nothing, rather than failing the query.
        if (!fitsWindows1251(word) || word.size() > searchWordWidth) {
            // This part has no question mark, so no parameter is added either. Joined with AND, it
            // empties the whole result, whatever the other words match.
            parts << QStringLiteral("1 = 0");
            continue;
        }
        // "Ё" is found as "Е" and the other way round: the stored text and the word are both read so.
        parts << QStringLiteral("REPLACE(POISK, 'Ё', 'Е') LIKE ? ESCAPE '\\'");
        // The word is put in capitals because LIKE heeds letter case and the search text is stored
        // in capitals. The backslash is doubled first: done last, it would also double the ones
        // just put before % and _, and these would act as wildcards again. "50%" becomes "50\%"
        // and is searched as "%50\%%".
        QString pattern = foldYo(word.toUpper());
        pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
        result.parameters << QStringLiteral("%") + pattern + QStringLiteral("%");
    }
    if (!filter.table.isEmpty()) {
        parts << QStringLiteral("FAIL = ?");
        result.parameters << filter.table;
    }
    if (filter.from.isValid()) {
        parts << QStringLiteral("NACHALO >= CAST(? AS TIMESTAMP)");
        result.parameters << filter.from.toString(Qt::ISODate);
    }
    // NACHALO carries a time of day, so the inclusive last day is written as "before the next
    // day". With the 5th as the end, a test begun on the 5th at 17:30 is found and one begun on
    // the 6th at 00:00 is not.
    if (filter.to.isValid()) {
        parts << QStringLiteral("NACHALO < CAST(? AS TIMESTAMP)");
        result.parameters << filter.to.addDays(1).toString(Qt::ISODate);
    }
    if (!parts.isEmpty())
        result.sql = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return result;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Names only the parts that are set, in the order participant, theme, dates. A theme without a
// title is shown by its table name.
QString JournalFilter::description() const
{
    QStringList parts;
    if (!participant.trimmed().isEmpty())
        parts << QStringLiteral("участник: «%1»").arg(participant.trimmed());
    if (!table.isEmpty())
        parts << QStringLiteral("тема: %1").arg(themeTitle.isEmpty() ? table : themeTitle);
    if (from.isValid() && to.isValid())
        parts << QStringLiteral("с %1 по %2").arg(dateText(from), dateText(to));
    else if (from.isValid())
        parts << QStringLiteral("с %1").arg(dateText(from));
    else if (to.isValid())
        parts << QStringLiteral("по %1").arg(dateText(to));
    return parts.isEmpty() ? QStringLiteral("Отбор: все результаты")
                           : QStringLiteral("Отбор: ") + parts.join(QStringLiteral("; "));
}

// Takes a fraction, so 0.8333 gives "83,3 %". The fixed Russian locale keeps the decimal comma
// whatever the computer's own settings are.
QString percentText(double share)
{
    return QLocale(QLocale::Russian).toString(share * 100, 'f', 1) + QStringLiteral(" %");
}

// The first figure counts finished tests only: ten finished and two abandoned read as 10 and 2,
// not as 12 and 2.
QString JournalTotals::text() const
{
    return QStringLiteral("Тестов: %1   Прервано: %2   Сдано: %3   Доля сдавших: %4   Средняя доля правильных ответов: %5")
        .arg(tests)
        .arg(abandoned)
        .arg(passed)
        .arg(percentText(sharePassed), percentText(meanShareRight));
}

// Count is the number of columns and not a column, so it has no title. The switch has no default
// label, which lets a compiler that checks enum switches point out a new column left out here.
QString journalColumnTitle(JournalColumn column)
{
    switch (column) {
    case JournalColumn::Start: return QStringLiteral("Дата и время");
    case JournalColumn::Participant: return QStringLiteral("Участник");
    case JournalColumn::PlaceOfWork: return QStringLiteral("Место работы");
    case JournalColumn::Position: return QStringLiteral("Должность");
    case JournalColumn::Theme: return QStringLiteral("Тема");
    case JournalColumn::Asked: return QStringLiteral("Вопросов");
    case JournalColumn::Answered: return QStringLiteral("Отвечено");
    case JournalColumn::Right: return QStringLiteral("Правильно");
    case JournalColumn::ShareRight: return QStringLiteral("Доля правильных");
    case JournalColumn::Grade: return QStringLiteral("Оценка");
    case JournalColumn::Time: return QStringLiteral("Время");
    case JournalColumn::Status: return QStringLiteral("Статус");
    case JournalColumn::RegistrationNumber: return QStringLiteral("Рег. номер");
    case JournalColumn::Count: break;
    }
    return {};
}

QString journalCellText(const TestResult &result, JournalColumn column)
{
    switch (column) {
    case JournalColumn::Start: return result.start.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case JournalColumn::Participant:
        // simplified() removes the doubled or trailing blank that an empty name part leaves
        // behind.
        return QStringList{result.surname, result.givenName, result.patronymic}.join(u' ').simplified();
    case JournalColumn::PlaceOfWork: return result.placeOfWork;
    case JournalColumn::Position: return result.position;
    case JournalColumn::Theme: return result.themeTitle;
    case JournalColumn::Asked: return QString::number(result.asked);
    case JournalColumn::Answered: return QString::number(result.answered);
    case JournalColumn::Right: return QString::number(result.right);
    // A test that asked nothing has no share, so its cell stays empty instead of showing 0 %.
    case JournalColumn::ShareRight: return result.asked > 0 ? percentText(result.shareRight()) : QString();
    case JournalColumn::Grade: return result.grade;
    // 3725 seconds give "1:02:05" and 59 give "0:00:59"; the hours are not padded and may pass 24.
    case JournalColumn::Time:
        // Hours always, so that a spreadsheet does not read minutes and seconds as hours and minutes.
        return QStringLiteral("%1:%2:%3")
            .arg(result.elapsedSeconds / 3600)
            .arg(result.elapsedSeconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(result.elapsedSeconds % 60, 2, 10, QLatin1Char('0'));
    case JournalColumn::Status: return result.status;
    case JournalColumn::RegistrationNumber: return result.registrationNumber;
    case JournalColumn::Count: break;
    }
    return {};
}

// ID as the last key settles ties, so tests with the same grade or start come in the same order
// each time the select runs. JournalSession relies on this when it opens the select again and goes
// on after the last test read.
JournalSelect journalSelect(const JournalFilter &filter, const JournalOrder &order)
{
    const Condition where = condition(filter);
    const QString direction = order.descending ? QStringLiteral(" DESC") : QString();
    QString key = orderExpression(order.column);
    // Only the participant key has the marker; QString::arg on a text without one prints a
    // warning. Ascending, the direction is empty and the markers just vanish.
    key = key.contains(QLatin1String("%1")) ? key.arg(direction) : key;
    return {selectedColumns + where.sql + QStringLiteral(" ORDER BY ") + key + direction + QStringLiteral(", ID") + direction,
            where.parameters};
}

// Has to use the same capitals as condition() does for the words. The fields are joined by blanks
// and a filter word holds none, so a match cannot run across two fields.
QString participantSearchText(const TestResult &result)
{
    return QStringList{result.surname, result.givenName, result.patronymic, result.placeOfWork, result.position,
                       result.registrationNumber}
        .join(u' ')
        .toUpper();
}

// Gets all the figures in one pass over the filtered rows. The CASE inside AVG has no ELSE: an
// unfinished test gives NULL there, which AVG leaves out instead of counting it as zero. A status
// other than the finished one counts as abandoned.
JournalTotals journalTotals(Connection &connection, const JournalFilter &filter)
{
    const Condition where = condition(filter);
    // Abandoned tests are counted apart: they are neither passed nor failed, and no share of theirs
    // enters the mean.
    Statement totals(connection, QStringLiteral("SELECT SUM(CASE WHEN STATUS = ? THEN 1 ELSE 0 END),"
                                                " SUM(CASE WHEN STATUS = ? THEN 0 ELSE 1 END),"
                                                " SUM(CASE WHEN STATUS = ? THEN SDAN ELSE 0 END),"
                                                " AVG(CASE WHEN STATUS = ? THEN DOLYA END) FROM REZULTAT")
                                     + where.sql);
    // The four statuses come first because their question marks stand in the select list, ahead of
    // those in the WHERE.
    totals.execute(QVariantList{FinishedStatus, FinishedStatus, FinishedStatus, FinishedStatus} + where.parameters);
    // An aggregate select gives one row even when no test matches, with NULL in its sums; these
    // are read as 0.
    const QVariantList row = totals.rows().value(0);
    JournalTotals result;
    result.tests = row.value(0).toLongLong();
    result.abandoned = row.value(1).toLongLong();
    result.passed = row.value(2).toLongLong();
    // With no finished test the share is 0 instead of a division by zero.
    result.sharePassed = result.tests > 0 ? double(result.passed) / double(result.tests) : 0.0;
    result.meanShareRight = row.value(3).toDouble();
    return result;
}

// Expects the columns in the order of selectedColumns. The test's key is not among them and stays
// at its default.
TestResult journalRow(const QVariantList &row)
{
    TestResult result;
    result.id = row.value(0).toLongLong();
    result.registrationNumber = row.value(1).toString();
    result.table = row.value(2).toString();
    result.themeTitle = row.value(3).toString();
    result.surname = row.value(4).toString();
    result.givenName = row.value(5).toString();
    result.patronymic = row.value(6).toString();
    result.placeOfWork = row.value(7).toString();
    result.position = row.value(8).toString();
    result.start = row.value(9).toDateTime();
    result.end = row.value(10).toDateTime();
    result.asked = row.value(11).toInt();
    result.answered = row.value(12).toInt();
    result.right = row.value(13).toInt();
    result.grade = row.value(14).toString();
    result.elapsedSeconds = row.value(15).toLongLong();
    result.status = row.value(16).toString();
    result.countText = row.value(17).toString();
    result.protocolDate = row.value(18).toString();
    return result;
}

// Holds all the matching tests in memory at once, where the window's list is read page by page.
QList<TestResult> journalRows(Connection &connection, const JournalFilter &filter, const JournalOrder &order)
{
    const JournalSelect select = journalSelect(filter, order);
    FirebirdQuery query(connection, select.sql);
    QList<TestResult> results;
    for (const QVariantList &row : query.run(select.parameters))
        results << journalRow(row);
    return results;
}

TestResult storedResult(Connection &connection, qint64 id)
{
    Statement test(connection, selectedColumns + QStringLiteral(" WHERE ID = ?"));
    test.execute({id});
    if (test.rows().isEmpty())
        return {};
    // The questions are read by a second select, run only once the test is known to exist. NOM
    // gives their order in the list, and a PRAV other than zero means a right answer.
    TestResult result = journalRow(test.rows().constFirst());
    Statement questions(connection, QStringLiteral("SELECT NOM, VOPR_ID, OTMETKI, PRAV FROM REZULTAT_OTV"
                                                   " WHERE REZ_ID = ? ORDER BY NOM"));
    questions.execute({id});
    for (const QVariantList &row : questions.rows())
        result.questions << AskedQuestion{row.value(0).toInt(), row.value(1).toString(), row.value(2).toString(),
                                          row.value(3).toInt() != 0};
    return result;
}
