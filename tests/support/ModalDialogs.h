#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Acts on the next modal window as soon as it is open (a message box, a file dialog), from the
// event loop that window runs. Gives up after a few seconds.
void whenModalOpens(std::function<void(QWidget *modal)> action);

// Answers the next message box with the button and keeps its text in *text (when given).
void answerMessageBox(QMessageBox::StandardButton button, QString *text = nullptr);
