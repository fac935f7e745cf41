/*
 * Puts scoped limits on writing for tests. FileSizeLimit lowers RLIMIT_FSIZE and restores the
 * earlier limit when destroyed. WhyNoPrivateMounts gives an empty string only when a trial tmpfs
 * mount succeeds. SmallFileSystem mounts a sized tmpfs over a folder and can fill it down to an
 * exact free amount. ReadOnlyFolder bind-mounts a folder onto itself read-only. Both mounting
 * types unmount lazily on destruction, and only if their mount took.
 */
#include "platform/testing/WriteLimits.h"

#include "platform/testing/ProcessIsolation.h"
#include "platform/testing/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    // With SIGXFSZ ignored, a write past the limit fails instead of ending the process; the
    // destructor leaves it ignored.
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    // The soft limit may not pass the hard one: asking for 16 KiB under a hard limit of 8 KiB
    // gives 8 KiB.
    if (previous_.rlim_max != RLIM_INFINITY) {
        lowered.rlim_cur = std::min(lowered.rlim_cur, previous_.rlim_max);
    }
    ::setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
}

std::string WhyNoPrivateMounts() {
    if (CurrentProcessTable() != ProcessTable::Own) {
        return "mounts a file system of its own: needs the private mount namespace of a process "
               "table of its own, and none could be made here";
    }
    const TempDir probe;
    // A real mount of a 4 KiB tmpfs on a throwaway folder proves that mounting is allowed; it is
    // detached again at once.
    if (::mount("probe", probe.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k") != 0) {
        return std::string("mounts a file system of its own: not allowed here (") +
               std::strerror(errno) + ")";
    }
    ::umount2(probe.Path().c_str(), MNT_DETACH);
    return {};
}

SmallFileSystem::SmallFileSystem(const std::string& folder, std::uint64_t bytes) : folder_(folder) {
    // The tmpfs root gets mode 0777, so that any user may write into the mounted folder.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted_ = ::mount("vakrel-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

std::uint64_t SmallFileSystem::Free() const {
    struct statvfs info {};
    if (::statvfs(folder_.c_str(), &info) != 0) {
        return 0;
    }
    // The bytes that an unprivileged writer may still use; 0 also when statvfs fails.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

bool SmallFileSystem::LeaveFree(std::uint64_t bytes) const {
    const std::uint64_t free = Free();
    if (free < bytes) {
        return false;
    }
    // A filler file takes everything but `bytes`: with 12288 free and 8192 wanted, it writes one
    // 4096-byte block.
    const int fd =
        ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string block(4096, '\0');
    std::uint64_t left = free - bytes;
    bool written = true;
    while (written && left > 0) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, 4096));
        written = ::write(fd, block.data(), size) == static_cast<ssize_t>(size);
        left -= size;
    }
    // Success needs the free space to land exactly on `bytes`, so rounding by the file system also
    // fails it.
    return ::close(fd) == 0 && written && Free() == bytes;
}

ReadOnlyFolder::ReadOnlyFolder(const std::string& folder) : folder_(folder) {
    // A bind mount cannot be made read-only in the call that creates it, so a remount follows.
    if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return;
    }
    mounted_ = true;
    // If the remount fails, the bind is undone, so the folder stays writable and mounted_ is
    // false.
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
        0) {
        ::umount2(folder_.c_str(), MNT_DETACH);
        mounted_ = false;
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}
