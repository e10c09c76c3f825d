#pragma once

#include "phasing/RecordingCanvas.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>

// An arrow or a shaft as it was drawn on a recording canvas.
struct RecordedArrow {
    QColor color;
    int penWidth = 0;
    bool dotted = false;
    QPoint start, end;  // end: the tip, or where a shaft stops
    bool head = false;
    QString label;
    QPoint labelCorner;
};

// Splits the calls into the arrows and shafts they drew, with the pen each was drawn with.
QList<RecordedArrow> recordedArrows(const QList<RecordingCanvas::Call> &calls);

// The texts written, with their corners.
QList<QPair<QPoint, QString>> recordedTexts(const QList<RecordingCanvas::Call> &calls);
