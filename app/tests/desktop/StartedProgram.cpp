/*
 * Starts a program as a forked child in a process group of its own, with its working folder set to
 * the program's folder. Its environment is the test's, changed by the route address and the given
 * changes. Its standard error can go to a file, and it can start under a file-size limit. All of
 * this is prepared before the fork, so the child only applies it and calls execle. EndsWithin
 * polls for the child's end without blocking and keeps its status. The destructor kills the whole
 * group and reaps the child if no poll has done so.
 */
#include "StartedProgram.h"

#include "platform/testing/EnvironmentScope.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

StartedProgram::StartedProgram(const std::string& program, const std::string& routeUrl,
                               const Options& options) {
    std::vector<std::string> changes{"VAKREL_ROUTE_URL=" + routeUrl};
    changes.insert(changes.end(), options.environment.begin(), options.environment.end());
    std::vector<std::string> environment = EnvironmentWith(changes);
    std::vector<char*> envp;
    // envp points into the strings of `environment`, so `environment` must stay unchanged until
    // execle; execle needs the closing null pointer.
    for (std::string& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    const std::string folder = std::filesystem::path(program).parent_path();
    // The current limits are read first, so only the soft limit changes and the hard limit stays
    // as it is.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    if (options.fileSizeLimit) {
        limit.rlim_cur = static_cast<rlim_t>(*options.fileSizeLimit);
    }
    // Opened before the fork with O_CLOEXEC: the descriptor itself closes at exec, while the
    // stderr copy made by dup2 stays open.
    const int errorFile =
        options.errorFile.empty()
            ? -1
            : ::open(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        if (errorFile >= 0) {
            ::dup2(errorFile, STDERR_FILENO);
        }
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_DFL);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                // Exit codes 125, 126 and 127 tell, through Status, whether the limit, the folder
                // change or the exec failed.
                _exit(125);
            }
        }
        if (::chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        ::execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }
    if (errorFile >= 0) {
        ::close(errorFile);
    }
}

StartedProgram::~StartedProgram() {
    // pid_ stays -1 when fork failed.
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        // A child already reaped by EndsWithin is not waited for again.
        if (!ended_) {
            ::waitpid(pid_, nullptr, 0);
        }
    }
}

bool StartedProgram::EndsWithin(std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (!ended_ && std::chrono::steady_clock::now() < until) {
        // With WNOHANG, waitpid returns 0 while the child runs. Polls come about every 10 ms, so
        // 20 seconds gives roughly 2000 polls.
        ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ended_;
}
