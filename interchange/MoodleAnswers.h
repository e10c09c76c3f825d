#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An answer of a Moodle question as the file has it, its text already plain.
struct MoodleAnswer {
    QString text;             // plain text
    double fraction = 0;      // Moodle's grade of the answer in per cent
    bool blankSource = false; // the file's text is blank: Moodle itself drops such an answer
    bool hasPicture = false;  // the answer shows a picture, which the program cannot keep
};

// What the program keeps of a question's answers: two to four, each right or wrong, or the
// reason the question cannot be taken; and what was lost on the way.
struct AnswerKey {
    QStringList answers;
    QList<bool> right;
    QString skipReason;
    QString skipDetail;
    QStringList losses;
};

// The program judges a question right only when exactly the right answers are chosen. A
// single-choice question (Moodle's single, true/false) has full marks only for an answer of
// 100 %, so only those are right and partial credit becomes wrong; in a multiple-answer question
// Moodle gives marks for every answer of positive fraction, so those are right.
AnswerKey answerKeyOf(const QList<MoodleAnswer> &answers, bool single);
