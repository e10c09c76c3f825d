/*
 * Turns journal rows into a CSV or PDF file. Both formats walk the JournalColumn values from 0 to
 * Count and take titles and cell texts from the same functions, so they agree on columns and
 * order. The CSV is built as bytes in memory; the PDF is built as HTML, laid out by QTextDocument
 * and printed to a QPdfWriter. Both go through QSaveFile, so a file already under that name is
 * replaced only by a successful commit.
 */
#include "journal/JournalExport.h"

#include "data/EngineMessages.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

// Quotes inside are doubled before the outer ones are added, so that a reader can tell them apart:
// the field a;"b" is written as "a;""b""".
QString csvField(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << csvField(field);
    return quoted.join(u';') + QStringLiteral("\r\n");
}

// Names, themes and filter texts may hold "<" or "&", which would otherwise be read as markup.
QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

// Shares of the page's width, which add up to 100: without them the table gives its width to the
// short values and squeezes names and themes into narrow columns.
int widthPercent(JournalColumn column)
{
    switch (column) {
    case JournalColumn::Start: return 8;
    case JournalColumn::Participant: return 9;
    case JournalColumn::PlaceOfWork: return 8;
    case JournalColumn::Position: return 9;
    case JournalColumn::Theme: return 9;
    case JournalColumn::Asked:
    case JournalColumn::Answered:
    case JournalColumn::Right: return 6;
    case JournalColumn::ShareRight: return 7;
    case JournalColumn::Grade: return 12;
    case JournalColumn::Time: return 5;
    case JournalColumn::Status: return 6;
    case JournalColumn::RegistrationNumber: return 9;  // twelve digits on one line
    // The switch has no default, so that a compiler can warn about a column without a width. A new
    // column also needs the other shares reduced to keep the sum at 100.
    case JournalColumn::Count: break;
    }
    return 0;
}

// The same columns that JournalModel::data aligns to the right on the screen.
bool isNumber(JournalColumn column)
{
    return column == JournalColumn::Asked || column == JournalColumn::Answered || column == JournalColumn::Right
        || column == JournalColumn::ShareRight || column == JournalColumn::Time;
}

// A number or a date broken over two lines reads as two values.
bool keptOnOneLine(JournalColumn column)
{
    return column == JournalColumn::Start || column == JournalColumn::RegistrationNumber;
}

QString journalHtml(const QList<TestResult> &rows, const JournalFilter &filter, const JournalTotals &totals)
{
    QString page = QStringLiteral("<html><body style=\"font-family: 'Liberation Sans'; font-size: 7pt\">"
                                  "<h3>Журнал результатов</h3><p>%1</p>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>")
                       .arg(html(filter.description()));
    for (int column = 0; column < int(JournalColumn::Count); ++column)
        page += QStringLiteral("<th width=\"%1%\">%2</th>")
                    .arg(widthPercent(JournalColumn(column)))
                    .arg(html(journalColumnTitle(JournalColumn(column))));
    page += QStringLiteral("</tr>");
    for (const TestResult &result : rows) {
        page += QStringLiteral("<tr>");
        for (int column = 0; column < int(JournalColumn::Count); ++column) {
            const auto which = JournalColumn(column);
            // The three values are filled in by one call to arg, which does not search inserted
            // text again. In a chain of calls, a cell holding "%1" could be taken for a place
            // marker.
            page += QStringLiteral("<td%1%2>%3</td>")
                        .arg(isNumber(which) ? QStringLiteral(" align=\"right\"") : QString(),
                             keptOnOneLine(which) ? QStringLiteral(" style=\"white-space: nowrap\"") : QString(),
                             html(journalCellText(result, which)));
        }
        page += QStringLiteral("</tr>");
    }
    // The pre style keeps the blanks and line breaks of the totals text, which HTML would
    // otherwise merge.
    page += QStringLiteral("</table><p style=\"white-space: pre\"><b>%1</b></p></body></html>").arg(html(totals.text()));
    return page;
}

} // namespace

QByteArray journalCsv(const QList<TestResult> &rows)
{
    QStringList titles;
    for (int column = 0; column < int(JournalColumn::Count); ++column)
        titles << journalColumnTitle(JournalColumn(column));
    QString text = csvLine(titles);
    for (const TestResult &result : rows) {
        QStringList fields;
        for (int column = 0; column < int(JournalColumn::Count); ++column)
            fields << journalCellText(result, JournalColumn(column));
        text += csvLine(fields);
    }
    // Without the mark, many spreadsheet programs take the file for the local code page and garble
    // the Cyrillic.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString writeJournalCsv(const QString &fileName, const QList<TestResult> &rows)
{
    QSaveFile file(fileName);
    // The steps run in this order and stop at the first failure, whose reason is then read from
    // the file. Without a commit, QSaveFile discards what was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(journalCsv(rows)) < 0 || !file.commit())
        return QStringLiteral("Не удалось записать файл \"%1\": %2").arg(QDir::toNativeSeparators(fileName), russianFileError(file));
    return {};
}

QString writeJournalPdf(const QString &fileName, const QList<TestResult> &rows, const JournalFilter &filter,
                        const JournalTotals &totals)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Не удалось записать файл \"%1\": %2").arg(QDir::toNativeSeparators(fileName), russianFileError(file));
    {
        // The inner block destroys the document and the writer before the commit, so nothing uses
        // the file any more by then. The document is declared after the writer and so goes first,
        // as its layout points to the writer.
        QPdfWriter writer(&file);
        // Margins of 12 mm leave 273 by 186 mm of the landscape sheet for the table.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                         QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Журнал результатов"));
        QTextDocument document;
        // Laid out on the page itself, at its resolution, so that printing adds no margins of its own
        // and the points of the fonts are the page's points.
        document.documentLayout()->setPaintDevice(&writer);
        document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
        document.setHtml(journalHtml(rows, filter, totals));
        document.print(&writer);
    }
    // Printing returns no result; a failed write, such as on a full disk, is remembered by
    // QSaveFile and makes the commit fail.
    if (!file.commit())
        return QStringLiteral("Не удалось записать файл \"%1\": %2").arg(QDir::toNativeSeparators(fileName), russianFileError(file));
    return {};
}
