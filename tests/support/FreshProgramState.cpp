/*
 * Assigns default-constructed values in place, so references to both objects stay valid.
 */
#include "support/FreshProgramState.h"

#include "data/ProgramState.h"
#include "domain/TestRecord.h"

void resetProgramState()
{
    programState() = ProgramState();
    testRecord() = TestRecord();
}
