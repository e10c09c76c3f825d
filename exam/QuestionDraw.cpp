#include "exam/QuestionDraw.h"

#include <QRandomGenerator>
#include <algorithm>
#include <utility>

QList<int> drawQuestionNumbers(int requested, int questionCount, QRandomGenerator &random)
{
    const int count = std::clamp(requested, 0, std::max(questionCount, 0));
    // A partial Fisher-Yates shuffle of 1 .. N: every number is equally likely at every place and
    // none repeats, however close the request comes to N.
    QList<int> pool(questionCount > 0 ? questionCount : 0);
    for (int i = 0; i < pool.size(); ++i)
        pool[i] = i + 1;
    for (int i = 0; i < count; ++i) {
        const int j = i + int(random.bounded(quint32(pool.size() - i)));
        std::swap(pool[i], pool[j]);
    }
    pool.resize(count);
    return pool;
}

QString questionRowCondition(const QList<int> &numbers)
{
    QString condition;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        condition += i == 0 ? QStringLiteral("NOM=") : QStringLiteral("or NOM =");
        condition += QString::number(numbers[i]);
    }
    return condition;
}
