#pragma once

#include <QString>

class Connection;

// How tests are given on every seat of the database, as the examiner set them. Both off means a
// test as it always was.
struct ExamOptions {
    bool shuffleAnswers = false;     // each question's answers in an order of its own
    bool markSeveralRight = false;   // "Отметьте все правильные ответы" on questions with several

    bool operator==(const ExamOptions &) const = default;
};

// The options live in one small table of their own, made by the first examiner who saves them.
// A seat only reads it; making it needs the right to change the database's structure.
inline const QString ExamOptionsTable = QStringLiteral("PARAMETRY_TESTIROVANIYA");

// The one place the table is made, when it is missing; commits. The classroom set-up makes it ahead
// so that the seats can be given the right to read it.
void ensureExamOptionsTable(Connection &connection);

// The stored options; the defaults while the table is missing or a value is not stored.
ExamOptions readExamOptions(Connection &connection);

// Stores the options, making the table first when missing; commits.
void writeExamOptions(Connection &connection, const ExamOptions &options);
