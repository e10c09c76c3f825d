/*
 * Switches LC_CTYPE alone, and only when the current codeset is not UTF-8, so number and date
 * formats stay unchanged.
 */
#include "data/EngineFileNames.h"

#include <QByteArray>
#include <clocale>
#include <langinfo.h>

bool useUtf8FileNamesForEngine()
{
    const QByteArray codeset(nl_langinfo(CODESET));
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 || codeset.compare("utf8", Qt::CaseInsensitive) == 0)
        return false;
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}
