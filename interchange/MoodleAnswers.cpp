/*
 * Reduces the graded answers of one Moodle question to a short list of texts marked right or
 * wrong, noting what is lost. One pass drops and judges answers, then the checks after it decide
 * whether those left make a question. A non-empty skipReason means a refusal, so the caller must
 * look at it before using the rest of the key.
 */
#include "interchange/MoodleAnswers.h"

#include "interchange/BankReport.h"

#include <algorithm>

namespace {

// Moodle writes a third as 33.33333; anything that close to 100 % is full marks.
constexpr double fullMarks = 99.999;

QString percent(double fraction)
{
    return QString::number(fraction, 'g', 7) + QStringLiteral(" %");
}

} // namespace

AnswerKey answerKeyOf(const QList<MoodleAnswer> &answers, bool single)
{
    AnswerKey key;
    int number = 0;  // the answer's number among those Moodle keeps
    for (const MoodleAnswer &answer : answers) {
        if (answer.blankSource)
            continue;
        ++number;
        // With single set, 33.33333 is wrong and 99.99999 right; without it both are right.
        const bool right = single ? answer.fraction >= fullMarks : answer.fraction > 0;
        if (answer.text.trimmed().isEmpty()) {
            if (right) {
                key.skipReason = rightAnswerWithoutTextReason();
                key.skipDetail = QStringLiteral("ответ %1 — только рисунок или разметка").arg(number);
                return key;
            }
            key.losses << QStringLiteral("неверный ответ %1 без текста (только рисунок или разметка) не перенесён").arg(number);
            continue;
        }
        if (single && answer.fraction > 0 && !right)
            key.losses << QStringLiteral("частичная оценка ответа %1 (%2) стала «неверно»").arg(number).arg(percent(answer.fraction));
        if (answer.hasPicture)
            key.losses << QStringLiteral("рисунок в ответе %1 не перенесён").arg(number);
        key.answers << answer.text;
        key.right << right;
    }
    // The answers kept are counted, not those in the file: if two of three are wrong and without
    // text, one is left and the question is refused as having fewer than two.
    if (key.answers.size() > 4) {
        key.skipReason = QStringLiteral("больше четырёх ответов");
        key.skipDetail = QStringLiteral("%1 ответов").arg(key.answers.size());
    } else if (key.answers.size() < 2) {
        key.skipReason = fewerThanTwoAnswersReason();
        key.skipDetail = QStringLiteral("ответов: %1").arg(key.answers.size());
    } else if (!key.right.contains(true)) {
        key.skipReason = noRightAnswerReason();
        if (single && std::any_of(answers.begin(), answers.end(), [](const MoodleAnswer &a) { return a.fraction > 0; }))
            key.skipDetail = QStringLiteral("одиночный выбор без ответа на 100 %");
    }
    if (!key.skipReason.isEmpty())
        key.losses.clear();
    return key;
}
