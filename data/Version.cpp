/*
 * Supplies the version text set by the build, alone or in a printable line.
 */
#include "data/Version.h"

QString programVersion()
{
    return QStringLiteral(MEROVALIX_VERSION);
}

QString versionLine(const QString &program)
{
    return QStringLiteral("%1 (Merovalix, обучающая программа по РЗА), версия %2\n").arg(program, programVersion());
}
