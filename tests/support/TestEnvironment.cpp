/*
 * Reads the folders from environment variables on each call, with separators turned into slashes;
 * an unset variable gives an empty string.
 */
#include "support/TestEnvironment.h"

#include <QDir>

QString sourceDirectory()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("MEROVALIX_SOURCE_DIR"));
}

QString binaryDirectory()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("MEROVALIX_BINARY_DIR"));
}
