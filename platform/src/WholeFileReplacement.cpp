// Replacing a file whole: the new content goes to a new file beside the old one, which takes the
// old one's place by a rename only once all of it is on the disk, so that a failure at any step,
// or a power cut, leaves the old file or the new one and never a part of either.
#include "platform/FileSystem.h"

#include "platform/FileCallFaults.h"
#include "platform/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs932 {

namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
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

} // namespace

bool WriteFileBytes(const AnsiString& path, const std::string& bytes) {
    std::string target = ToOsPath(path);
    if (FollowLinks(target) != 0) {
        return false;
    }
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return false;
    }
    if (exists && (!S_ISREG(old.st_mode) || TestWritable(target) != 0)) {
        return false;
    }
    // A replacement is its owner's alone until it has the old file's bits; a new file gets the
    // bits of a plain creation.
    FileReplacement replacement;
    if (replacement.Begin(target, exists ? 0600 : 0666) != 0) {
        return false;
    }
    OutputFile& file = replacement.File();
    if (exists) {
        file.TryOwner(old.st_uid, old.st_gid);
    }
    return (!exists || file.SetMode(old.st_mode) == 0) &&
           file.Write(bytes.data(), bytes.size()) == 0 && replacement.Commit() == 0;
}

} // namespace fs932
