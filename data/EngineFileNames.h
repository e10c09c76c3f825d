#pragma once

// The engine turns a database's UTF-8 file name into the C library's character set before it
// opens the file. Started without a locale (LANG unset: POSIX, plain ASCII) it then fails on any
// Cyrillic folder, such as ~/Загрузки. Qt names files in UTF-8 whatever the locale, so the C
// library is switched to UTF-8 character handling as well. Call before the engine's first use.
// Returns whether the character handling was switched.
bool useUtf8FileNamesForEngine();
