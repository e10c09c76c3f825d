#pragma once

#include <QString>
#include <QStringList>

// The program's command line. Qt's own options (-platform, -style, ...) pass through to Qt.
struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    QString database;  // --database as typed; empty when not given
    QString problem;   // why the line is refused, in Russian

    // arguments[0] is the program itself.
    static CommandLine parse(const QStringList &arguments);
    static CommandLine parse(int argc, char *argv[]);
};

QString commandLineHelp();
QString versionText();

// Prints the help, the version or the refusal; returns the exit status (0, or 2 for a refusal).
int answerCommandLine(const CommandLine &commandLine);
