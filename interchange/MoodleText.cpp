#include "interchange/MoodleText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Named entities that question banks use; an unknown name is left as it stands.
const QHash<QString, char32_t> &namedEntities()
{
    static const QHash<QString, char32_t> names = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
        {"laquo", 0xAB}, {"raquo", 0xBB}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A},
        {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"lsquo", 0x2018},
        {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"ndash", 0x2013}, {"mdash", 0x2014},
        {"hellip", 0x2026}, {"bull", 0x2022}, {"middot", 0xB7}, {"deg", 0xB0}, {"plusmn", 0xB1},
        {"times", 0xD7}, {"divide", 0xF7}, {"minus", 0x2212}, {"le", 0x2264}, {"ge", 0x2265},
        {"ne", 0x2260}, {"asymp", 0x2248}, {"equiv", 0x2261}, {"infin", 0x221E},
        {"radic", 0x221A}, {"sum", 0x2211}, {"prod", 0x220F}, {"part", 0x2202},
        {"micro", 0xB5}, {"para", 0xB6}, {"sect", 0xA7}, {"copy", 0xA9}, {"reg", 0xAE},
        {"trade", 0x2122}, {"euro", 0x20AC}, {"numero", 0x2116}, {"shy", 0xAD},
        {"sup1", 0xB9}, {"sup2", 0xB2}, {"sup3", 0xB3}, {"frac12", 0xBD}, {"frac14", 0xBC},
        {"frac34", 0xBE}, {"larr", 0x2190}, {"uarr", 0x2191}, {"rarr", 0x2192},
        {"darr", 0x2193}, {"harr", 0x2194}, {"ang", 0x2220}, {"perp", 0x22A5},
        {"Alpha", 0x391}, {"Beta", 0x392}, {"Gamma", 0x393}, {"Delta", 0x394},
        {"Theta", 0x398}, {"Lambda", 0x39B}, {"Pi", 0x3A0}, {"Sigma", 0x3A3}, {"Phi", 0x3A6},
        {"Psi", 0x3A8}, {"Omega", 0x3A9}, {"alpha", 0x3B1}, {"beta", 0x3B2}, {"gamma", 0x3B3},
        {"delta", 0x3B4}, {"epsilon", 0x3B5}, {"theta", 0x3B8}, {"lambda", 0x3BB},
        {"mu", 0x3BC}, {"pi", 0x3C0}, {"rho", 0x3C1}, {"sigma", 0x3C3}, {"tau", 0x3C4},
        {"phi", 0x3C6}, {"psi", 0x3C8}, {"omega", 0x3C9},
    };
    return names;
}

// The entity that begins at text[at] ('&'), appended to out; returns the index after it.
qsizetype decodeEntity(const QString &text, qsizetype at, QString &out)
{
    const qsizetype end = text.indexOf(u';', at + 1);
    if (end < 0 || end - at > 12) {
        out += u'&';
        return at + 1;
    }
    const QString body = text.mid(at + 1, end - at - 1);
    char32_t code = 0;
    bool ok = false;
    if (body.startsWith(u"#x") || body.startsWith(u"#X")) {
        code = body.mid(2).toUInt(&ok, 16);
    } else if (body.startsWith(u'#')) {
        code = body.mid(1).toUInt(&ok, 10);
    } else {
        const auto found = namedEntities().constFind(body);
        ok = found != namedEntities().constEnd();
        if (ok)
            code = found.value();
    }
    if (!ok || code == 0 || code > 0x10FFFF) {
        out += u'&';
        return at + 1;
    }
    out += QString::fromUcs4(&code, 1);
    return end + 1;
}

QString decodeEntities(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == u'&')
            i = decodeEntity(text, i, out);
        else
            out += text.at(i++);
    }
    return out;
}

bool isBlockTag(QStringView name)
{
    static const QStringList blocks = {
        "p", "div", "li", "ul", "ol", "tr", "table", "h1", "h2", "h3", "h4", "h5", "h6",
        "blockquote", "pre", "dl", "dt", "dd", "section", "article", "header", "footer", "hr",
        "caption", "figure", "figcaption", "address"};
    for (const QString &block : blocks)
        if (name.compare(block, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Marks a line break in the text being built; a paragraph break only when the line has content.
void breakLine(QString &out)
{
    out += u'\n';
}

void breakParagraph(QString &out)
{
    qsizetype end = out.size();
    while (end > 0 && (out.at(end - 1) == u' ' || out.at(end - 1) == u'\t'))
        --end;
    if (end > 0 && out.at(end - 1) != u'\n')
        out += u'\n';
}

// HTML to text with line breaks; entities still encoded. Newlines of the source are line breaks
// only when they count (moodle_auto_format), otherwise blanks.
QString textOfHtml(const QString &html, bool newlinesBreak)
{
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const QChar c = html.at(i);
        if (c == u'<') {
            if (html.mid(i, 4) == u"<!--") {
                const qsizetype end = html.indexOf(u"-->", i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const qsizetype close = html.indexOf(u'>', i + 1);
            if (close < 0) {  // a lone "<" is text
                out += c;
                ++i;
                continue;
            }
            // A tag's name follows "<" or "</" at once; "a < b" is text.
            QStringView tag = QStringView(html).mid(i + 1, close - i - 1);
            const bool closing = tag.startsWith(u'/');
            if (closing)
                tag = tag.mid(1);
            qsizetype nameEnd = 0;
            while (nameEnd < tag.size() && (tag.at(nameEnd).isLetterOrNumber()))
                ++nameEnd;
            const QStringView name = tag.left(nameEnd);
            if (name.isEmpty()) {  // "a < b" and the like
                out += c;
                ++i;
                continue;
            }
            i = close + 1;
            if (!closing && (name.compare(u"script", Qt::CaseInsensitive) == 0
                             || name.compare(u"style", Qt::CaseInsensitive) == 0)) {
                const qsizetype end = html.indexOf(QStringLiteral("</") + name.toString(), i, Qt::CaseInsensitive);
                const qsizetype after = end < 0 ? -1 : html.indexOf(u'>', end);
                i = after < 0 ? n : after + 1;
                continue;
            }
            if (name.compare(u"br", Qt::CaseInsensitive) == 0)
                breakLine(out);
            else if (isBlockTag(name))
                breakParagraph(out);
            else if (name.compare(u"td", Qt::CaseInsensitive) == 0
                     || name.compare(u"th", Qt::CaseInsensitive) == 0)
                out += u' ';
            continue;
        }
        if (c == u'\n' || c == u'\r') {
            if (newlinesBreak && !(c == u'\r' && i + 1 < n && html.at(i + 1) == u'\n'))
                breakLine(out);
            else if (!newlinesBreak)
                out += u' ';
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Markdown to text: headings, quotes and emphasis marks dropped, links and images by their text;
// lines of one paragraph joined, list items kept on lines of their own.
constexpr char16_t escapedBase = 0xE000;

QString textOfMarkdown(const QString &markdown)
{
    static const QRegularExpression image(QStringLiteral(R"(!\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression emphasis(QStringLiteral(R"((\*\*|__|\*|_|`)(?=\S)(.+?)(?<=\S)\1)"));
    static const QRegularExpression heading(QStringLiteral(R"(^\s{0,3}#{1,6}\s*)"));
    static const QRegularExpression quote(QStringLiteral(R"(^\s{0,3}>\s?)"));
    static const QRegularExpression listItem(QStringLiteral(R"(^\s*([-*+]|\d+[.)])\s+)"));
    static const QRegularExpression bullet(QStringLiteral(R"(^\s*[-*+]\s+)"));
    static const QRegularExpression escaped(QStringLiteral(R"(\\([\\`*_{}\[\]()#+\-.!>]))"));

    QStringList paragraphs;
    QString current;
    auto finish = [&] {
        if (!current.trimmed().isEmpty())
            paragraphs << current;
        current.clear();
    };
    const QStringList lines = QString(markdown).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (QString line : lines) {
        if (line.trimmed().isEmpty()) {
            finish();
            continue;
        }
        const bool hardBreak = line.endsWith(QStringLiteral("  "));
        const bool isItem = listItem.match(line).hasMatch();
        const bool isHeading = heading.match(line).hasMatch();
        line.remove(heading).remove(quote).replace(bullet, QStringLiteral("- "));
        if (isItem || isHeading)
            finish();
        current += (current.isEmpty() || current.endsWith(u'\n') ? QString() : QStringLiteral(" ")) + line.trimmed();
        if (hardBreak)
            current += u'\n';
        if (isHeading)
            finish();
    }
    finish();
    QString text = paragraphs.join(u'\n');
    // Escaped marks stand aside as private characters while the marks are taken away.
    for (auto match = escaped.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        text[found.capturedStart()] = u'\x1';  // dropped below
        text[found.capturedStart(1)] = QChar(escapedBase + found.captured(1).at(0).unicode());
    }
    text.remove(u'\x1');
    text.replace(image, QStringLiteral("\\1")).replace(link, QStringLiteral("\\1"));
    for (int pass = 0; pass < 2; ++pass)  // "***x***" is two marks deep
        text.replace(emphasis, QStringLiteral("\\2"));
    for (QChar &c : text)
        if (c.unicode() >= escapedBase && c.unicode() < escapedBase + 0x80)
            c = QChar(c.unicode() - escapedBase);
    return text;
}

QString tidied(const QString &text)
{
    QStringList lines;
    bool lastEmpty = true;  // no empty line at the top
    for (QString line : text.split(u'\n')) {
        for (QChar &c : line)
            if (c == QChar(0xA0) || c == u'\t' || c == QChar(0x2007) || c == QChar(0x202F))
                c = u' ';
        line.remove(QChar(0xAD)).remove(QChar(0x200B)).remove(u'\r');
        line = line.simplified();
        if (line.isEmpty() && lastEmpty)
            continue;
        lines << line;
        lastEmpty = line.isEmpty();
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

} // namespace

QString plainTextOf(const QString &text, const QString &format)
{
    if (format == u"plain_text")
        return tidied(text);
    if (format == u"markdown")
        return tidied(decodeEntities(textOfHtml(textOfMarkdown(text), true)));
    return tidied(decodeEntities(textOfHtml(text, format == u"moodle_auto_format")));
}

QString htmlOfPlainText(const QString &text)
{
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}
