#include "ctexercise/AnswerCheck.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr double Tolerance = 0.02;
}

std::optional<double> readCurrent(const QString &text)
{
    // The unit may follow, with or without a blank: "4 А", "4А" (Cyrillic or Latin letter).
    static const QRegularExpression form(QStringLiteral("^([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+))\\s*[АAаa]?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString number = match.captured(1);
    number.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool typedCurrentIsRight(const QString &typed, const QString &stored)
{
    const std::optional<double> expected = readCurrent(stored);
    if (!expected)
        return !typed.trimmed().isEmpty() && typed.trimmed() == stored.trimmed();
    const std::optional<double> value = readCurrent(typed);
    if (!value)
        return false;
    // A hair of slack, so that a value exactly 2% off is not lost to binary fractions.
    return std::abs(*value - *expected) <= Tolerance * std::abs(*expected) * (1 + 1e-9);
}
