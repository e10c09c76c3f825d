#include "ctexercise/AnswerCheck.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr double Tolerance = 0.02;
}

std::optional<double> readCurrent(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString number = text.trimmed();
    if (!form.match(number).hasMatch())
        return std::nullopt;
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
