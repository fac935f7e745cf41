// The built main program started under a file-size limit smaller than a working copy, as a
// user's shell starts it after "ulimit -f": it is not ended by the limit's signal but reports
// the table whose copy did not fit, deletes its copies and ends with a failure status.
#include "ProgramFolder.h"
#include "ProgramWindows.h"
#include "StartedProgram.h"

#include "platform/testing/ProcessIsolation.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WindowGeometry.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <thread>

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The largest table of the sample kit, deciphered last.
const char* const kLargest = "dat/ESP2_施工パッケージ.csv";

std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    }
    return files;
}

TEST(SizeLimitStartTest, ACopyPastTheLimitEndsTheProgramWithAFailureNotItsSignal) {
    if (const std::string why = WhyTheBuiltProgramCannotShowHere(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    ProgramFolder::Options options;
    options.sampleKit = true;
    ProgramFolder install(options);
    const std::string program = install.Path("Vakrel_R581_prototype.exe");
    stdfs::copy_file(VAKREL_MAIN_PROGRAM, program);
    const auto before = Files(install.Path("dat"));
    const std::uint64_t limit = ReadWholeFile(install.Path(kLargest)).size() - 1000;

    StartedProgram::Options limited;
    limited.fileSizeLimit = limit;
    StartedProgram running(program, "http://route.localhost:9/distance/index.html", limited);
    // The load-failure message: the program's widest window (the splash beside it is smaller),
    // answered with Return once it has the keyboard.
    std::optional<ShownWindow> message;
    bool ended = false;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (!ended && Clock::now() < until) {
        for (const ShownWindow& shown : WindowsOf(running.Id())) {
            if (shown.rect.width() > 300 && HasInputFocus(shown.handle)) {
                message = shown;
            }
        }
        if (message) {
            break;
        }
        ended = running.EndsWithin(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(ended) << "the program ended before its message: "
                        << (WIFSIGNALED(running.Status()) ? "by signal " : "with status ")
                        << (WIFSIGNALED(running.Status()) ? WTERMSIG(running.Status())
                                                          : WEXITSTATUS(running.Status()));
    ASSERT_TRUE(message) << "no message came up";
    ASSERT_TRUE(user_input::MoveTo(message->rect.center().x(), message->rect.center().y()));
    ASSERT_TRUE(user_input::Type("\r"));
    ASSERT_TRUE(running.EndsWithin(std::chrono::seconds(20))) << "the program runs on";

    EXPECT_FALSE(WIFSIGNALED(running.Status())) << "ended by signal " << WTERMSIG(running.Status());
    ASSERT_TRUE(WIFEXITED(running.Status()));
    EXPECT_NE(WEXITSTATUS(running.Status()), 0);
    EXPECT_TRUE(install.WorkingCopies().empty());
    EXPECT_EQ(Files(install.Path("dat")), before);
}

} // namespace
