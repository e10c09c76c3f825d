#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "widgets/TerminationSignals.h"

int main(int argc, char *argv[])
{
    // Before any thread exists, so that every later thread inherits the mask.
    blockTerminationSignals();
    // Before QApplication, so that --help and --version need no display.
    const CommandLine commandLine = CommandLine::parse(argc, argv);
    if (commandLine.action != CommandLine::Action::Run)
        return answerCommandLine(commandLine);
    return runProgram(argc, argv, commandLine);
}
