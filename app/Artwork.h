#pragma once

#include <QImage>
#include <QSize>

// Pictures of the splash and of the welcome panel, drawn by the program itself.

// A phasor diagram of the three phase voltages and currents with a relay's sensitivity line.
QImage phasorPicture(const QSize &size);

// A substation at dusk: overhead lines on lattice towers and a relay-protection panel in front.
QImage substationPicture(const QSize &size);
