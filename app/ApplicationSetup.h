#pragma once

// The forms were drawn in Windows fonts: map them to fonts that carry Cyrillic and keep the metrics.
void mapFormFonts();

// Qt's own Russian texts, so that standard buttons read "Да", "Нет", "Отмена". Returns whether found.
bool installRussianTranslation();

// The icon of every window of the program (window managers show it in title bars and task lists).
void setProgramIcon();

// Qt ends the process with abort() when it reaches no display; from here on the program says so in
// Russian instead and ends with status 1. Call before the application object is made.
void refuseToStartWithoutDisplay();
