/*
 * Holds the shared state, constructed on the first call.
 */
#include "data/ProgramState.h"

ProgramState &programState()
{
    static ProgramState state;
    return state;
}
