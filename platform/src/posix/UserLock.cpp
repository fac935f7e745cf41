// The user's locks on a POSIX system: flock() on a file in a folder of the user's own. The
// folders and the file are opened without following a symbolic link at their own name and
// checked on the open descriptor, so that nothing can be swapped in between the check and the
// use.
#include "platform/UserLock.h"

#include "platform/FileCallFaults.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A descriptor, closed when the object goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

class HeldUserLock : public UserLock {
public:
    explicit HeldUserLock(Descriptor file) : file_(std::move(file)) {}

private:
    // The lock goes with the last descriptor of the open file, and O_CLOEXEC keeps started
    // programs from sharing it: closing this one gives it up.
    Descriptor file_;
};

bool IsFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// A folder of the process's real user that neither group nor others may write.
bool IsPrivateFolder(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens the folder at `path` (relative to `at`) when it is a private folder of the user's own
// itself, not a symbolic link to one.
Descriptor OpenPrivateFolder(int at, const std::string& path) {
    Descriptor folder(::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.Valid() || !IsPrivateFolder(folder.Get())) {
        return {};
    }
    return folder;
}

// The folder `name` in `parent`, made when missing; `path` is its whole path. The making goes
// through the file layer's seam for tests (FileCallFaults.h).
Descriptor MakePrivateFolder(int parent, const std::string& name, const std::string& path) {
    if (fs932::FaultOf(fs932::FileCall::MakeFolder, path) != 0 ||
        (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)) {
        return {};
    }
    return OpenPrivateFolder(parent, name);
}

// A path without the slashes at its end, which would make the system follow a symbolic link
// that the path names.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

struct LockFolder {
    Descriptor fd;
    std::string path;
};

LockFolder FindLockFolder(const std::string& group) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        const std::string path = WithoutTrailingSlashes(runtime);
        const Descriptor runtimeFolder = OpenPrivateFolder(AT_FDCWD, path);
        if (runtimeFolder.Valid()) {
            const std::string folder = (path == "/" ? "" : path) + "/" + group;
            return {MakePrivateFolder(runtimeFolder.Get(), group, folder), folder};
        }
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string base =
        WithoutTrailingSlashes(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp");
    // The temporary folder itself may be a link (as /tmp is on some systems): only the user's
    // own folder in it must be the user's.
    const Descriptor baseFolder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!baseFolder.Valid()) {
        return {};
    }
    const std::string name = group + "-" + std::to_string(::getuid());
    const std::string folder = (base == "/" ? "" : base) + "/" + name;
    return {MakePrivateFolder(baseFolder.Get(), name, folder), folder};
}

std::string LockFileName(const std::string& name) {
    return name + ".lock";
}

} // namespace

UserLockAttempt TryUserLock(const std::string& group, const std::string& name) {
    UserLockAttempt attempt;
    if (!IsFileName(group) || !IsFileName(name)) {
        return attempt;
    }
    const LockFolder folder = FindLockFolder(group);
    if (!folder.fd.Valid()) {
        return attempt;
    }
    if (fs932::FaultOf(fs932::FileCall::OpenLock, folder.path + "/" + LockFileName(name)) != 0) {
        return attempt;
    }
    Descriptor file(::openat(folder.fd.Get(), LockFileName(name).c_str(),
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    struct stat info {};
    if (!file.Valid() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::getuid()) {
        return attempt;
    }
    int locked = 0;
    while ((locked = ::flock(file.Get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        attempt.result = UserLockResult::Acquired;
        attempt.lock = std::make_unique<HeldUserLock>(std::move(file));
    } else if (errno == EWOULDBLOCK) {
        attempt.result = UserLockResult::HeldByAnother;
    }
    return attempt;
}

std::optional<std::string> UserLockFile(const std::string& group, const std::string& name) {
    if (!IsFileName(group) || !IsFileName(name)) {
        return std::nullopt;
    }
    const LockFolder folder = FindLockFolder(group);
    if (!folder.fd.Valid()) {
        return std::nullopt;
    }
    return folder.path + "/" + LockFileName(name);
}
