/*
 * Checks the text of a key press before the watched widget sees it, and swallows the event when
 * one character is refused.
 */
#include "phasing/NumberKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>

bool NumberKeyFilter::isAccepted(const QString &typed)
{
    for (const QChar c : typed) {
        // Backspace, Enter and the like carry control characters, and a key without text skips the
        // loop, so both are accepted.
        if (!c.isPrint())
            continue;
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

bool NumberKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !isAccepted(key->text())) {
            QApplication::beep();
            emit refused();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
