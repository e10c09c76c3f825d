/*
 * Produces the demo tips by composing HTML, laying it out in a QTextDocument and converting that
 * to RTF. alert marks up the stressed words, demoTips puts them into the sentences, and tip wraps
 * and converts the result. Fonts and text documents need a running QGuiApplication.
 */
#include "demo/DemoTips.h"

#include "rtf/RtfWriter.h"

#include <QFont>
#include <QStringList>
#include <QTextDocument>

namespace {

// Each tip is a short text in the tips window's own look (large teal Times New Roman), with the
// words that matter in bold and red.
QByteArray tip(const QString &html)
{
    QTextDocument document;
    QFont font(QStringLiteral("Times New Roman"), 26);
    font.setBold(true);
    font.setItalic(true);
    document.setDefaultFont(font);
    // The text is parsed as HTML, so a literal < or & in a tip would have to be escaped. The inner
    // span's colour overrides the teal of the div.
    document.setHtml(QStringLiteral("<div style=\"color:#008080\">%1</div>").arg(html));
    return rtfFromDocument(document);
}

QString alert(const QString &text)
{
    return QStringLiteral("<span style=\"color:#c00000; font-weight:bold\">%1</span>").arg(text);
}

}  // namespace

QList<QByteArray> demoTips()
{
    // insertTips numbers the tips from 1 in this order, so a tip inserted in the middle shifts the
    // numbers of those after it.
    return {
        tip(QStringLiteral("%1 не размыкайте вторичную цепь нагруженного трансформатора тока: сначала закоротите её "
                           "на испытательном блоке или зажимах.").arg(alert(QStringLiteral("Никогда")))),
        tip(QStringLiteral("Перед проверкой защиты выведите её %1 и цепи действия на другие присоединения "
                           "(УРОВ, пуск АПВ, пуск ДЗШ).").arg(alert(QStringLiteral("цепи отключения")))),
        tip(QStringLiteral("Уставки выставляйте только по %1 и проверяйте ток срабатывания подачей тока от "
                           "испытательной установки.").arg(alert(QStringLiteral("утверждённой карте уставок")))),
        tip(QStringLiteral("Чувствительность защиты оценивайте по %1 току КЗ в конце защищаемой зоны, а не по "
                           "максимальному.").arg(alert(QStringLiteral("минимальному")))),
        tip(QStringLiteral("Фазировку направленных защит выполняйте при достаточном токе нагрузки и %1 "
                           "активной и реактивной мощности.").arg(alert(QStringLiteral("известном направлении")))),
        tip(QStringLiteral("Результаты проверки записывайте в протокол %1, а не по памяти в конце смены.")
                .arg(alert(QStringLiteral("сразу")))),
        tip(QStringLiteral("Если реле не срабатывает, не стучите по нему отвёрткой: %1 схему, уставку и "
                           "оперативный ток.").arg(alert(QStringLiteral("проверьте")))),
    };
}
