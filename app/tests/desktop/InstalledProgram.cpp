/*
 * Skips where the program's windows can't be shown; otherwise copies the built program into the
 * fixture's own folder.
 */
#include "InstalledProgram.h"

#include "ProgramWindows.h"

#include <filesystem>

void InstalledProgramTest::SetUp() {
    if (const std::string why = WhyTheBuiltProgramCannotShowHere(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    program = install.Path("Vakrel_R581_prototype.exe");
    std::filesystem::copy_file(VAKREL_MAIN_PROGRAM, program);
}
