#pragma once

#include "platform/testing/TempDir.h"

#include <string>
#include <sys/types.h>

// A Wayland desktop for tests: a headless weston (no screen, no input devices) with a runtime
// folder of its own (private to the user, as XDG_RUNTIME_DIR must be), in a process group of
// its own with the helper programs it starts. Nothing in this process's environment changes:
// programs reach it by Socket() as WAYLAND_DISPLAY. The group ends when the object goes.
// Running() is false when weston is not installed or did not start; Problem() says which.
class WestonServer {
public:
    WestonServer();
    ~WestonServer();
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    bool Running() const { return pid_ > 0 && problem_.empty(); }
    // The absolute path of its socket.
    std::string Socket() const { return runtime_ / kSocketName; }
    const std::string& Problem() const { return problem_; }

private:
    static constexpr const char* kSocketName = "wayland-test";

    TempDir runtime_;
    pid_t pid_ = -1;
    std::string problem_;
};
