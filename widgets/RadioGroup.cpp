/*
 * Lays out radio buttons in a grid and uses each item's position in the list as its id in the
 * QButtonGroup. Lookup, selection and the clicked signal all work with that id, so callers deal in
 * plain indexes.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent), buttons(new QButtonGroup(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);
    // Rounds up, and items fill downwards: 5 items in 2 columns give 3 rows, so item 3 lands in
    // row 0 of column 1. columns must not be zero.
    const int rows = (items.size() + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        buttons->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
    }
    // idClicked follows click() but not setChecked(), which is why setItemIndex stays silent and
    // clickItem does not.
    connect(buttons, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    // Gives -1 while no item is chosen.
    return buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without a button is ignored and the present choice stays.
    if (QAbstractButton *button = buttons->button(index))
        button->setChecked(true);
}

void RadioGroup::clickItem(int index)
{
    if (QAbstractButton *button = buttons->button(index))
        button->click();
}

QRadioButton *RadioGroup::item(int index) const
{
    return qobject_cast<QRadioButton *>(buttons->button(index));
}

int RadioGroup::count() const
{
    return buttons->buttons().size();
}
