// One instance of the built main program per user, whichever way its starts come: a start that
// runs the program after a wait of its own (a wrapper script that works before it runs the
// program), and a start after an instance that was killed.
#include "Eventually.h"
#include "HeldStarts.h"
#include "InstalledProgram.h"
#include "ProgramWindows.h"

#include "platform/testing/WindowTitle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

// A start of the program, with its web engine, may take long on a busy machine.
constexpr int kStartWait = 60000;

// Waits until the start has shown its main window or its refusal, or has ended.
Outcome Decided(HeldStarts& start) {
    Outcome outcome = Outcome::Pending;
    Eventually(
        [&] {
            outcome = OutcomeOf(start, start.Ids().front());
            return outcome != Outcome::Pending;
        },
        kStartWait);
    return outcome;
}

using SingleInstanceTest = InstalledProgramTest;

// The wrapper's process is forked before the program is started directly, and runs the program
// only once that one shows its main window: the program that runs first keeps running, and the
// wrapper's refuses, whenever its process was made.
TEST_F(SingleInstanceTest, AStartThatRunsTheProgramLateRefusesThoughItsProcessCameFirst) {
    HeldStarts wrapper(program, 1);
    HeldStarts direct(program, 1);
    ASSERT_EQ(wrapper.Ids().size(), 1u);
    ASSERT_EQ(direct.Ids().size(), 1u);
    const pid_t late = wrapper.Ids().front();
    const pid_t first = direct.Ids().front();

    direct.Release();
    ASSERT_EQ(Decided(direct), Outcome::Runs);
    wrapper.Release();
    ASSERT_EQ(Decided(wrapper), Outcome::Refuses) << "the wrapper's start runs the program too";

    const std::vector<ShownWindow> shown = WindowsOf(late);
    ASSERT_EQ(shown.size(), 1u) << "the refusal alone";
    EXPECT_EQ(WindowTitle(shown.front().handle), "多重起動");
    ASSERT_TRUE(AnswerRefusal(wrapper, late)) << "still runs after its refusal";
    const int status = *wrapper.Status(late);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_FALSE(direct.Status(first).has_value()) << "the first instance ended";
    EXPECT_TRUE(MainWindowOf(first).has_value());
    EXPECT_EQ(WindowsOf(first).size(), 1u) << "no message, only the main window";
}

// An instance killed without a chance to clean up (SIGKILL to it and its browser's helper
// processes) leaves nothing that keeps the next start from running.
TEST_F(SingleInstanceTest, AStartAfterAKilledInstanceRuns) {
    HeldStarts killed(program, 1);
    ASSERT_EQ(killed.Ids().size(), 1u);
    killed.Release();
    ASSERT_EQ(Decided(killed), Outcome::Runs);
    ASSERT_EQ(::kill(-killed.Ids().front(), SIGKILL), 0);
    ASSERT_TRUE(
        Eventually([&] { return killed.Status(killed.Ids().front()).has_value(); }, kStartWait));

    HeldStarts next(program, 1);
    ASSERT_EQ(next.Ids().size(), 1u);
    next.Release();
    EXPECT_EQ(Decided(next), Outcome::Runs);
    EXPECT_EQ(WindowsOf(next.Ids().front()).size(), 1u) << "no message, only the main window";
}

} // namespace
