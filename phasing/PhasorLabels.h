#pragma once

#include <QString>

// Labels of the relay pictures, letter for letter as the panels' drawings have them: some mix
// Latin and Cyrillic lower-case letters. \u0430, \u0432 and \u0441 are the Cyrillic а, в and с;
// a plain a or c is Latin.
namespace PhasorLabel {
inline const QString VoltageA = QStringLiteral("U\u0430");
inline const QString VoltageB = QStringLiteral("U\u0432");
inline const QString VoltageC = QStringLiteral("U\u0441");
inline const QString CurrentA = QStringLiteral("Ia");
inline const QString CurrentB = QStringLiteral("I\u0432");
inline const QString CurrentC = QStringLiteral("Ic");

inline const QString VoltageAB = QStringLiteral("U\u0430-U\u0432");
inline const QString VoltageABConstruction = QStringLiteral("Ua-U\u0432");
inline const QString VoltageAC = QStringLiteral("U\u0430-U\u0441");
inline const QString VoltageBC = QStringLiteral("U\u0432-U\u0441");
inline const QString VoltageBA = QStringLiteral("U\u0432-U\u0430");
inline const QString VoltageCA = QStringLiteral("Uc-Ua");
inline const QString VoltageCB = QStringLiteral("Uc-U\u0432");
inline const QString CurrentAB = QStringLiteral("I\u0430-I\u0432");
inline const QString CurrentBC = QStringLiteral("I\u0432-I\u0441");
inline const QString CurrentCA = QStringLiteral("Ic-Ia");

// Names of the judged currents in the verdict, all with Cyrillic letters.
inline const QString JudgedA = QStringLiteral("I\u0430");
inline const QString JudgedB = QStringLiteral("I\u0432");
inline const QString JudgedC = QStringLiteral("I\u0441");
inline const QString JudgedCA = QStringLiteral("I\u0441-I\u0430");
}
