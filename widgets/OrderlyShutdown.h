#pragma once

// Set when a termination signal asked the program to end: from then on windows post what is being
// edited without asking, and no message box waits for an answer that nobody will give.
void requestShutdown();
bool shutdownRequested();

class QWidget;
// Ends every modal dialog and message box, innermost first, as if it had been declined.
void closeModalWindows(const QWidget *except = nullptr);
