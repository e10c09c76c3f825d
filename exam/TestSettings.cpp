/*
 * Turns the typed question count and minutes into TestSettings, or into a message about the first
 * entry that fails.
 */
#include "exam/TestSettings.h"

namespace {

std::optional<int> wholeNumber(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // Digits are checked one by one because toInt would also take a sign, as in "+5" or "-5".
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int value = digits.toInt(&ok);
    // toInt fails above 2147483647, so a larger number is treated like text that is no number.
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString notWholeNumber(const QString &field)
{
    return QStringLiteral("Поле «%1» должно содержать целое неотрицательное число (не больше 2147483647).")
        .arg(field);
}

} // namespace

TestSettingsCheck checkTestSettings(const TestSettingsInput &input)
{
    static const QString countField = QStringLiteral("Количество вопросов");
    static const QString minutesField = QStringLiteral("Время тестирования (мин)");

    const std::optional<int> count = wholeNumber(input.countText);
    if (!count)
        return {std::nullopt, notWholeNumber(countField)};
    // The minutes must be a number even when no limit applies, but 0 then passes.
    const std::optional<int> minutes = wholeNumber(input.minutesText);
    if (!minutes)
        return {std::nullopt, notWholeNumber(minutesField)};
    if (input.timeLimitApplies && *minutes < 1)
        return {std::nullopt,
                QStringLiteral("Поле «%1»: при использовании времени тестирования укажите не меньше 1 минуты.")
                    .arg(minutesField)};
    return {TestSettings{*count, *minutes, input.timeLimitApplies}, {}};
}
