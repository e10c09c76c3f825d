#pragma once

#include <QImage>
#include <QString>

// Taking a workbench picture away from the program: as a PNG file or through the clipboard.

// The name a picture is saved under: ".png" is added unless the chosen name already ends in it.
QString pngFileName(const QString &chosenName);

// Writes the picture pixel for pixel as PNG; false when the file cannot be written.
bool savePictureAsPng(const QImage &picture, const QString &fileName);

// Puts the picture on the system clipboard.
void copyPictureToClipboard(const QImage &picture);
