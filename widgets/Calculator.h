#pragma once

#include <QString>
#include <QStringList>

// The calculator command: the one of the settings, else the first desktop calculator found on the
// PATH; empty when there is none.
QString calculatorCommand(const QString &configured);

class QWidget;

// Starts the calculator without waiting for it. When there is none, or it does not start, a message
// says which program to install or which command failed.
void startCalculator(QWidget *parent);
