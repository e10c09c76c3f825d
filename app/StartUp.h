#pragma once

struct CommandLine;

enum class AfterStartUp {
    RunEventLoop,  // the program's run
    Quit           // ends once the main window is shown: start-up measured on its own
};

// The program from its application object to the main window on screen, then its event loop. The
// one start-up sequence, so that what is measured is what runs. Returns the exit status.
int runProgram(int &argc, char *argv[], const CommandLine &commandLine, AfterStartUp after = AfterStartUp::RunEventLoop);
