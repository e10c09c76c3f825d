/*
 * Runs the engine's validation service on a database and turns its text output into a report of
 * damaged tables, page numbers and other problems. checkDatabase starts the service and passes its
 * lines to a ValidationReader, which gathers page numbers from error lines and files them under a
 * table when that table's error count arrives. This relies on the engine's order: a table is
 * named, then its errors, then the count. If the service fails midway, what was read so far is
 * still reported, with the failure added as one more problem.
 */
#include "backup/Validation.h"

#include "data/DatabaseError.h"
#include "data/ServiceManager.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <ibase.h>

namespace {
// The engine's own words (the time of day comes first on every line).
const QRegularExpression relation(QStringLiteral("Relation \\d+ \\(([^)]+)\\)"));
const QRegularExpression errorsFound(QStringLiteral("Relation \\d+ \\(([^)]+)\\) : (\\d+) ERRORS found"));
const QRegularExpression error(QStringLiteral("\\bError: (.*)$"));
const QRegularExpression page(QStringLiteral("\\bpage (\\d+)"), QRegularExpression::CaseInsensitiveOption);
}

void ValidationReader::take(const QString &line)
{
    // The count line has to be tried before the plain relation line, because "Relation 128 (T1) :
    // 2 ERRORS found" matches both patterns. In the other order it would only open the table again
    // and the damage would never be recorded.
    if (const QRegularExpressionMatch found = errorsFound.match(line); found.hasMatch()) {
        m_report.damagedTables.append({found.captured(1), found.captured(2).toInt(), m_pages});
        m_pages.clear();
    } else if (const QRegularExpressionMatch failure = error.match(line); failure.hasMatch()) {
        QRegularExpressionMatchIterator pages = page.globalMatch(failure.captured(1));
        while (pages.hasNext()) {
            const qint64 number = pages.next().captured(1).toLongLong();
            // A page named by several errors is listed once, at its first appearance.
            if (!m_pages.contains(number))
                m_pages.append(number);
        }
        // Errors inside a table are left to its count line; only those outside one are kept as
        // text.
        if (m_table.isEmpty())
            m_report.otherProblems.append(failure.captured(1).trimmed());
    } else if (const QRegularExpressionMatch table = relation.match(line); table.hasMatch()) {
        m_table = table.captured(1);
        m_pages.clear();
    } else if (line.contains(QLatin1String("Validation finished"))) {
        m_table.clear();
    }
}

QString ValidationReport::text() const
{
    if (healthy())
        return QStringLiteral("Проверка базы данных завершена: повреждений не найдено.");
    QStringList lines{QStringLiteral("Проверка базы данных нашла повреждения.")};
    for (const Table &table : damagedTables) {
        QStringList pages;
        for (const qint64 number : table.pages)
            pages.append(QString::number(number));
        lines.append(pages.isEmpty()
                         ? QStringLiteral("Таблица %1: ошибок %2.").arg(table.name).arg(table.errors)
                         : QStringLiteral("Таблица %1: ошибок %2, страницы %3.")
                               .arg(table.name).arg(table.errors).arg(pages.join(QStringLiteral(", "))));
    }
    for (const QString &problem : otherProblems)
        lines.append(QStringLiteral("Сообщение сервера: ") + problem);
    lines.append(QStringLiteral("Восстановите базу данных из последней резервной копии "
                                "(«База данных → Восстановить из копии…» или merovalix-backup --restore)."));
    return lines.join(u'\n');
}

ValidationReport checkDatabase(const QString &location, const ServerAccount &account, const ServiceProgress &progress,
                               ServiceOutcome *outcome)
{
    const ServiceAddress address = serviceAddressOf(location);
    // Only a database without a server in its address can be looked up in this machine's file
    // system.
    if (!address.server && !QFileInfo::exists(address.database))
        throw DatabaseError(QStringLiteral("Файл базы данных %1 не найден.").arg(QDir::toNativeSeparators(address.database)));
    ServiceManager manager(address, account.user, account.password);
    ServiceRequest request(isc_action_svc_validate);
    request.text(isc_spb_dbname, address.database);
    ValidationReader reader;
    ServiceOutcome result = ServiceOutcome::Done;
    try {
        result = runServiceAction(manager, request, [&](const QString &line) {
            reader.take(line);
            return !progress || progress(-1, line);
        }, QStringLiteral("Проверка базы данных остановлена: сервер запросил данные."));
    } catch (const DatabaseError &failure) {
        // The engine stopped at a page it could not read: that is what the check is for.
        ValidationReport report = reader.report();
        // The added problem keeps healthy() false even when no damaged table was read before the
        // failure.
        report.otherProblems.append(failure.details().isEmpty() ? failure.message() : failure.details());
        return report;
    }
    if (outcome)
        *outcome = result;
    // An empty report counts as healthy, so a caller has to look at outcome to tell a cancelled
    // check from one that found nothing.
    return result == ServiceOutcome::Cancelled ? ValidationReport{} : reader.report();
}
