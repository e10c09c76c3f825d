#pragma once

class QColor;
class QWidget;

// The look of the program's forms: bold navy "MS Sans Serif" of 11 pixels. Disabled controls keep
// the platform's grey, so that a disabled button still looks disabled.
void applyFormStyle(QWidget *form);

// Colours a control's text (labels and buttons) while it is enabled; disabled, it keeps the grey.
void setTextColour(QWidget *widget, const QColor &colour);

// Puts a fixed-size form in the middle of the screen it opens on.
void centreOnScreen(QWidget *form);
