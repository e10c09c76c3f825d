#pragma once

#include <QString>
#include <QStringList>

// The calculator command: the one of the settings, else the first desktop calculator found on the
// PATH; empty when there is none.
QString calculatorCommand(const QString &configured);

// Starts the calculator without waiting for it; a failure is ignored.
void startCalculator();
