#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

// Drawing helpers of the demo pictures: white pictures with crisp two-pixel lines and Cyrillic
// captions, stored as BMP byte images as the program keeps its pictures.

QImage blankPicture(int width, int height);
QByteArray bmpBytes(const QImage &image);

// Liberation Sans (or Serif), which carries Cyrillic on every machine the program is set up on.
QFont pictureFont(int pixelSize, bool bold = false, bool serif = false);

// A painter on the picture with antialiasing and a black two-pixel pen.
void preparePainter(QPainter &painter);

void drawArrow(QPainter &painter, QPointF from, QPointF to, double headLength = 10);
void drawJunction(QPainter &painter, QPointF at);
// Text wrapped into the rectangle's width, from its top; returns the height used.
int drawWrappedText(QPainter &painter, const QRect &box, const QString &text);
