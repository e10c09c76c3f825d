#include "domain/Grade.h"

std::optional<QString> gradeFor(qint64 right, qint64 asked)
{
    if (asked <= 0)
        return std::nullopt;
    // Whole numbers only, so that 9 of 10 is exactly nine tenths.
    const qint64 tenths = right * 10;
    if (tenths >= asked * 9)
        return QStringLiteral("ОТЛИЧНО");
    if (tenths >= asked * 8)
        return QStringLiteral("ХОРОШО");
    if (tenths >= asked * 6)
        return QStringLiteral("УДОВЛЕТВОРИТЕЛЬНО");
    return QStringLiteral("ЭКЗАМЕН НЕ СДАН !");
}
