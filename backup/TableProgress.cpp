#include "backup/TableProgress.h"

#include <QRegularExpression>

namespace {
// gbak's own words; the service passes them on in English whatever the locale.
const QRegularExpression definition(QStringLiteral("^(?:gbak:)?\\s*(?:writing|restoring) table (\\S+)"));
const QRegularExpression rows(QStringLiteral("^(?:gbak:)?\\s*(?:writing|restoring) data for table (\\S+)"));
// What comes after the last table's rows.
const QRegularExpression afterRows(QStringLiteral("^(?:gbak:)?\\s*(?:writing triggers|creating indexes)"));
}

void TableProgress::take(const QString &line)
{
    if (const QRegularExpressionMatch match = rows.match(line); match.hasMatch()) {
        ++m_started;
        m_current = match.captured(1);
    } else if (const QRegularExpressionMatch match = definition.match(line); match.hasMatch()) {
        ++m_tables;
    } else if (afterRows.match(line).hasMatch()) {
        m_dataDone = true;
    }
}

int TableProgress::percent() const
{
    if (m_dataDone)
        return 100;
    if (m_tables == 0 || m_started == 0)
        return 0;
    // The table being worked on is not done yet.
    return qMin(100, (m_started - 1) * 100 / m_tables);
}
