#pragma once

#include <QString>

// Question banks from elsewhere use characters that the database's code page lacks (≥, Ω, φ, U²).
// They are replaced by readable text from one table; superscript and subscript runs become the
// "^" and "_" forms that <sup> and <sub> also become.
struct SubstitutedText {
    QString text;
    bool substituted = false;  // some character was replaced
    QString missing;           // the first character without a substitute, «x» (U+XXXX); empty if none
};
SubstitutedText substituteForWindows1251(const QString &text);

// The "^" or "_" form of raised or lowered text: "U^2", "I_ср"; bracketed when it is more than
// letters and digits, "10^(-3)".
QString scriptForm(QChar mark, const QString &content);
