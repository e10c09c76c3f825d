#pragma once

// The forms were drawn in Windows fonts: map them to fonts that carry Cyrillic and keep the metrics.
void mapFormFonts();

// Qt's own Russian texts, so that standard buttons read "Да", "Нет", "Отмена". Returns whether found.
bool installRussianTranslation();
