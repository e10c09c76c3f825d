#pragma once

#include <QRectF>

class QPainter;

// Pictures of the splash and of the welcome panel, drawn by the program itself straight onto the
// widget at its size: no picture is kept in memory, and a stretched one stays sharp.

// A phasor diagram of the three phase voltages and currents with a relay's sensitivity line.
void paintPhasorPicture(QPainter &p, const QRectF &area);

// A substation at dusk: overhead lines on lattice towers and a relay-protection panel in front.
void paintSubstationPicture(QPainter &p, const QRectF &area);
