/*
 * Sets fonts, palette colours and the position of forms through plain functions that keep no
 * state.
 */
#include "widgets/FormStyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void applyFormStyle(QWidget *form)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    form->setFont(font);
    const QColor navy(0x00, 0x00, 0x80);
    QPalette palette = form->palette();
    // The Disabled group is left out on purpose, so greyed controls keep their own colour.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, navy);
    form->setPalette(palette);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(palette);
}

void centreOnScreen(QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // The form's own centre is subtracted: with a screen centre of (959, 539), a 400 by 300 form
    // has its centre at (199, 149) and moves to (760, 390).
    if (screen)
        form->move(screen->availableGeometry().center() - form->rect().center());
}
