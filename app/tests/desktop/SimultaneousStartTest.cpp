// Several starts of the built main program at the same moment, as a double click on a launcher
// makes them: exactly one runs, and every other one refuses as a second instance and ends.
#include "ProgramFolder.h"
#include "ProgramWindows.h"

#include "platform/DesktopWindows.h"
#include "platform/testing/ProcessIsolation.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WindowGeometry.h"
#include "platform/testing/WindowTitle.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Enough to show that only one of them runs; each start carries a web engine.
constexpr int kStarts = 3;

const char* const kRefusalCaption = "多重起動";

template <typename Condition> bool Eventually(Condition condition, int milliseconds = 20000) {
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition() && Clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Starts of the program, forked one after the other, that run it only when Release() lets them
// all go at once: each child waits for the end of a pipe that the test holds open, then runs the
// program in its folder with the test's display. Each start is a process group of its own (the
// program and its browser's helper processes), ended when the object goes.
class HeldStarts {
public:
    HeldStarts(const std::string& program, int count) {
        int release[2];
        if (::pipe2(release, O_CLOEXEC) != 0) {
            return;
        }
        release_ = release[1];
        const std::string folder = stdfs::path(program).parent_path();
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::setpgid(0, 0);
                ::close(release[1]);
                char byte = 0;
                while (::read(release[0], &byte, 1) < 0 && errno == EINTR) {
                }
                if (::chdir(folder.c_str()) != 0) {
                    _exit(126);
                }
                ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid < 0) {
                break;
            }
            ::setpgid(pid, pid);
            ids_.push_back(pid);
        }
        ::close(release[0]);
    }
    ~HeldStarts() {
        Release();
        for (const pid_t pid : ids_) {
            ::kill(-pid, SIGKILL);
            if (!status_.count(pid)) {
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    HeldStarts(const HeldStarts&) = delete;
    HeldStarts& operator=(const HeldStarts&) = delete;

    const std::vector<pid_t>& Ids() const { return ids_; }
    // Every start goes on to run the program.
    void Release() {
        if (release_ >= 0) {
            ::close(release_);
            release_ = -1;
        }
    }
    // How the start ended (as waitpid tells it); none while it runs.
    std::optional<int> Status(pid_t pid) {
        if (!status_.count(pid)) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                status_[pid] = status;
            }
        }
        const auto found = status_.find(pid);
        return found == status_.end() ? std::nullopt : std::optional<int>(found->second);
    }

private:
    std::vector<pid_t> ids_;
    int release_ = -1;
    std::map<pid_t, int> status_;
};

// The refusal of a second instance, when the program shows it.
std::optional<ShownWindow> RefusalOf(pid_t pid) {
    for (const ShownWindow& window : WindowsOf(pid)) {
        if (WindowTitle(window.handle) == kRefusalCaption) {
            return window;
        }
    }
    return std::nullopt;
}

enum class Outcome { Pending, Runs, Refuses, Ended };

Outcome OutcomeOf(HeldStarts& starts, pid_t pid) {
    if (starts.Status(pid)) {
        return Outcome::Ended;
    }
    if (MainWindowOf(pid)) {
        return Outcome::Runs;
    }
    return RefusalOf(pid) ? Outcome::Refuses : Outcome::Pending;
}

// Answers the program's refusal with Return, typed once the box has the keyboard; true when the
// program has then ended. Another box of the same kind, coming up, can take the keyboard away
// before the key is typed: the box is then given it again.
bool AnswerRefusal(HeldStarts& starts, pid_t pid) {
    for (int attempt = 0; attempt < 5 && !starts.Status(pid); ++attempt) {
        const std::optional<ShownWindow> box = RefusalOf(pid);
        if (!box) {
            break; // answered: the program is ending
        }
        if (!HasInputFocus(box->handle)) {
            desktop::SetForegroundWindow(box->handle);
        }
        if (!Eventually([&] { return HasInputFocus(box->handle); })) {
            continue;
        }
        user_input::MoveTo(box->rect.center().x(), box->rect.center().y());
        user_input::Type("\r");
        Eventually([&] { return starts.Status(pid) || !HasInputFocus(box->handle); });
    }
    return Eventually([&] { return starts.Status(pid).has_value(); });
}

class SimultaneousStartTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = WhyTheBuiltProgramCannotShowHere(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        program = install.Path("Vakrel_R581_prototype.exe");
        stdfs::copy_file(VAKREL_MAIN_PROGRAM, program);
    }

    ProgramFolder install;
    std::string program;
};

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
