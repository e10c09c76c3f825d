/*
 * Shared start-up for the command-line tools: picks Qt's offscreen platform and answers help,
 * version or a bad command line.
 */
#include "tools/ToolStart.h"

#include "data/Version.h"

#include <QtGlobal>
#include <cstdio>

void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::optional<int> answerHelpOrRefusal(const char *tool, const char *usage, bool help, const QString &problem,
                                       bool version)
{
    // A problem wins over version, and version over help; an empty result lets the tool go on.
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n\n%s", tool, qPrintable(problem), usage);
        return 2;
    }
    if (version) {
        std::fputs(qPrintable(versionLine(QString::fromUtf8(tool))), stdout);
        return 0;
    }
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }
    return std::nullopt;
}
