/*
 * Joins a QWidget with the Canvas interface, so pictures drawn through Canvas calls land in an
 * image that the widget shows. The drawing calls read the pen, brush and font members as they
 * stand at that moment.
 */
#pragma once

#include "phasing/Canvas.h"

#include <QImage>
#include <QPen>
#include <QWidget>

// A picture control: shows its image and keeps it until the next drawing on it.
class DrawSurface : public QWidget, public Canvas {
    Q_OBJECT
public:
    DrawSurface(int width, int height, QWidget *parent = nullptr);

    const QImage &image() const { return picture; }

    // These implement Canvas and also hide QWidget's non-virtual width() and height().
    int width() const override { return picture.width(); }
    int height() const override { return picture.height(); }
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void textOut(int x, int y, const QString &text) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void setPenColor(const QColor &color) override;
    void setPenWidth(int width) override;
    void setPenDotted(bool dotted) override;
    void setBrushColor(const QColor &color) override;
    void setFontSize(int points) override;

    // The font pictures write their labels in.
    static QFont pictureFont(int points);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPen currentPen() const;

    QImage picture;
    // Start of the next line: moveTo sets it, and lineTo leaves it at the end it drew to.
    QPoint penPosition;
    QColor penColor = Qt::black;
    int penWidth = 1;
    bool penDotted = false;
    QColor brushColor = Qt::white;
    int fontPoints = 8;
};
