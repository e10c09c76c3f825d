/*
 * Rewrites edited text in capitals; setText does not emit textEdited, so the handler never
 * re-enters.
 */
#include "widgets/UpperCaseEntry.h"

#include <QLineEdit>

void upperCaseAsTyped(QLineEdit *entry)
{
    QObject::connect(entry, &QLineEdit::textEdited, entry, [entry](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText would leave the cursor at the end.
        const int cursor = entry->cursorPosition();
        entry->setText(upper);
        entry->setCursorPosition(cursor);
    });
}
