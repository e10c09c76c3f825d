#pragma once

#include <QPoint>
#include <QString>
#include <array>

class Canvas;

// One winding of the open-delta chain of the voltage transformer.
struct SchemeWinding {
    int direction;    // degrees: 0 phase A, -120 phase B, 120 phase C
    int length;       // pixels
    QString terminal; // label written at its tip: Ф, И or Н
    QPoint labelOffset;
};

// A wiring of the three windings between the panel terminals К, Ф, И and Н.
struct VoltageTransformerScheme {
    QPoint firstShift;  // start of the first winding relative to the К point
    std::array<SchemeWinding, 3> windings;
    QString specialPhase;  // "Uао", "-Uао", ... as the phasing page shows it
};

inline constexpr int SchemeCount = 12;
inline constexpr QPoint EarthPoint{198, 165};  // К: the tip of the star's phase B voltage

// Scheme 1 to 12.
const VoltageTransformerScheme &voltageTransformerScheme(int number);

// The caption written under the scheme picture.
QString specialPhaseCaption(int number);

// Draws the star, the earth mark, the chain of the scheme, its number and caption; sets SchemeNumber.
void drawVoltageTransformerScheme(Canvas *surface, int number);
