/*
 * Reduces a rich-text document to plain strings that tests can compare. One form keeps just the
 * paragraph texts; the other walks the fragments of each paragraph and writes the resolved format
 * in front of the text. Fragment borders that change nothing visible disappear in the second form.
 */
#include "support/TextDocumentLook.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>

QString textOf(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs << block.text();
    return paragraphs.join('\n');
}

QStringList lookOf(const QTextDocument &document)
{
    QStringList lines;
    int blockNumber = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++blockNumber) {
        // Left and right are the same in a left-to-right text whether absolute or not.
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
        // Each paragraph starts with its number from 0 and its alignment value: a centred third
        // paragraph gives "2 4".
        const QString blockHead = QString("%1 %2").arg(blockNumber).arg(int(align));
        lines << blockHead;
        // Starts afresh in each paragraph, so runs never merge across a paragraph break; an empty
        // paragraph leaves just its head line.
        QString lastLook;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Fills in what the fragment does not set from the document's default font, so an
            // inherited font and the same font set explicitly look equal.
            const QFont font = format.font().resolve(document.defaultFont());
            // Bold underlined red text reads like "Arial|10|bu|#ff0000". Text without a colour of
            // its own says "auto", which differs from explicit black, #000000.
            QString look = QString("%1|%2|%3%4%5%6|%7")
                               .arg(font.families().value(0, font.family()))
                               .arg(font.pointSizeF())
                               .arg(font.bold() ? "b" : "")
                               .arg(font.italic() ? "i" : "")
                               .arg(font.underline() ? "u" : "")
                               .arg(font.strikeOut() ? "s" : "")
                               .arg(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name() : "auto");
            if (look == lastLook)
                lines.last() += it.fragment().text();
            else
                lines << look + " : " + it.fragment().text();
            lastLook = look;
        }
    }
    return lines;
}
