#pragma once

#include <QString>

// The editing password's stored form: a salted, iterated one-way hash (PBKDF2-HMAC-SHA256) of the
// candidate (typed text followed by the password suffix), in at most 16 printable characters.
QString passwordStoredForm(const QString &candidate);

// True when the stored value is the hash of the candidate or, for databases of older versions,
// the candidate itself. Constant-time comparison.
bool passwordMatches(const QString &storedValue, const QString &candidate);

// Whether a stored value has the hash form; anything else is a clear value of an older version.
bool isPasswordHash(const QString &storedValue);

// The typed text followed by the suffix of the settings ("517093" unless the installation sets another).
QString passwordCandidate(const QString &typedText);
