#pragma once

class QLineEdit;

// The two fields that name a new theme, alike wherever a theme is made: the question table's name
// turns to capitals as it is typed, and the title takes no more than the catalogue stores.
void setUpNewThemeFields(QLineEdit *tableName, QLineEdit *title);
