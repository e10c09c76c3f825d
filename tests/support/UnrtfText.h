#pragma once

#include <QByteArray>
#include <QStringList>

// The text `unrtf --text` prints for RTF bytes, line by line, without unrtf's own header.
// unrtf prints the Windows-1251 bytes of what the RTF writer writes, so they are decoded as such.
// On failure the list holds one line that says what went wrong.
QStringList unrtfTextLines(const QByteArray &rtf);
