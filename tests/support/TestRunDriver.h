#pragma once

#include "widgets/RecordNavigator.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class TestDatabase;
class TFTarvoIB;

// Driving a test through the real main window, as the test-run tests do.

inline const QColor aqua(0, 255, 255);
inline const QColor white(255, 255, 255);

// Fills the registration window as soon as it opens (Иванов Пётр Сергеевич, СРЗА, инженер) and
// presses "Продолжить" (or "Отменить").
void registerWhenAsked(const QString &count, const QString &minutes, bool limit, bool cancel = false);

void clickAnswer(TFTarvoIB &window, int answer);  // a mouse click on the answer box 1 .. 4
void press(TFTarvoIB &window, RecordNavigator::Button button);
QList<QColor> colours(const TFTarvoIB &window);   // of the four answer boxes
int currentNumber(const TFTarvoIB &window);       // NOM of the current question

// A second theme, "Автоматика" (table Z_AUTO), with the questions given, so that the drawn numbers
// exist in both.
void addSecondTheme(TestDatabase &db, int questions);

class Connection;
// The journal ID of the latest test run, once the background recorder has written it (0 when it
// has not within 20 s).
qint64 recordedTestId(Connection &connection);

// The protocol command's window: its lines, the window closed.
QStringList protocolOf(TFTarvoIB &window);
