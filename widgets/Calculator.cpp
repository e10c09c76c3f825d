/*
 * Launches an external calculator as a separate process: the command comes from the settings or
 * from a search of known programs, and a failure ends in a message.
 */
#include "widgets/Calculator.h"

#include "data/Settings.h"
#include "widgets/ErrorBox.h"

#include <QProcess>
#include <QStandardPaths>

QString calculatorCommand(const QString &configured)
{
    if (!configured.isEmpty())
        return configured;
    // The order is the preference: with kcalc and xcalc both installed, kcalc is taken.
    for (const char *candidate : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void startCalculator(QWidget *parent)
{
    const QString command = calculatorCommand(Settings::current().calculator);
    // The command may carry arguments; quoted parts stay together. An empty or blank command gives
    // an empty list and so the message below.
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty()) {
        showMessage(parent, QStringLiteral("Калькулятор не найден. Установите программу gnome-calculator "
                                           "(или kcalc, galculator, mate-calc, xcalc)."));
        return;
    }
    const QString program = arguments.takeFirst();
    if (!QProcess::startDetached(program, arguments))
        showMessage(parent, QStringLiteral("Калькулятор «%1» не запускается.").arg(command));
}
