#pragma once

class QWidget;

// Esc anywhere in the window closes it, as it closes a dialog.
void bindCloseKey(QWidget *window);
