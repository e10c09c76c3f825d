#pragma once

#include <QPoint>
#include <QString>
#include <QtGlobal>

class Canvas;

// Degrees per radian as the workbench has always converted them (not 180/pi).
inline constexpr long double DegPerRad = 57.3L;

// Drawing parameters and workbench state, shared by every workbench window for the whole run.
// Reals keep the widths the pictures were specified with, so roundings land on the same pixels.
struct PhasingState {
    // Written by the caller immediately before DrawArrow / DrawArrowBS.
    QPoint ArrowStart;
    qint32 ArrowLength = 0;
    qint32 ArrowHeadLength = 0;
    long double ArrowAngle = 0;      // radians; the primitives advance it by pi/2 in place
    long double ArrowHeadAngle = 0;  // radians
    QPoint ArrowTip;                 // output of the last arrow
    QString ArrowLabel;
    QPoint LabelOffset;
    Canvas *ActiveSurface = nullptr;

    QPoint DiagramOrigin;
    QPoint VectorEnd;
    QPoint WorkPoint;
    qint32 VectorLength = 0;
    float VectorAngle = 0;
    qint32 SensitivityAngle = 0;
    float LineAngle = 0;
    QPoint HatchOffset;
    qint32 SchemeNumber = 0;
    float CurrentMagA = 0, CurrentMagB = 0, CurrentMagC = 0;
    float CurrentAngleA = 0, CurrentAngleB = 0, CurrentAngleC = 0;
    float CurrentMax = 0;
    float CurrentScale = 0;
    float VoltageMagA = 0, VoltageMagB = 0, VoltageMagC = 0;
    float VoltageAngleA = 0, VoltageAngleB = 0, VoltageAngleC = 0;
    float VoltageScale = 0;
};

// The one instance of the program.
PhasingState &phasingState();

// Nearest integer, halves to the even neighbour.
int roundHalfEven(long double value);

// A typed number with "." as decimal separator whatever the locale; an ill-formed text gives 0.
double readNumber(const QString &text);
// A typed whole number (optional sign and digits); an ill-formed or out-of-range text gives 0.
qint32 readWholeNumber(const QString &text);
