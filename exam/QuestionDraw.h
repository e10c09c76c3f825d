#pragma once

#include <QList>
#include <QString>

class QRandomGenerator;

// Distinct question numbers drawn uniformly from 1 .. questionCount, in the order drawn.
// A request for questionCount or more draws every question; a request of 0 or less draws none.
QList<int> drawQuestionNumbers(int requested, int questionCount, QRandomGenerator &random);

// Row condition that restricts the question view to the drawn numbers: "NOM=" and the first,
// then "or NOM =" and each further one, with nothing between the parts. Empty for no numbers.
QString questionRowCondition(const QList<int> &numbers);
