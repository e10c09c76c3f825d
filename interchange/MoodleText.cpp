/*
 * Turns question and answer text given as HTML, Markdown or plain text into tidy plain text, and
 * plain text back into HTML. Markdown is first reduced to text that may still hold tags and then
 * goes the way of HTML: tags out, entities decoded, blanks and lines tidied. The order matters:
 * entities are decoded only once the tags are gone, so an encoded "&lt;b&gt;" survives as the
 * visible text "<b>". The steps hand strings to one another, and the entity table they consult is
 * built once, on first use.
 */
#include "interchange/MoodleText.h"

#include "interchange/Windows1251Substitutes.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Every named character reference of HTML, from the table compiled in.
const QHash<QString, QString> &namedEntities()
{
    // A line of the table holds a name without "&" and ";", then one or more code points in
    // hexadecimal, since some HTML names stand for two characters.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> table;
        QFile file(QStringLiteral(":/interchange/html-entities.txt"));
        file.open(QIODevice::ReadOnly);
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            // An empty line splits into a single field and is passed over together with the lines
            // that begin with "#".
            if (fields.size() < 2 || line.startsWith('#'))
                continue;
            QString characters;
            for (qsizetype i = 1; i < fields.size(); ++i) {
                const char32_t code = fields.at(i).toUInt(nullptr, 16);
                characters += QString::fromUcs4(&code, 1);
            }
            table.insert(QString::fromLatin1(fields.first()), characters);
        }
        return table;
    }();
    return names;
}

// The longest name of the table ("CounterClockwiseContourIntegral") and a numeric reference fit.
constexpr qsizetype longestEntity = 34;

// The entity that begins at text[at] ('&'), appended to out; returns the index after it.
qsizetype decodeEntity(const QString &text, qsizetype at, QString &out)
{
    // A "&" that begins no entity stays as text: it alone is appended and the index after it
    // returned, so what follows is read as usual. "R&D" has no ";" and comes out unchanged.
    const qsizetype end = text.indexOf(u';', at + 1);
    if (end < 0 || end - at > longestEntity) {
        out += u'&';
        return at + 1;
    }
    const QString body = text.mid(at + 1, end - at - 1);
    char32_t code = 0;
    bool ok = false;
    // "&#x41;" is read as hexadecimal and "&#65;" as decimal; both give "A".
    if (body.startsWith(u"#x") || body.startsWith(u"#X")) {
        code = body.mid(2).toUInt(&ok, 16);
    } else if (body.startsWith(u'#')) {
        code = body.mid(1).toUInt(&ok, 10);
    } else {
        // The lookup keeps upper and lower case apart, as HTML does: "&Auml;" and "&auml;" are
        // different letters.
        const auto found = namedEntities().constFind(body);
        if (found == namedEntities().constEnd()) {
            out += u'&';
            return at + 1;
        }
        out += found.value();
        return end + 1;
    }
    // Missing or bad digits, zero and numbers beyond the last Unicode code point leave the
    // reference as it was written.
    if (!ok || code == 0 || code > 0x10FFFF) {
        out += u'&';
        return at + 1;
    }
    out += QString::fromUcs4(&code, 1);
    return end + 1;
}

// One pass only: decoded characters are not looked at again, so "&amp;lt;" becomes "&lt;" and not
// "<".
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

// Compares the whole name without regard to case. Table cells and "br" are not listed, because
// textOfHtml treats them differently.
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

// Blanks at the end of the line do not count as content. "<p>A</p><p>B</p>" thus has a single
// break between A and B: the first tag finds nothing before it, and the second "<p>" finds the
// break that "</p>" left.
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
    // Where the open <sup> or <sub> began in out, and which mark it takes.
    qsizetype scriptStart = -1;
    QChar scriptMark;
    out.reserve(html.size());
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const QChar c = html.at(i);
        if (c == u'<') {
            // Tested before the search for ">", since a comment may itself contain tags. One that
            // is never closed swallows the rest.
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
            // The name ends at the first character that is neither letter nor digit, so "<br/>"
            // gives "br".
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
            // The content of these two is code, not text, and is dropped up to the end of the
            // closing tag, or to the end of the text when there is none.
            if (!closing && (name.compare(u"script", Qt::CaseInsensitive) == 0
                             || name.compare(u"style", Qt::CaseInsensitive) == 0)) {
                const qsizetype end = html.indexOf(QStringLiteral("</") + name.toString(), i, Qt::CaseInsensitive);
                const qsizetype after = end < 0 ? -1 : html.indexOf(u'>', end);
                i = after < 0 ? n : after + 1;
                continue;
            }
            const bool sup = name.compare(u"sup", Qt::CaseInsensitive) == 0;
            if (sup || name.compare(u"sub", Qt::CaseInsensitive) == 0) {
                // For "x<sup>2</sup>" the opening tag notes position 1, and the closing tag cuts
                // "2" off again and appends what scriptForm makes of it. A closing tag with no
                // open one does nothing; an open one never closed leaves its content as ordinary
                // text.
                if (!closing) {
                    scriptStart = out.size();
                    scriptMark = sup ? u'^' : u'_';
                } else if (scriptStart >= 0) {
                    const QString content = out.mid(scriptStart);
                    out.truncate(scriptStart);
                    out += scriptForm(scriptMark, content);
                    scriptStart = -1;
                }
                continue;
            }
            // Other tags leave nothing behind, so "un<b>do</b>" gives "undo". A cell adds a blank,
            // which keeps the cells of a row apart on one line.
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
            // Of the pair "\r\n" only the "\n" breaks the line, otherwise each line end would
            // count twice.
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
        // Two blanks at the end are Markdown's forced line break. This and the kind of line must
        // be found out first, because the next steps remove the marks and trim the line.
        const bool hardBreak = line.endsWith(QStringLiteral("  "));
        const bool isItem = listItem.match(line).hasMatch();
        const bool isHeading = heading.match(line).hasMatch();
        line.remove(heading).remove(quote).replace(bullet, QStringLiteral("- "));
        // An item or heading ends the paragraph before it. A heading also ends its own below,
        // while plain lines after an item are still joined to that item.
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
        // Characters are replaced one for one, so the positions of later matches stay right; the
        // backslashes' places are removed only after the loop.
        const QRegularExpressionMatch found = match.next();
        text[found.capturedStart()] = u'\x1';  // dropped below
        text[found.capturedStart(1)] = QChar(escapedBase + found.captured(1).at(0).unicode());
    }
    text.remove(u'\x1');
    // Images go first: the link pattern also fits the end of "![a](b)" and would leave "!a".
    text.replace(image, QStringLiteral("\\1")).replace(link, QStringLiteral("\\1"));
    // The first pass takes the outer "**" and leaves "*x*", the second leaves "x".
    for (int pass = 0; pass < 2; ++pass)  // "***x***" is two marks deep
        text.replace(emphasis, QStringLiteral("\\2"));
    // Puts the escaped marks back now that no pattern can take them: "\*" became U+E02A and
    // returns as "*".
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
        // Soft hyphens and zero-width spaces vanish without leaving a blank, so the word they
        // stood in remains whole.
        line.remove(QChar(0xAD)).remove(QChar(0x200B)).remove(u'\r');
        line = line.simplified();
        // Drops an empty line after another empty one, and at the top, where lastEmpty starts as
        // true.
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
    // The lines of a paragraph are already joined here, so the newlines that remain are real
    // breaks and must count.
    if (format == u"markdown")
        return tidied(decodeEntities(textOfHtml(textOfMarkdown(text), true)));
    return tidied(decodeEntities(textOfHtml(text, format == u"moodle_auto_format")));
}

QString htmlOfPlainText(const QString &text)
{
    // Escaping comes first, or the "<" of the added "<br>" would be escaped too: "a<b", newline,
    // "c" becomes "a&lt;b<br>c".
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}
