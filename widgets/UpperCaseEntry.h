#pragma once

class QLineEdit;

// Every letter typed into the entry becomes a capital as it is typed (table names).
void upperCaseAsTyped(QLineEdit *entry);
