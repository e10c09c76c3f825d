#pragma once

#include <QString>
#include <optional>

// What every command-line tool does before its work. Pictures and Cyrillic captions are painted
// with Qt's image code and no window is ever shown, so the tools run alike without a display.
void useOffscreenPlatform();

// Answers a request for help (the usage, status 0) or for the version (status 0), or a command line
// that makes no sense (the problem and the usage on standard error, status 2); nothing when the tool
// goes on.
std::optional<int> answerHelpOrRefusal(const char *tool, const char *usage, bool help, const QString &problem,
                                       bool version = false);
