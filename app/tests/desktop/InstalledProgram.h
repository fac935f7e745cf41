#pragma once

#include "ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

// A test of the built main program in a program folder of its own, made from the fixture files;
// it skips where the program's windows cannot be shown (see WhyTheBuiltProgramCannotShowHere).
// A fixture that derives from it checks IsSkipped() after calling its SetUp.
class InstalledProgramTest : public testing::Test {
protected:
    void SetUp() override;

    ProgramFolder install;
    std::string program; // the program's path in the folder
};
