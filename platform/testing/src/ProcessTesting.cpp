/*
 * Gives process tests helpers for finding processes, waiting and checking locks. ProcessIdsNamed
 * filters a process snapshot by executable name, and Eventually polls a condition. DetachedSleeper
 * runs a copy of sleep under a given path and ends it when destroyed. FlockHeld tells whether some
 * other open file holds a lock on a path.
 */
#include "platform/testing/ProcessTesting.h"

#include "platform/Process.h"
#include "platform/Shell.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

std::vector<std::uint32_t> ProcessIdsNamed(const AnsiString& name) {
    std::vector<std::uint32_t> ids;
    for (const ProcessEntry& entry : ProcessSnapshot()) {
        if (entry.exeName == name) {
            ids.push_back(entry.id);
        }
    }
    return ids;
}

bool Eventually(const std::function<bool()>& condition) {
    // Tries up to 500 times, 10 ms apart, which is about five seconds, then checks once more.
    for (int i = 0; i < 500; ++i) {
        if (condition()) {
            return true;
        }
        ::usleep(10000);
    }
    return condition();
}

DetachedSleeper::DetachedSleeper(const std::string& program) {
    const AnsiString name(std::filesystem::path(program).filename().string());
    std::filesystem::copy_file("/bin/sleep", program);
    // The id is set only when exactly one process runs under the copy's file name.
    if (StartDetached(AnsiString(program), {"30"}) &&
        Eventually([&] { return ProcessIdsNamed(name).size() == 1; })) {
        id = ProcessIdsNamed(name).front();
    }
}

DetachedSleeper::~DetachedSleeper() {
    if (id != 0) {
        TerminateProcessById(id);
    }
}

bool FlockHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    // The non-blocking exclusive lock fails with EWOULDBLOCK only when another open file holds a
    // lock; a lock taken here ends with close.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
