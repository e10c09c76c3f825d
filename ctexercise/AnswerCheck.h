#pragma once

#include <QString>
#include <optional>

// Judging the currents typed in the exercise against the stored ones.

// A current written as text: optional sign, digits with "." or "," as decimal separator, blanks around,
// and the unit "А" after it if the writer added it.
std::optional<double> readCurrent(const QString &text);

// Right when the typed value differs from the stored one by at most 2% of the stored value; a stored
// text that is not a number is matched word for word. An empty or ill-formed typed value is wrong.
bool typedCurrentIsRight(const QString &typed, const QString &stored);
