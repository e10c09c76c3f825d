#pragma once

#include <QString>
#include <functional>

class QWidget;

// The title of the program's own message boxes.
QString applicationTitle();

// While a termination signal closes the program these show nothing: the error goes to the log,
// a message is dropped and a question counts as answered Yes.

// The application's standard error box: one place that shows what went wrong, with the
// database engine's own text, when there is one, under "Подробности".
void showErrorBox(QWidget *parent, const QString &message, const QString &details = {});

// Runs one step of a handler. A failure of the database layer, or a text that is not a number, is
// shown in the standard error box and the step reports false, so the handler stops there.
bool runStep(QWidget *parent, const std::function<void()> &step);

// A plain message with an OK button, for what the program reports itself.
void showMessage(QWidget *parent, const QString &text);

// A confirmation with Yes and No; true for Yes.
bool askYesNo(QWidget *parent, const QString &text);
