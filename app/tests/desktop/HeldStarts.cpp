/*
 * Forks held starts of the program and lets them all run at once: each child is its own process
 * group and blocks reading a shared pipe until Release closes the write end, so every read sees
 * end-of-file together. Status caches what waitpid reports, so each child is reaped at most once,
 * and the destructor uses that cache to avoid waiting again. RefusalOf, OutcomeOf and
 * AnswerRefusal judge a start by its shown windows and answer the refusal box with Return.
 */
#include "HeldStarts.h"
#include "Eventually.h"

#include "platform/DesktopWindows.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WindowGeometry.h"
#include "platform/testing/WindowTitle.h"

#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const kRefusalCaption = "多重起動";

} // namespace

HeldStarts::HeldStarts(const std::string& program, int count) {
    int release[2];
    // With O_CLOEXEC the read end closes when a child runs the program. If pipe2 fails, nothing is
    // forked and Ids() stays empty.
    if (::pipe2(release, O_CLOEXEC) != 0) {
        return;
    }
    // Only the write end is kept open in the test; its close is the release signal.
    release_ = release[1];
    const std::string folder = std::filesystem::path(program).parent_path();
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        // Both child and parent make the child a group leader, so the group exists whichever runs
        // first. The child drops its copy of the write end, or its own copy would keep the pipe
        // open and it would never see end-of-file.
        if (pid == 0) {
            ::setpgid(0, 0);
            ::close(release[1]);
            char byte = 0;
            // Nothing is ever written: read returns 0 once every write end is closed, and it is
            // retried only when a signal interrupts it.
            while (::read(release[0], &byte, 1) < 0 && errno == EINTR) {
            }
            // Exit status 126 means the folder change failed and 127 means exec failed, which
            // Status reports. _exit skips the forked test's exit handlers.
            if (::chdir(folder.c_str()) != 0) {
                _exit(126);
            }
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // A failed fork stops the loop, so Ids() can hold fewer than count starts.
        if (pid < 0) {
            break;
        }
        ::setpgid(pid, pid);
        ids_.push_back(pid);
    }
    ::close(release[0]);
}

HeldStarts::~HeldStarts() {
    Release();
    for (const pid_t pid : ids_) {
        ::kill(-pid, SIGKILL);
        // kill(-pid) ends the whole group, including helpers. A child that Status already reaped
        // is not waited for again.
        if (!status_.count(pid)) {
            ::waitpid(pid, nullptr, 0);
        }
    }
}

void HeldStarts::Release() {
    if (release_ >= 0) {
        ::close(release_);
        release_ = -1;
    }
}

std::optional<int> HeldStarts::Status(pid_t pid) {
    // WNOHANG returns at once, and a status is stored only when this child has ended. Once stored
    // it is kept for later calls.
    if (!status_.count(pid)) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            status_[pid] = status;
        }
    }
    const auto found = status_.find(pid);
    return found == status_.end() ? std::nullopt : std::optional<int>(found->second);
}

std::optional<ShownWindow> RefusalOf(pid_t pid) {
    for (const ShownWindow& window : WindowsOf(pid)) {
        if (WindowTitle(window.handle) == kRefusalCaption) {
            return window;
        }
    }
    return std::nullopt;
}

void PrintTo(Outcome outcome, std::ostream* out) {
    // Indexed by the enum's value, so the order must follow Pending, Runs, Refuses, Ended.
    const char* const names[] = {"pending (neither its main window nor the refusal)",
                                 "runs (shows its main window)", "refuses", "ended"};
    *out << names[static_cast<int>(outcome)];
}

Outcome OutcomeOf(HeldStarts& starts, pid_t pid) {
    // Checked in order: an ended start is Ended even if its windows are still listed, and a main
    // window wins over a refusal box.
    if (starts.Status(pid)) {
        return Outcome::Ended;
    }
    if (MainWindowOf(pid)) {
        return Outcome::Runs;
    }
    return RefusalOf(pid) ? Outcome::Refuses : Outcome::Pending;
}

bool AnswerRefusal(HeldStarts& starts, pid_t pid) {
    // At most five tries. A try whose box never gets focus within Eventually's bound starts over,
    // and a try that finds no box ends the loop.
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
