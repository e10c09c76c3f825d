/*
 * Checks table names before they become part of SQL text, where a name cannot be bound as a
 * parameter. Quoting goes through the throwing check, which rests on the plain test.
 */
#include "data/Identifier.h"

#include "data/DatabaseError.h"

namespace {
constexpr int MaxNameLength = 16;

// Compares ranges because QChar::isLetter() would also accept Cyrillic letters.
bool isLatinLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
} // namespace

bool isPlainIdentifier(const QString &name)
{
    // The empty test must stay ahead of at(0), which needs a character.
    if (name.isEmpty() || name.size() > MaxNameLength || !isLatinLetter(name.at(0)))
        return false;
    for (const QChar c : name) {
        if (!isLatinLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'$')
            return false;
    }
    return true;
}

QString checkedTableName(const QString &name)
{
    if (!isPlainIdentifier(name))
        throw DatabaseError(QStringLiteral("Недопустимое имя таблицы «%1». Имя должно начинаться с латинской буквы "
                                           "и может содержать только латинские буквы, цифры и знаки «_» и «$», "
                                           "не более %2 символов.")
                                .arg(name)
                                .arg(MaxNameLength));
    return name.toUpper();
}

QString quotedTableName(const QString &name)
{
    // Firebird matches quoted names by case, hence the upper-casing.
    return u'"' + checkedTableName(name) + u'"';
}
