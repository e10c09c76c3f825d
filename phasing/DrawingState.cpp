/*
 * Holds the single PhasingState and turns reals and typed text into the numbers the drawing works
 * with. Both readers check the form of the text before converting it, so bad input becomes 0 and
 * no error reaches the caller.
 */
#include "phasing/DrawingState.h"

#include <QLocale>
#include <QRegularExpression>
#include <cfenv>
#include <cmath>

PhasingState &phasingState()
{
    static PhasingState state;
    return state;
}

int roundHalfEven(long double value)
{
    // The default rounding mode is to-nearest-even; make sure nobody changed it.
    const int previous = std::fegetround();
    if (previous != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    // nearbyint follows the current rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const long double rounded = std::nearbyint(value);
    if (previous != FE_TONEAREST)
        std::fesetround(previous);
    return static_cast<int>(rounded);
}

double readNumber(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!form.match(text).hasMatch())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0;
}

qint32 readWholeNumber(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!form.match(text).hasMatch())
        return 0;
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}
