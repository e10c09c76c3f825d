#pragma once

#include <QByteArray>
#include <QString>

// The database's code page. Encoding refuses, with a DatabaseError in Russian, any character the
// code page cannot hold, so nothing is ever stored as "?".
QByteArray toWindows1251(const QString &text);
QString fromWindows1251(const QByteArray &bytes);
QString fromWindows1251(const char *bytes, qsizetype length);

// True when every character of the text has a Windows-1251 byte.
bool fitsWindows1251(const QString &text);
