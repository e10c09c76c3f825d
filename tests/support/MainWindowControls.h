#pragma once

#include "app/MainWindowForm.h"

#include <QColor>

class QWidget;

// The main window's controls and menu commands, found by their objectName as the window names
// them; a missing one ends the test run with its name.
TFTarvoIBForm formOf(const QWidget &window);

// The background of the answer box 1 .. 4: white, or aqua while the answer is selected.
QColor answerBoxColour(const TFTarvoIBForm &ui, int answer);

// One second of the run's clock, as its timer gives it (tests stop the timer and tick it).
void clockTick(const TFTarvoIBForm &ui);

// The help topic that "Справка" opens; the help window is closed again.
int helpTopicShown(const TFTarvoIBForm &ui);
