#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Taking a workbench picture away from the program: as a PNG file or through the clipboard.

// The picture as it leaves the program: the drawing pixel for pixel at the top left, the verdict's
// lines on white below it (widened where a line is longer than the drawing). No lines: the drawing alone.
QImage pictureWithVerdict(const QImage &picture, const QStringList &verdict);

// The name a picture is saved under: ".png" is added unless the chosen name already ends in it.
QString pngFileName(const QString &chosenName);

// Writes the picture pixel for pixel as PNG; false when the file cannot be written.
bool savePictureAsPng(const QImage &picture, const QString &fileName);

// Puts the picture on the system clipboard.
void copyPictureToClipboard(const QImage &picture);
