#pragma once

#include <QByteArray>
#include <QString>

// Windows code pages as RTF names them (\ansicpgN, \cpgN) and the font character sets (\fcharsetN).

// The code page a font character set stands for; 0 for the ANSI and default sets, which follow
// the document's own code page.
int codePageOfCharset(int charset);

// Decodes bytes of a Windows code page; a code page this system cannot decode reads as Latin-1.
QString decodeCodePage(const QByteArray &bytes, int codePage);

// The Windows-1251 byte of a character, or -1 when the code page has none.
int windows1251Byte(QChar character);
