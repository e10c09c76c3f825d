#include "data/IdRoutine.h"

#include "data/ProgramState.h"

QString identifierAt(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return date.toString(u"yyMMdd") + QString::number(time.hour()) + QString::number(time.minute())
           + QString::number(time.second());
}

QString makeIdentifier()
{
    programState().lastGeneratedId = identifierAt(QDateTime::currentDateTime());
    return programState().lastGeneratedId;
}
