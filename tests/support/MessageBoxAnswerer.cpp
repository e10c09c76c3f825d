/*
 * A 5 ms timer keeps firing inside the event loop of a modal box, where the waiting test code
 * cannot act. Each tick looks for a visible message box, stores its text and then presses a
 * button.
 */
#include "support/MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer)
{
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswerer::answerOpenBox);
    m_timer.start(5);
}

void MessageBoxAnswerer::answerOpenBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_texts << box->text();
    QAbstractButton *button = box->button(m_answer);
    // A box without the wanted button is left through its escape button, else its default one.
    if (!button)
        button = box->escapeButton() ? box->escapeButton() : box->defaultButton();
    if (button)
        button->click();
    else
        box->close();
}
