#pragma once

#include <QImage>
#include <QPixmap>

// Monochrome wiring drawing of a voltage-transformer scheme (1 to 12) for its button: the three
// open-delta windings side by side, phase A leftmost with its marks, the terminals in chain order
// along the bottom and the earth at К.
QImage schemeButtonPicture(int scheme);

// Small pictures of the workbench's command buttons.
QPixmap helpButtonPicture();
QPixmap analysisButtonPicture();
QPixmap closeButtonPicture();
