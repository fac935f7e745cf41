// Entry point of test programs that run other test programs from outside, as a user's session
// does: on the machine's process table, with a runtime folder of their own.
#include "platform/testing/RuntimeFolder.h"
#include "platform/testing/TestExit.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        UsePrivateRuntimeFolder();
    }
    return TestProgramExitCode(RUN_ALL_TESTS());
}
