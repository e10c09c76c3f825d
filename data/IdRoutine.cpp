/*
 * Builds identifiers from a replaceable clock and records the newest in the shared program state.
 */
#include "data/IdRoutine.h"

#include "data/ProgramState.h"

QString identifierAt(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return date.toString(u"yyMMdd") + QString::number(time.hour()) + QString::number(time.minute())
           + QString::number(time.second());
}

namespace {
std::function<QDateTime()> &identifierClock()
{
    // Being local to the function, the clock is constructed on first use, whichever caller comes
    // first.
    static std::function<QDateTime()> now;
    return now;
}
} // namespace

void setIdentifierClock(std::function<QDateTime()> now)
{
    identifierClock() = std::move(now);
}

QString makeIdentifier()
{
    // An empty std::function tests false, so the system clock serves until one is set.
    const auto &now = identifierClock();
    programState().lastGeneratedId = identifierAt(now ? now() : QDateTime::currentDateTime());
    return programState().lastGeneratedId;
}
