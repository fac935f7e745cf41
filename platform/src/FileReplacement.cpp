#include "platform/FileReplacement.h"

#include "platform/FileCallFaults.h"
#include "platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs932 {

namespace {

// The part of the target's name that the new file's name repeats, so that it stays a valid name.
constexpr std::size_t kNamePart = 200;
constexpr int kNameAttempts = 100;
// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows the symbolic links at `path`, a relative one from the folder that holds it, to the
// path they lead to, which need not exist yet.
int FollowLinks(std::string& path) {
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            return 0;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
        if (size < 0) {
            return errno;
        }
        if (size == 0 || static_cast<std::size_t>(size) >= target.size()) {
            return ENAMETOOLONG;
        }
        target.resize(static_cast<std::size_t>(size));
        path = target.front() == '/' ? target : FolderOf(path) + target;
    }
    return ELOOP;
}

// Whether the process may write the existing file, as opening it for writing tells (without
// changing it): a rename would otherwise replace a file that its user may not write.
int TestWritable(const std::string& path) {
    if (const int fault = FaultOf(FileCall::OpenForWriting, path)) {
        return fault;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    return 0;
}

int Rename(const std::string& from, const std::string& to) {
    if (const int fault = FaultOf(FileCall::Rename, to)) {
        return fault;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Whether a file's group class is granted other rights than everyone else (the owner aside): then
// who may do what with the file depends on its group.
bool GroupMatters(mode_t mode) {
    return ((mode >> 3) & 07) != (mode & 07);
}

// Gives the replacement of `old` the old file's owner where the process may give a file away
// (root), else it stays the saver's, as any file the saver makes; and the old file's group where
// the process may give it that group (root, or a member of the group). A group that cannot be
// kept is an error where the group matters: with another group the file would grant the saver's
// group what it granted the old one, and take that from the old group's members, widening and
// narrowing who may read or write it unseen. Where it does not matter, the group changes
// nothing, and the file is replaced with the saver's group. 0 or the errno.
int KeepOwnerAndGroup(OutputFile& file, const struct stat& old) {
    struct stat made {};
    if (const int error = file.Status(made)) {
        return error;
    }
    if (made.st_uid != old.st_uid && file.SetOwner(old.st_uid, old.st_gid) == 0) {
        return 0;
    }
    if (made.st_gid == old.st_gid) {
        return 0;
    }
    const int error = file.SetOwner(static_cast<uid_t>(-1), old.st_gid);
    return error != 0 && GroupMatters(old.st_mode) ? error : 0;
}

// Flushes the folder's entries, so that the rename too survives a power cut. A folder that
// cannot be flushed changes nothing: the file is in place either way.
void TrySyncFolder(const std::string& folder) {
    const std::string path = folder.empty() ? std::string(".") : folder;
    if (FaultOf(FileCall::SyncFolder, path) != 0) {
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (::fsync(fd) != 0) {
        // Best effort, as above.
    }
    ::close(fd);
}

} // namespace

bool NamesAFile(const std::string& osPath) {
    const std::string name = NameOf(osPath);
    return !name.empty() && name != "." && name != "..";
}

FileReplacement::~FileReplacement() {
    // The new file goes; its descriptor, if still open, is closed with it.
    if (begun_) {
        RemoveOsFile(file_.Path());
    }
}

int FileReplacement::BeginInPlaceOf(const std::string& osPath) {
    std::string target = osPath;
    if (const int error = FollowLinks(target)) {
        return error;
    }
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return errno;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return EINVAL;
    }
    if (exists) {
        if (const int error = TestWritable(target)) {
            return error;
        }
    }
    // A replacement is its owner's alone until it has the old file's bits; a new file gets the
    // bits of a plain creation.
    if (const int error = Begin(target, exists ? 0600 : 0666)) {
        return error;
    }
    if (!exists) {
        return 0;
    }
    // The owner and group first: a change of either takes the set-user-ID and set-group-ID bits,
    // which the bits then give back.
    if (const int error = KeepOwnerAndGroup(file_, old)) {
        return error;
    }
    return file_.SetMode(old.st_mode);
}

int FileReplacement::Begin(const std::string& osTarget, mode_t mode) {
    // Hidden, after the target's name, the process and a running number.
    static std::atomic<unsigned> number{0};
    target_ = osTarget;
    const std::string stem = FolderOf(target_) + "." + NameOf(target_).substr(0, kNamePart) + "." +
                             std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int error = file_.CreateNew(stem + std::to_string(number++) + ".tmp", mode);
        if (error != EEXIST) {
            begun_ = error == 0;
            return error;
        }
    }
    return EEXIST;
}

int FileReplacement::Commit() {
    if (!begun_) {
        return EBADF;
    }
    int error = file_.Sync();
    if (error == 0) {
        error = file_.Close();
    }
    if (error == 0) {
        error = Rename(file_.Path(), target_);
    }
    if (error != 0) {
        return error; // the destructor removes the new file
    }
    begun_ = false;
    TrySyncFolder(FolderOf(target_));
    return 0;
}

} // namespace fs932
