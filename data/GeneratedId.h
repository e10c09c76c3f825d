#pragma once

#include <QDateTime>
#include <QString>

// Identifier of a question, a registration or a theme: two-digit year, month and day, then hour,
// minute and second without leading zeros (5 March 2009 9:07:03 gives "090305973").
QString generatedIdAt(const QDateTime &moment);

// The identifier of this moment; it is also kept as the program's last generated ID.
QString makeGeneratedId();
