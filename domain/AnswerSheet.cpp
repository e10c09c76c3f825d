/*
 * Judges answers against their marks and keeps the participant's clicks by question number. Each
 * click goes through toggle, which flips one flag and stores the new verdict, so later queries
 * read that verdict without needing the marks again. Those queries look records up without
 * creating them, so viewing a question adds nothing to the sheet.
 */
#include "domain/AnswerSheet.h"

#include <algorithm>

bool isRightAnswerMark(const QString &mark)
{
    return mark.trimmed() == rightAnswerMark;
}

bool isAnsweredRight(const AnswerSelection &selected, const AnswerMarks &marks)
{
    // Both directions count: with the first and third marks right, only true, false, true, false
    // passes, and one missing or extra selection fails the whole question.
    for (size_t i = 0; i < marks.size(); ++i)
        if (selected[i] != isRightAnswerMark(marks[i]))
            return false;
    return true;
}

int rightAnswerCount(const AnswerMarks &marks)
{
    return int(std::count_if(marks.cbegin(), marks.cend(), isRightAnswerMark));
}

std::optional<int> questionNumber(const QVariant &nom)
{
    bool ok = false;
    const int number = nom.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

void AnswerSheet::reset()
{
    m_records.clear();
}

bool AnswerSheet::toggle(int question, int answer, const AnswerMarks &marks)
{
    Record &record = m_records[question];
    bool &selected = record.selected.at(size_t(answer));
    selected = !selected;
    record.verdict = isAnsweredRight(record.selected, marks);
    return selected;
}

bool AnswerSheet::isSelected(int question, int answer) const
{
    return selection(question).at(size_t(answer));
}

AnswerSelection AnswerSheet::selection(int question) const
{
    const auto it = m_records.constFind(question);
    return it == m_records.cend() ? AnswerSelection{} : it->selected;
}

bool AnswerSheet::verdict(int question) const
{
    const auto it = m_records.constFind(question);
    return it != m_records.cend() && it->verdict;
}

int AnswerSheet::rightCount() const
{
    int right = 0;
    for (const Record &record : m_records)
        if (record.verdict)
            ++right;
    return right;
}
