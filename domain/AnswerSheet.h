#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// The mark that an answer is right, as the correctness pickers store it.
inline const QString rightAnswerMark = QStringLiteral("Правильный ответ");

using AnswerMarks = std::array<QString, 4>;      // OT1 .. OT4 of a question; NULL reads as empty
using AnswerSelection = std::array<bool, 4>;
// The answer (0 .. 3) shown in each of the four answer boxes, top to bottom.
using AnswerOrder = std::array<int, 4>;
inline constexpr AnswerOrder StoredAnswerOrder{0, 1, 2, 3};

// An answer is right exactly when its mark, blanks trimmed, is "Правильный ответ"; a mark of
// blanks (the blank item of an older picker) therefore means "not right".
bool isRightAnswerMark(const QString &mark);

// A question is answered right when the selected answers are exactly its right ones.
bool isAnsweredRight(const AnswerSelection &selected, const AnswerMarks &marks);

// How many of the answers are right.
int rightAnswerCount(const AnswerMarks &marks);

// A question's NOM read as a whole number; empty when it is not one.
std::optional<int> questionNumber(const QVariant &nom);

// The participant's selections and verdicts of a test, one record per question number.
class AnswerSheet {
public:
    void reset();

    // Selects or deselects the answer (0 .. 3) and judges the question again with its current
    // marks. Returns whether the answer is now selected.
    bool toggle(int question, int answer, const AnswerMarks &marks);

    bool isSelected(int question, int answer) const;
    AnswerSelection selection(int question) const;
    // A question never clicked counts as wrong.
    bool verdict(int question) const;
    // Questions of the sheet answered right.
    int rightCount() const;

private:
    struct Record {
        AnswerSelection selected{};
        bool verdict = false;
    };
    QHash<int, Record> m_records;
};
