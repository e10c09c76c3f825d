#pragma once

#include <QString>

// A table name enters SQL text only in this form: a Latin letter, then Latin letters, digits,
// "_" or "$", at most 16 characters; it is upper-cased.
bool isPlainIdentifier(const QString &name);

// Upper-cased name, or throws DatabaseError with a Russian message saying what a name may hold.
QString checkedTableName(const QString &name);

// The name quoted for SQL text ("NAME"); checked first.
QString quotedTableName(const QString &name);
