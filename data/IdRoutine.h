#pragma once

#include <QDateTime>
#include <QString>

// Identifier of questions, registration numbers and themes: two-digit year, month and day, then the
// hour, minute and second without leading zeros (9 to 12 characters). Identifiers of one day
// therefore do not sort by time of day.
QString identifierAt(const QDateTime &moment);

// The identifier of now, also kept as the program's last generated ID.
QString makeIdentifier();
