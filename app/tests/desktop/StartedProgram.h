#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The program running as a child of the test, started in its folder with the test's display and
// with the route page at `routeUrl`, in a process group of its own; the group (the program and
// its browser's helper processes) is ended when the object goes.
class StartedProgram {
public:
    struct Options {
        // Variables changed from the test's environment: "NAME=value" sets one, a bare "NAME"
        // takes it away.
        std::vector<std::string> environment;
        // A file that takes the program's standard error, when not empty.
        std::string errorFile;
        // With a limit, the program starts with that file-size limit (RLIMIT_FSIZE) and with the
        // signal of a write past it (SIGXFSZ) doing what the system does by default, ending it,
        // as a user's shell starts it after "ulimit -f".
        std::optional<std::uint64_t> fileSizeLimit;
    };

    StartedProgram(const std::string& program, const std::string& routeUrl,
                   const Options& options = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    pid_t Id() const { return pid_; }
    // Waits up to the time for the program to end.
    bool EndsWithin(std::chrono::milliseconds time);
    // How it ended (the status waitpid gives), once EndsWithin said it did.
    int Status() const { return status_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};
