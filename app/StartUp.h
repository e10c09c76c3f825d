#pragma once

#include <functional>

struct CommandLine;

// The program from its application object to the main window on screen, then its event loop. The
// one start-up sequence, so that what is measured is what runs. onceShown, when given, is called
// from the event loop as soon as it is idle after the main window's show (start-up measured on its
// own ends the program there). Returns the exit status.
int runProgram(int &argc, char *argv[], const CommandLine &commandLine, const std::function<void()> &onceShown = {});
