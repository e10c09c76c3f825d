/*
 * Takes the title's length limit from the schema constant, so the two change together.
 */
#include "widgets/NewThemeFields.h"

#include "data/Schema.h"
#include "widgets/UpperCaseEntry.h"

#include <QLineEdit>

void setUpNewThemeFields(QLineEdit *tableName, QLineEdit *title)
{
    upperCaseAsTyped(tableName);
    title->setMaxLength(ThemeTitleWidth);
}
