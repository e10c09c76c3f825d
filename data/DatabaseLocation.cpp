#include "data/DatabaseLocation.h"

namespace {

// Length of "inet://", "xnet://", "inet6://" and the like at the start; 0 when there is none.
// One letter before ":" is a drive letter, so a protocol name has at least two.
qsizetype protocolLength(const QString &location)
{
    const qsizetype mark = location.indexOf(QLatin1String("://"));
    if (mark < 2)
        return 0;
    for (qsizetype i = 0; i < mark; ++i) {
        const QChar c = location.at(i);
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return 0;
    }
    return mark + 3;
}

bool isHostName(QStringView name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

// Where the colon after "host", "host/port" or "[address]" stands; -1 when the location has no
// host part.
qsizetype hostColon(const QString &location)
{
    qsizetype hostEnd = 0;
    if (location.startsWith(u'[')) {
        hostEnd = location.indexOf(u']');
        if (hostEnd < 2)
            return -1;
        ++hostEnd;
    }
    const qsizetype colon = location.indexOf(u':', hostEnd);
    // The path after the colon must not be empty, as the engine's own parser requires.
    if (colon <= 0 || colon == location.size() - 1)
        return -1;
    const QStringView before = QStringView(location).left(colon);
    QStringView host = before;
    const qsizetype slash = hostEnd > 0 ? hostEnd : before.indexOf(u'/');
    if (slash >= 0 && slash < before.size()) {
        if (before.at(slash) != u'/' || !isHostName(before.mid(slash + 1)))
            return -1;
        host = before.left(slash);
    }
    if (hostEnd > 0)
        return colon;
    if (!isHostName(host) || (host.size() == 1 && host.at(0).isLetter()))
        return -1;
    return colon;
}

} // namespace

bool isServerLocation(const QString &location)
{
    return protocolLength(location) > 0 || hostColon(location) > 0;
}

ServerLocation serverLocationOf(const QString &location)
{
    if (const qsizetype protocol = protocolLength(location); protocol > 0) {
        // "inet://host/path" keeps "inet://host/"; "xnet://path", which has no host, keeps "xnet://".
        const bool hostless = location.startsWith(QLatin1String("xnet"), Qt::CaseInsensitive);
        const qsizetype slash = hostless ? protocol - 1 : location.indexOf(u'/', protocol);
        if (slash < 0)
            return {location, QString(), true};
        return {location.left(slash + 1), location.mid(slash + 1), true};
    }
    if (const qsizetype colon = hostColon(location); colon > 0)
        return {location.left(colon), location.mid(colon + 1), false};
    return {};
}
