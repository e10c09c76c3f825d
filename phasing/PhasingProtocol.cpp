/*
 * Builds the protocol as one HTML string and lets a text document lay it out for the printer. The
 * particulars travel from the settings through the form into the protocol, and from there into
 * both the table and the signature line. Printing registers the picture as a document resource,
 * measures the laid-out height against the printable area and scales the painter down if the text
 * is too tall.
 */
#include "phasing/PhasingProtocol.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QDir>
#include <QPrinter>
#include <QStandardPaths>
#include <QSettings>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

namespace {

// Loading and saving share this prefix and must use the same key names, or a saved value is not
// found again.
const QString Group = QStringLiteral("phasingProtocol/");

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString particularRow(const QString &caption, const QString &value)
{
    // Both values go into a single arg call, so a "%1" typed by the user is not taken for a
    // placeholder. The caption is inserted as it is and must already be valid HTML.
    return QStringLiteral("<tr><td width=\"25%\">%1</td><td><b>%2</b></td></tr>").arg(caption, escaped(value));
}

} // namespace

ProtocolParticulars ProtocolParticulars::load(QSettings &settings)
{
    // The values follow the member order of the struct. A key that was not saved yet reads as an
    // empty string.
    return {settings.value(Group + QStringLiteral("object")).toString(),
            settings.value(Group + QStringLiteral("connection")).toString(),
            settings.value(Group + QStringLiteral("panel")).toString(),
            settings.value(Group + QStringLiteral("checkedBy")).toString()};
}

void ProtocolParticulars::save(QSettings &settings) const
{
    settings.setValue(Group + QStringLiteral("object"), object);
    settings.setValue(Group + QStringLiteral("connection"), connection);
    settings.setValue(Group + QStringLiteral("panel"), panel);
    settings.setValue(Group + QStringLiteral("checkedBy"), checkedBy);
    // Writes the values out now instead of waiting for the event loop or the destructor.
    settings.sync();
}

QString protocolHtml(const PhasingProtocol &p)
{
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h2 align=\"center\">Протокол фазировки</h2>");
    html += QStringLiteral("<p align=\"right\">Дата: %1</p>").arg(p.date.toString(QStringLiteral("dd.MM.yyyy")));
    html += QStringLiteral("<table width=\"100%\" cellpadding=\"2\">");
    html += particularRow(QStringLiteral("Объект:"), p.particulars.object);
    html += particularRow(QStringLiteral("Присоединение:"), p.particulars.connection);
    html += particularRow(QStringLiteral("Панель:"), p.particulars.panel);
    html += particularRow(QStringLiteral("Проверил:"), p.particulars.checkedBy);
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>%1</h3><p>").arg(escaped(p.pageTitle));
    for (const QString &line : p.setup)
        html += escaped(line) + QStringLiteral("<br>");
    html += QStringLiteral("</p>");

    html += QStringLiteral("<p><b>Измеренные величины</b></p>"
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                           "<tr><th>Величина</th><th>Значение</th><th>Угол, град</th></tr>");
    // With no inputs the table still appears, with its heading row alone.
    for (const ProtocolInput &input : p.inputs)
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td></tr>")
                    .arg(escaped(input.quantity), escaped(input.magnitude), escaped(input.angle));
    html += QStringLiteral("</table>");

    // 0.85 of the screen size keeps the page to one sheet; the picture keeps its proportions.
    html += QStringLiteral("<p align=\"center\"><img src=\"picture\" width=\"%1\" height=\"%2\"></p>")
                .arg(qRound(p.picture.width() * 0.85))
                .arg(qRound(p.picture.height() * 0.85));

    html += QStringLiteral("<p><b>Заключение</b><br>");
    for (const QString &line : p.verdict)
        html += escaped(line) + QStringLiteral("<br>");
    html += QStringLiteral("</p>");

    // The name after the signature line is left out when nobody was entered, so that no empty pair
    // of slashes is printed.
    html += QStringLiteral("<p><br>Проверил: ______________________ %1</p>"
                           "<p><br>Принял: ______________________</p>")
                .arg(p.particulars.checkedBy.isEmpty() ? QString() : QStringLiteral("/ %1 /").arg(escaped(p.particulars.checkedBy)));
    html += QStringLiteral("</body></html>");
    return html;
}

bool printPhasingProtocol(const PhasingProtocol &protocol, QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(20, 12, 12, 12), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Протокол фазировки"));

    QTextDocument document;
    // Set before the layout is made, so that the 11 point font is measured at the printer's
    // resolution and heights compare with the page in the same pixels.
    document.documentLayout()->setPaintDevice(&printer);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSize(11);
    document.setDefaultFont(font);
    // The URL must equal the src of the img tag in the HTML; through it the layout finds the
    // picture in memory.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), protocol.picture);
    document.setHtml(protocolHtml(protocol));

    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    document.setTextWidth(page.width());
    // A long verdict or long particulars must not spill onto a second sheet: shrink the whole page instead.
    qreal scale = 1;
    if (document.size().height() > page.height()) {
        // The text is laid out wider by the same factor it will be shrunk by, so it still fills
        // the page width. For a page 1000 high and a text 1250 high the scale is 0.8 and the
        // layout width 1.25 pages. Should the new layout be 1300 high, the scale drops further to
        // about 0.77.
        scale = page.height() / document.size().height();
        document.setTextWidth(page.width() / scale);
        scale = std::min(scale, page.height() / document.size().height());
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.scale(scale, scale);
    // The painter is already scaled, so the clip rectangle is given in document units: the page
    // divided by the scale.
    document.drawContents(&painter, QRectF(QPointF(0, 0), page / scale));
    return painter.end();
}

QString proposedProtocolFile(const QDate &date)
{
    // The returned path may be empty or name a folder that does not exist, so both are checked.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Протокол фазировки %1.pdf").arg(date.toString(QStringLiteral("dd.MM.yyyy"))));
}
