#include "widgets/Calculator.h"

#include "data/Settings.h"

#include <QProcess>
#include <QStandardPaths>

QString calculatorCommand(const QString &configured)
{
    if (!configured.isEmpty())
        return configured;
    for (const char *candidate : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void startCalculator()
{
    const QString command = calculatorCommand(Settings::current().calculator);
    if (command.isEmpty())
        return;
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    QProcess::startDetached(program, arguments);
}
