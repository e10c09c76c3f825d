/*
 * Turns a failed length or code page check into a message for the user, testing the length first.
 */
#include "domain/Particulars.h"

#include "data/DatabaseError.h"
#include "data/Windows1251.h"

QString particularRefusal(const ParticularLimit &limit, const QString &text)
{
    if (text.size() > limit.width)
        return QStringLiteral("Поле «%1»: не больше %2 символов.").arg(limit.label).arg(limit.width);
    try {
        // The converted bytes are dropped; the call matters only for the exception it may throw.
        toWindows1251(text);
    } catch (const DatabaseError &error) {
        return QStringLiteral("Поле «%1»: %2").arg(limit.label, error.message());
    }
    return {};
}
