// Several starts of the built main program at the same moment, as a double click on a launcher
// makes them: exactly one runs, and every other one refuses as a second instance and ends.
#include "Eventually.h"
#include "HeldStarts.h"
#include "InstalledProgram.h"
#include "ProgramWindows.h"

#include "platform/testing/WindowTitle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// Enough to show that only one of them runs; each start carries a web engine.
constexpr int kStarts = 3;

const char* const kRefusalCaption = "多重起動";

using SimultaneousStartTest = InstalledProgramTest;

TEST_F(SimultaneousStartTest, OfStartsAtTheSameMomentExactlyOneRunsAndTheOthersRefuse) {
    HeldStarts starts(program, kStarts);
    ASSERT_EQ(starts.Ids().size(), static_cast<std::size_t>(kStarts));
    starts.Release();

    std::map<pid_t, Outcome> outcome;
    const bool decided = Eventually(
        [&] {
            for (const pid_t pid : starts.Ids()) {
                outcome[pid] = OutcomeOf(starts, pid);
                if (outcome[pid] == Outcome::Pending) {
                    return false;
                }
            }
            return true;
        },
        60000);
    ASSERT_TRUE(decided) << "a start neither showed its main window nor the refusal";

    std::vector<pid_t> running;
    std::vector<pid_t> refusing;
    for (const auto& [pid, what] : outcome) {
        EXPECT_NE(what, Outcome::Ended) << pid << " ended without the refusal";
        (what == Outcome::Runs ? running : refusing).push_back(pid);
    }
    EXPECT_EQ(running.size(), 1u) << "starts that run";
    EXPECT_EQ(refusing.size(), static_cast<std::size_t>(kStarts - 1)) << "starts that refuse";

    for (const pid_t pid : refusing) {
        const std::vector<ShownWindow> shown = WindowsOf(pid);
        ASSERT_EQ(shown.size(), 1u) << "the refusal alone";
        EXPECT_EQ(WindowTitle(shown.front().handle), kRefusalCaption);
        EXPECT_LT(shown.front().rect.width(), 1000);
    }
    for (const pid_t pid : refusing) {
        ASSERT_TRUE(AnswerRefusal(starts, pid)) << pid << " still runs after its refusal";
        const int status = *starts.Status(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (const pid_t pid : running) {
        EXPECT_FALSE(starts.Status(pid).has_value()) << "the running start ended";
        EXPECT_TRUE(MainWindowOf(pid).has_value());
        EXPECT_EQ(WindowsOf(pid).size(), 1u) << "no message, only the main window";
    }
}

} // namespace
