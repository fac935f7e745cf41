// Replacing a file whole: the new content goes to a new file beside the old one, which takes the
// old one's place by a rename only once all of it is on the disk, so that a failure at any step,
// or a power cut, leaves the old file or the new one and never a part of either.
#include "platform/FileSystem.h"

#include "platform/FileCallFaults.h"
#include "platform/OutputFile.h"

#include <atomic>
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
// The part of the file's name that the new file's name repeats, so that it stays a valid name.
constexpr std::size_t kNamePart = 200;
constexpr int kNameAttempts = 100;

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

// Creates the new file beside `target` under a name of its own: hidden, after the file's name,
// the process and a running number.
int CreateBeside(const std::string& target, mode_t mode, OutputFile& file) {
    static std::atomic<unsigned> number{0};
    const std::string stem = FolderOf(target) + "." + NameOf(target).substr(0, kNamePart) + "." +
                             std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int error = file.CreateNew(stem + std::to_string(number++) + ".tmp", mode);
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

int Rename(const std::string& from, const std::string& to) {
    if (const int fault = FaultOf(FileCall::Rename, to)) {
        return fault;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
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
    OutputFile file;
    // A replacement is its owner's alone until it has the old file's bits.
    if (CreateBeside(target, exists ? 0600 : 0666, file) != 0) {
        return false;
    }
    if (exists) {
        file.TryOwner(old.st_uid, old.st_gid);
    }
    const bool written = (!exists || file.SetMode(old.st_mode) == 0) &&
                         file.Write(bytes.data(), bytes.size()) == 0 && file.Sync() == 0 &&
                         file.Close() == 0;
    if (!written || Rename(file.Path(), target) != 0) {
        ::unlink(file.Path().c_str());
        return false;
    }
    TrySyncFolder(FolderOf(target));
    return true;
}

} // namespace fs932
