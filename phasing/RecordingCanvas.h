/*
 * Stands in for a drawing surface and draws nothing: each drawing or style call is appended to a
 * list in the order it was made. Two pictures match when their lists are equal. The size queries
 * are answered from the constructor's values and leave no entry.
 */
#pragma once

#include "phasing/Canvas.h"

#include <QList>

// A canvas that keeps the list of calls made on it, so that pictures can be compared point by point.
class RecordingCanvas : public Canvas {
public:
    enum class Op { Move, Line, Text, Rectangle, PenColor, PenWidth, PenDotted, BrushColor, FontSize };
    struct Call {
        // The defaults let each call pass only the values it uses; the unused members then hold
        // equal values and do not disturb a comparison.
        Call(Op op, int x = 0, int y = 0, int x2 = 0, int y2 = 0, const QString &text = {}, const QColor &color = {})
            : op(op), x(x), y(y), x2(x2), y2(y2), text(text), color(color) {}
        Op op;
        int x, y, x2, y2;  // points; x also carries widths, sizes and the dotted flag
        QString text;
        QColor color;
        // Compares all members, so a shift by one pixel or a different colour makes two calls
        // unequal.
        bool operator==(const Call &) const = default;
    };

    RecordingCanvas(int width = 408, int height = 408) : w(width), h(height) {}

    int width() const override { return w; }
    int height() const override { return h; }
    void moveTo(int x, int y) override { calls.append({Op::Move, x, y}); }
    void lineTo(int x, int y) override { calls.append({Op::Line, x, y}); }
    void textOut(int x, int y, const QString &text) override { calls.append({Op::Text, x, y, 0, 0, text}); }
    void rectangle(int x1, int y1, int x2, int y2) override { calls.append({Op::Rectangle, x1, y1, x2, y2}); }
    void setPenColor(const QColor &color) override { calls.append({Op::PenColor, 0, 0, 0, 0, {}, color}); }
    void setPenWidth(int width) override { calls.append({Op::PenWidth, width}); }
    void setPenDotted(bool dotted) override { calls.append({Op::PenDotted, dotted ? 1 : 0}); }
    void setBrushColor(const QColor &color) override { calls.append({Op::BrushColor, 0, 0, 0, 0, {}, color}); }
    void setFontSize(int points) override { calls.append({Op::FontSize, points}); }

    // Grows until the owner clears it, so a second picture on the same canvas is added after the
    // first.
    QList<Call> calls;

private:
    int w, h;
};
