/*
 * Builds an ID from the system clock's current time and stores it in the shared program state; two
 * calls within one second return equal text.
 */
#include "data/GeneratedId.h"

#include "data/ProgramState.h"

QString generatedIdAt(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return date.toString(QStringLiteral("yyMMdd")) + QString::number(time.hour())
        + QString::number(time.minute()) + QString::number(time.second());
}

QString makeGeneratedId()
{
    programState().lastGeneratedId = generatedIdAt(QDateTime::currentDateTime());
    return programState().lastGeneratedId;
}
