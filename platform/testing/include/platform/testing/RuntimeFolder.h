#pragma once

// Gives the test program a runtime folder (XDG_RUNTIME_DIR) of its own: a new folder under the
// system's temporary folder, which only the user may enter (mode 0700), removed with everything
// in it when the program ends. The user's locks (UserLock.h) are kept there, so that the locks
// of the program's tests, and of the programs they start, never meet those of a program the user
// runs or of another test program. A test program calls it in main(), after it has its process
// table and before any test runs; programs it starts inherit the folder.
void UsePrivateRuntimeFolder();
