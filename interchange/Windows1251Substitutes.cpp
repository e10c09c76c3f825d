/*
 * Rewrites text so that it fits Windows-1251, character by character. substituteForWindows1251
 * copies what the code page holds, gathers runs of raised or lowered characters for scriptForm,
 * and looks the others up in the table of substitutes. A character found nowhere stays in the text
 * and the first such one is reported by name. The tables are built on first use and never change
 * afterwards.
 */
#include "interchange/Windows1251Substitutes.h"

#include "data/Windows1251.h"

#include <QHash>

namespace {

// The substitutes are appended without another check, so each value must itself fit Windows-1251.
// An entry for a character the code page already holds would have no effect, because such
// characters are copied before this table is asked. The blank after "угол" separates it from the
// letters that follow: "∠ABC" becomes "угол ABC".
const QHash<char32_t, QString> &substitutes()
{
    static const QHash<char32_t, QString> table = {
        // comparison and arithmetic
        {0x2265, ">="}, {0x2A7E, ">="}, {0x2264, "<="}, {0x2A7D, "<="}, {0x2260, "<>"},
        {0x2248, "~"}, {0x223C, "~"}, {0x2245, "~="}, {0x2261, "="}, {0x226A, "<<"}, {0x226B, ">>"},
        {0x00D7, "x"}, {0x22C5, "·"}, {0x2219, "·"}, {0x2217, "*"}, {0x00F7, "/"}, {0x2215, "/"},
        {0x2212, "-"}, {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2213, "-+"},
        {0x221A, "корень"}, {0x221E, "бесконечность"}, {0x2211, "сумма"}, {0x2220, "угол "},
        {0x22A5, "перпендикулярно"}, {0x2032, "'"}, {0x2033, "\""},
        {0x00BD, "1/2"}, {0x00BC, "1/4"}, {0x00BE, "3/4"}, {0x2153, "1/3"}, {0x2154, "2/3"},
        // arrows
        {0x2192, "->"}, {0x2190, "<-"}, {0x2194, "<->"}, {0x21D2, "=>"}, {0x2191, "^"}, {0x2193, "v"},
        // units and Greek letters
        {0x03A9, "Ом"}, {0x2126, "Ом"}, {0x03C6, "ф"}, {0x03D5, "ф"}, {0x03A6, "Ф"}, {0x03BC, "µ"},
        {0x03B1, "альфа"}, {0x0391, "Альфа"}, {0x03B2, "бета"}, {0x0392, "Бета"},
        {0x03B3, "гамма"}, {0x0393, "Гамма"}, {0x03B4, "дельта"}, {0x0394, "Дельта"}, {0x2206, "Дельта"},
        {0x03B5, "эпсилон"}, {0x0395, "Эпсилон"}, {0x03B6, "дзета"}, {0x03B7, "эта"},
        {0x03B8, "тета"}, {0x0398, "Тета"}, {0x03B9, "йота"}, {0x03BA, "каппа"},
        {0x03BB, "лямбда"}, {0x039B, "Лямбда"}, {0x03BD, "ню"}, {0x03BE, "кси"}, {0x03BF, "о"},
        {0x03C0, "пи"}, {0x03A0, "Пи"}, {0x03C1, "ро"}, {0x03C3, "сигма"}, {0x03A3, "Сигма"},
        {0x03C4, "тау"}, {0x03C5, "ипсилон"}, {0x03C7, "хи"}, {0x03C8, "пси"}, {0x03A8, "Пси"},
        {0x03C9, "омега"},
        // blanks of other widths, and characters that only join or break
        {0x2002, " "}, {0x2003, " "}, {0x2004, " "}, {0x2005, " "}, {0x2006, " "}, {0x2007, " "},
        {0x2008, " "}, {0x2009, " "}, {0x200A, " "}, {0x202F, " "}, {0x205F, " "}, {0x3000, " "},
        {0x200B, ""}, {0x200C, ""}, {0x200D, ""}, {0x2060, ""}, {0xFEFF, ""},
    };
    return table;
}

// Raised and lowered characters, by what they stand for.
const QHash<char32_t, QChar> &superscripts()
{
    static const QHash<char32_t, QChar> table = {
        {0x2070, u'0'}, {0x00B9, u'1'}, {0x00B2, u'2'}, {0x00B3, u'3'}, {0x2074, u'4'}, {0x2075, u'5'},
        {0x2076, u'6'}, {0x2077, u'7'}, {0x2078, u'8'}, {0x2079, u'9'}, {0x207A, u'+'}, {0x207B, u'-'},
        {0x207C, u'='}, {0x207D, u'('}, {0x207E, u')'}, {0x207F, u'n'}, {0x2071, u'i'},
    };
    return table;
}

const QHash<char32_t, QChar> &subscripts()
{
    static const QHash<char32_t, QChar> table = {
        {0x2080, u'0'}, {0x2081, u'1'}, {0x2082, u'2'}, {0x2083, u'3'}, {0x2084, u'4'}, {0x2085, u'5'},
        {0x2086, u'6'}, {0x2087, u'7'}, {0x2088, u'8'}, {0x2089, u'9'}, {0x208A, u'+'}, {0x208B, u'-'},
        {0x208C, u'='}, {0x208D, u'('}, {0x208E, u')'}, {0x2090, u'a'}, {0x2091, u'e'}, {0x2092, u'o'},
        {0x2093, u'x'},
    };
    return table;
}

// Pads the code to at least four hexadecimal digits: 0x5D0 gives "5D0" and then "U+05D0". Longer
// codes keep all their digits.
QString named(char32_t code)
{
    return QStringLiteral("«%1» (U+%2)")
        .arg(QString::fromUcs4(&code, 1), QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
}

} // namespace

// Blank content gives an empty text, so no lone mark is left behind. One character that is neither
// letter nor digit, an inner blank included, is enough for brackets: "ср" with "_" gives "_ср",
// while "2+" with "^" gives "^(2+)". Without them a reader could not tell where the raised part
// ends.
QString scriptForm(QChar mark, const QString &content)
{
    const QString trimmed = content.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (const QChar c : trimmed)
        if (!c.isLetterOrNumber())
            return mark + (u'(' + trimmed + u')');
    return mark + trimmed;
}

SubstitutedText substituteForWindows1251(const QString &text)
{
    SubstitutedText result;
    // Text that already fits is returned unchanged, with both other members at their defaults.
    if (fitsWindows1251(text)) {
        result.text = text;
        return result;
    }
    // Works on whole code points, so that a character stored as a surrogate pair is looked up and
    // named as one.
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size();) {
        const char32_t code = codes.at(i);
        const QString character = QString::fromUcs4(&code, 1);
        if (fitsWindows1251(character)) {
            result.text += character;
            ++i;
            continue;
        }
        result.substituted = true;
        // A run is taken from one table at a time, so raised characters followed directly by
        // lowered ones give two forms: "x²₃" becomes "x^2_3".
        const QHash<char32_t, QChar> *scripts = superscripts().contains(code) ? &superscripts()
            : subscripts().contains(code)                                     ? &subscripts()
                                                                              : nullptr;
        if (scripts) {
            QString run;
            // Takes the whole run at once, so that "10⁻³" becomes "10^(-3)" and not "10^(-)^3".
            // The loop leaves i on the first character after the run, which is why the branch
            // continues without advancing it.
            for (; i < codes.size() && scripts->contains(codes.at(i)); ++i)
                run += scripts->value(codes.at(i));
            result.text += scriptForm(scripts == &superscripts() ? u'^' : u'_', run);
            continue;
        }
        const auto found = substitutes().constFind(code);
        if (found != substitutes().constEnd()) {
            result.text += found.value();
        } else {
            // Later characters without a substitute do not replace the first. The returned text
            // fits the code page only when missing is empty.
            if (result.missing.isEmpty())
                result.missing = named(code);
            result.text += character;
        }
        ++i;
    }
    return result;
}
