#include "interchange/BankImport.h"

#include "domain/ThemeCatalogue.h"
#include "data/BeforeIrreversibleChange.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dataset.h"
#include "data/EngineMessages.h"
#include "data/FirebirdQuery.h"
#include "data/IdRoutine.h"
#include "data/Identifier.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "interchange/MoodleReader.h"
#include "interchange/Windows1251Substitutes.h"
#include "domain/AnswerSheet.h"

#include <QFile>

namespace {

constexpr int authorWidth = 128;

QString insertStatement(const QString &table)
{
    return QStringLiteral("INSERT INTO ") + table
        + QStringLiteral(" (ID, NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, OT1, OT2, OT3, OT4, BOOLG, IMAG)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

bool catalogueLists(Connection &connection, const QString &table)
{
    Statement lookup(connection, QStringLiteral("select count(*) from TARVO_T where upper(trim(FAIL)) = ?"));
    return lookup.scalar({table}).toInt() > 0;
}

void dropNewTable(Connection &connection, const QString &table)
{
    try {
        Statement(connection, QStringLiteral("DROP TABLE ") + checkedTableName(table)).execute();
        connection.commit();
    } catch (const DatabaseError &) {
        // An empty table that no catalogue row names; the next import of that name or the themes
        // window clears it away.
    }
}

// An import into a new theme commits the empty table before its questions; a process killed in
// between leaves it, unlisted and empty. Such a table, and only such, is dropped before the import
// of that name. Another seat's import under way holds it, and then the drop fails harmlessly.
void dropLeftoverOfInterruptedImport(Connection &connection, const QString &table)
{
    if (tableKind(connection, table) == TableKind::QuestionTable && !catalogueLists(connection, table)
        && countRows(connection, table).value == 0)
        dropNewTable(connection, table);
}

// What the target refuses before anything is written; the checked table name otherwise.
QString targetRefusal(Connection &connection, const ImportTarget &target, QString &table)
{
    if (target.newTheme) {
        const QString refusal = newThemeRefusal(target.tableName, target.title);
        if (!refusal.isEmpty())
            return refusal;
        table = checkedTableName(target.tableName);
        dropLeftoverOfInterruptedImport(connection, table);
        if (tableKind(connection, table) != TableKind::Missing || catalogueLists(connection, table))
            return QStringLiteral("Таблица %1 уже есть в базе данных. Введите другое название таблицы.").arg(table);
        return {};
    }
    try {
        table = checkedTableName(target.tableName);
    } catch (const DatabaseError &refusal) {
        return refusal.message();
    }
    if (tableKind(connection, table) != TableKind::QuestionTable)
        return QStringLiteral("Таблица %1 не является таблицей вопросов.").arg(table);
    return {};
}

// Reads the file into the table within the open transaction. False when nothing is to be kept.
bool storeQuestions(Connection &connection, QFile &file, const QString &table, const ImportTarget &target,
                    BankReport &report, const BankProgress &progress)
{
    if (target.newTheme) {
        Dataset catalogue(connection);
        catalogue.setTableName(QStringLiteral("TARVO_T"));
        catalogue.open();
        // A title from the file's category may hold characters the code page lacks, as questions do.
        postThemeRow(catalogue, table, substituteForWindows1251(target.title).text, makeIdentifier());
    }
    report.firstNumber = countRows(connection, table).value + 1;
    const QString idBase = makeIdentifier();
    FirebirdQuery insert(connection, insertStatement(table));

    MoodleReader reader(&file);
    MoodleEntry entry;
    const qint64 total = file.size();
    while (reader.readNext(entry)) {
        ++report.read;
        if (!entry.skipReason.isEmpty()) {
            report.skipped.append({entry.position, entry.question.name, entry.skipReason, entry.skipDetail});
        } else {
            const BankQuestion &question = entry.question;
            for (const QString &loss : entry.losses)
                report.notes << QStringLiteral("Вопрос %1 «%2»: %3.").arg(entry.position).arg(question.name, loss);
            report.withLosses += entry.losses.isEmpty() ? 0 : 1;
            report.substituted += entry.substituted ? 1 : 0;
            const bool picture = !question.picture.isEmpty();
            QVariantList values{importedQuestionId(idBase, report.stored + 1),
                                QString::number(report.firstNumber + report.stored), textOrNull(question.text)};
            for (int i = 0; i < 4; ++i)
                values << textOrNull(question.answers.value(i));
            values << textOrNull(question.name.left(authorWidth));
            for (int i = 0; i < 4; ++i)
                values << (question.right.value(i) ? QVariant(rightAnswerMark) : QVariant());
            values << (picture ? QStringLiteral("T") : QStringLiteral("F")) << (picture ? QVariant(question.picture) : QVariant());
            insert.run(values);
            ++report.stored;
        }
        if (progress && !progress(file.pos(), total)) {
            report.outcome = BankReport::Outcome::Cancelled;
            return false;
        }
    }
    if (reader.failed()) {
        report.outcome = BankReport::Outcome::Refused;
        report.refusal = reader.fault();
        return false;
    }
    return report.stored > 0;
}

} // namespace

QString importedQuestionId(const QString &base, int position)
{
    const int width = qMax(16 - int(base.size()), 1);
    return base + QString::number(position, 36).toUpper().rightJustified(width, u'0');
}

BankReport importBank(Connection &connection, const QString &filePath, const ImportTarget &target,
                      const BankProgress &progress)
{
    BankReport report;
    report.kind = BankReport::Kind::Import;
    report.file = filePath;
    report.newTheme = target.newTheme;
    report.title = target.newTheme ? substituteForWindows1251(target.title).text.left(64) : target.title;
    auto refuse = [&report](const QString &why) {
        report.outcome = BankReport::Outcome::Refused;
        report.refusal = why;
        return report;
    };

    QString table;
    const QString refusal = targetRefusal(connection, target, table);
    if (!refusal.isEmpty())
        return refuse(refusal);
    report.table = table;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(fileOpenRefusal(filePath, FileUse::Read));
    if (!target.newTheme)
        beforeIrreversibleChange(QStringLiteral("перед импортом вопросов в тему %1").arg(table));

    // A table cannot take rows in the transaction that creates it, so a new theme's table is made
    // first; its catalogue row comes with the questions, and until then no theme shows it.
    if (target.newTheme) {
        Statement(connection, questionTableCreateStatement(table)).execute();
        connection.commit();
    }
    bool keep = false;
    // Posts commit at once elsewhere; here the catalogue row waits for the questions.
    const Connection::CommitHold hold(connection);
    try {
        keep = storeQuestions(connection, file, table, target, report, progress);
    } catch (...) {
        connection.rollback();
        if (target.newTheme)
            dropNewTable(connection, table);
        throw;
    }
    if (keep) {
        connection.commit();
        return report;
    }
    connection.rollback();
    if (target.newTheme)
        dropNewTable(connection, table);
    if (report.outcome == BankReport::Outcome::Done)
        report.stored = 0;
    return report;
}
