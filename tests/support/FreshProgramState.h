#pragma once

// The program-wide state and the test record as a fresh start leaves them: each test begins there.
void resetProgramState();
