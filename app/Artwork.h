#pragma once

#include <QImage>
#include <QSize>

// Pictures of the splash and of the welcome panel, drawn by the program itself.

// A phasor diagram of the three phase voltages and currents with a relay's sensitivity line.
QImage phasorPicture(const QSize &size);

// A substation at dusk: overhead lines on lattice towers and a relay-protection panel in front.
QImage substationPicture(const QSize &size);

// Draws the welcome panel's picture on another core while the program starts (the splash, the
// database), so that it is ready when the main window is built. Made after the application
// object; its end waits for the drawing.
class WelcomePictureAhead {
public:
    WelcomePictureAhead();
    ~WelcomePictureAhead();
    WelcomePictureAhead(const WelcomePictureAhead &) = delete;
    WelcomePictureAhead &operator=(const WelcomePictureAhead &) = delete;
};

// The welcome panel's picture: the one drawn ahead, or drawn now.
QImage welcomePanelPicture();
