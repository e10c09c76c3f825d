#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// "ОТЛИЧНО" from 9/10 of the questions right, "ХОРОШО" from 8/10, "УДОВЛЕТВОРИТЕЛЬНО" from 6/10,
// below that "ЭКЗАМЕН НЕ СДАН !"; the bounds belong to the better grade. No grade when nothing was asked.
std::optional<QString> gradeFor(qint64 right, qint64 asked);

// What a protocol shows in place of the grade of a test that was given up.
inline const QString AbandonedGrade = QStringLiteral("ТЕСТИРОВАНИЕ ПРЕРВАНО");

// Learning is graded on its own answers only: the questions checked with "Результат" since the
// learning mode began, and how many of them were right. A test's count never enters it.
struct LearningTally {
    qint64 checked = 0;
    qint64 right = 0;

    void reset() { *this = {}; }
    void add(bool answeredRight)
    {
        ++checked;
        if (answeredRight)
            ++right;
    }
    std::optional<QString> grade() const { return gradeFor(right, checked); }
};
