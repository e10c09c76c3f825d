#pragma once

#include "phasing/RecordingCanvas.h"

#include <QColor>
#include <QPoint>
#include <QStringList>

// A recorded workbench picture as one line of text per arrow or shaft, so that a table of expected
// pictures reads like the drawing and a mismatch names the stroke:
// "arrow w2 olive (200,200)>(200,113) 'Uа'@(210,113)", "shaft w1 red dotted (196,204)>(273,338)".
// Arrow heads are recognised by shape but not listed; the drawing layer's own tests pin their pixels.
QStringList strokesOf(const QList<RecordingCanvas::Call> &calls);

// The same descriptions, written by hand in the tests.
QString arrowStroke(const QColor &color, QPoint from, QPoint to, const QString &label = {}, QPoint labelAt = {});
QString shaftStroke(const QColor &color, QPoint from, QPoint to, bool dotted);
// The sensitivity line (two solid half-lines from the origin) and its dotted hatch line.
QStringList lineStrokes(const QColor &color, QPoint solidEnd1, QPoint solidEnd2, QPoint hatchStart,
                        QPoint hatchEnd1, QPoint hatchEnd2);
