#pragma once

#include <QColor>
#include <QString>

// What the phasing pictures draw on: the few picture operations they need, in whole pixels.
// One implementation paints the image a DrawSurface shows, another records the calls.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    // Top-left corner of the text at (x, y), black, over the brush colour.
    virtual void textOut(int x, int y, const QString &text) = 0;
    // Filled with the brush; outlined with the pen on the given corners.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;

    virtual void setPenColor(const QColor &color) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setPenDotted(bool dotted) = 0;
    virtual void setBrushColor(const QColor &color) = 0;
    virtual void setFontSize(int points) = 0;
};
