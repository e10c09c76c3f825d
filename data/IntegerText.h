#pragma once

#include <QString>
#include <stdexcept>

// A text that should hold a whole number but does not; the message is in Russian.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The decimal integer in the text (blanks around it allowed), or ConversionError.
qint32 integerFromText(const QString &text);
