/*
 * Converts text to a 32-bit integer and reports failure by exception.
 */
#include "data/IntegerText.h"

ConversionError::ConversionError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

qint32 integerFromText(const QString &text)
{
    bool ok = false;
    // Empty text and overflow, such as "2147483648", also clear ok.
    const qint32 value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(QStringLiteral("«%1» не является целым числом.").arg(text));
    return value;
}
