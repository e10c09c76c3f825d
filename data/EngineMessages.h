#pragma once

#include "data/DatabaseError.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFileDevice;

// What the engine reported, reduced to what decides the user's message: its error codes in order
// and the operating system's error number, if any.
struct EngineFailure {
    QList<long> codes;
    int systemError = 0;
    QStringList arguments;  // the texts the engine put into its messages, in order
    QList<qsizetype> firstArgument;  // for each code, where its texts begin in arguments
};

// The Russian message for the failures users meet (missing file, not a database, no access,
// file opened by another program, lock and update conflicts, unknown table or column, network
// unreachable, wrong account); a general one for the rest.
QString russianEngineMessage(const EngineFailure &failure);

// Lock and update conflicts with another seat's transaction, or a unique key's value already taken.
DatabaseError::Cause causeOf(const EngineFailure &failure);

// The operating system's text of an error number in Russian; empty for a number not listed.
QString russianSystemError(int systemError);

// Why a file operation failed, in Russian: Qt gives the C library's English text, which is kept only
// when it is not one of the listed ones.
QString russianFileError(const QFileDevice &file);
