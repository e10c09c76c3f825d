/*
 * Ties the Esc key to a window's close through a shortcut the window owns.
 */
#include "widgets/CloseKey.h"

#include <QShortcut>
#include <QWidget>

void bindCloseKey(QWidget *window)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, &QWidget::close);
}
