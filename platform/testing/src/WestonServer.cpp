#include "platform/testing/WestonServer.h"

#include "platform/testing/EnvironmentScope.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Longest wait for weston to take connections, and for it to end once asked.
constexpr std::chrono::seconds kStartTime(20);
constexpr std::chrono::seconds kEndTime(10);

// The weston program on PATH, or "" when there is none.
std::string FindWeston() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/weston";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

bool Accepts(const std::string& socketPath) {
    sockaddr_un address{};
    if (socketPath.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

WestonServer::WestonServer() {
    const std::string weston = FindWeston();
    if (weston.empty()) {
        problem_ = "weston is not installed";
        return;
    }
    // The runtime folder is the user's alone (mkdtemp makes it so), as weston requires.
    const std::string log = runtime_ / "weston.log";
    // Weston finds its runtime folder in its environment; a Wayland display given to this process
    // is not its business.
    std::vector<std::string> environment = EnvironmentWith(
        {"XDG_RUNTIME_DIR=" + runtime_.Path(), "WAYLAND_DISPLAY", "WAYLAND_SOCKET"});
    std::vector<char*> envp;
    for (std::string& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> arguments{weston,
                                       "--backend=headless-backend.so",
                                       std::string("--socket=") + kSocketName,
                                       "--no-config",
                                       "--idle-time=0",
                                       "--log=" + log};
    std::vector<char*> argv;
    for (std::string& text : arguments) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);

    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (devnull >= 0) {
        ::close(devnull);
    }
    if (pid_ < 0) {
        problem_ = "weston could not be started";
        return;
    }
    // Also from here, so that the group exists before anything is sent to it.
    ::setpgid(pid_, pid_);
    const auto until = Clock::now() + kStartTime;
    while (!Accepts(Socket())) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            problem_ = "weston ended at its start: " + ReadWholeFile(log);
            return;
        }
        if (Clock::now() > until) {
            problem_ = "weston took no connection within its start time: " + ReadWholeFile(log);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

WestonServer::~WestonServer() {
    if (pid_ <= 0) {
        return;
    }
    // Weston and the helper programs it started (its shell's panel, the on-screen keyboard).
    ::kill(-pid_, SIGTERM);
    // Weston is left unreaped until the group has gone, so that its id, the group's, is not
    // given to another process meanwhile.
    const auto until = Clock::now() + kEndTime;
    siginfo_t ended{};
    while (::waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           ended.si_pid != pid_ && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}
