#include "StartedProgram.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

StartedProgram::StartedProgram(const std::string& program, const std::string& routeUrl,
                               std::optional<std::uint64_t> fileSizeLimit) {
    std::vector<std::string> environment{"VAKREL_ROUTE_URL=" + routeUrl};
    for (char** entry = environ; *entry; ++entry) {
        if (std::string(*entry).rfind("VAKREL_ROUTE_URL=", 0) != 0) {
            environment.emplace_back(*entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    const std::string folder = std::filesystem::path(program).parent_path();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    if (fileSizeLimit) {
        limit.rlim_cur = static_cast<rlim_t>(*fileSizeLimit);
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        if (fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_DFL);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(125);
            }
        }
        if (::chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        ::execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }
}

StartedProgram::~StartedProgram() {
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        if (!ended_) {
            ::waitpid(pid_, nullptr, 0);
        }
    }
}

bool StartedProgram::EndsWithin(std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (!ended_ && std::chrono::steady_clock::now() < until) {
        ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ended_;
}
