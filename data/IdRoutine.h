#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Identifier of questions, registration numbers and themes: two-digit year, month and day, then the
// hour, minute and second without leading zeros (9 to 12 characters). Identifiers of one day
// therefore do not sort by time of day.
QString identifierAt(const QDateTime &moment);

// The identifier of now, also kept as the program's last generated ID.
QString makeIdentifier();

// Where makeIdentifier() reads the time; an empty one is the system clock again. A test sets its own
// so that it need not wait a second for the next identifier.
void setIdentifierClock(std::function<QDateTime()> now);
