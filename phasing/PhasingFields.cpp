/*
 * Finds a form's inputs by object name and widget type and returns what they hold; one shared
 * lookup logs a missing input and returns null, which the readers turn into an empty value.
 */
#include "phasing/PhasingFields.h"

#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtDebug>

namespace {
template <typename Input>
const Input *input(const QWidget *form, const char *name)
{
    const auto *found = form->findChild<Input *>(QLatin1String(name));
    if (!found)
        qCritical("The phasing form has no input %s", name);
    return found;
}
} // namespace

QString fieldText(const QWidget *form, const char *name)
{
    // Tried without a report, because the name may belong to a combo box instead; only when that
    // is missing too is the name logged.
    if (const auto *edit = form->findChild<QLineEdit *>(QLatin1String(name)))
        return edit->text();
    const auto *list = input<QComboBox>(form, name);
    return list ? list->currentText() : QString();
}

bool ticked(const QWidget *form, const char *name)
{
    const auto *box = input<QCheckBox>(form, name);
    return box && box->isChecked();
}

int chosenItem(const QWidget *form, const char *name)
{
    const auto *group = input<RadioGroup>(form, name);
    return group ? group->itemIndex() : -1;
}

QString chosenText(const QWidget *form, const char *name)
{
    const auto *group = input<RadioGroup>(form, name);
    const int item = group ? group->itemIndex() : -1;
    // A missing group also gives -1, so the null pointer is not followed here.
    return item >= 0 ? group->item(item)->text().simplified() : QString();
}
