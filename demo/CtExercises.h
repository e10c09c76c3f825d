#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <optional>

// Current-transformer connection schemes of the demo exercises and the currents their relays carry
// under a symmetrical load.
enum class CtScheme {
    FullStar,         // three CTs, relays in every phase and in the neutral wire
    IncompleteStar,   // CTs in phases A and C, relays in both phases and in the return wire
    Delta,            // three CTs in delta, a relay in every line wire
    PhaseDifference,  // CTs in phases A and C, one relay on the difference of their currents
    ZeroSequence      // three CTs in parallel, one relay on their sum
};

struct CtExercise {
    int number = 0;
    CtScheme scheme = CtScheme::FullStar;
    int primaryRated = 0;     // TT1, A
    int secondaryRated = 0;   // TT2, A
    int loadCurrent = 0;      // INAG, primary A
    char reversedPhase = 0;   // 'A', 'B' or 'C': that CT's secondary leads are swapped; 0: none
};

// Relay currents, secondary amperes, in the order A, B, C, zero-sequence (neutral); no value where
// the scheme has no such element.
using RelayCurrents = std::array<std::optional<double>, 4>;
RelayCurrents relayCurrents(const CtExercise &exercise);

// "6,93": two decimals with a comma, trailing zeros dropped; empty for a missing element.
QString currentText(const std::optional<double> &current);

QString schemeTitle(CtScheme scheme);

// The drawing of a scheme; heading: its number, title and data above it.
QImage ctSchemeImage(const CtExercise &exercise, bool answer, bool heading);

// The task picture and the answer picture (currents written beside the relays and drawn as
// vectors), as BMP byte images.
QByteArray ctTaskPicture(const CtExercise &exercise);
QByteArray ctAnswerPicture(const CtExercise &exercise);

// The exercises of the demo database.
QList<CtExercise> demoCtExercises();
