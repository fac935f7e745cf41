#include "platform/FileReplacement.h"

#include "platform/FileCallFaults.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace fs932 {

namespace {

// The part of the target's name that the new file's name repeats, so that it stays a valid name.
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

int Rename(const std::string& from, const std::string& to) {
    if (const int fault = FaultOf(FileCall::Rename, to)) {
        return fault;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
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

FileReplacement::~FileReplacement() {
    // The new file goes; its descriptor, if still open, is closed with it.
    if (begun_) {
        ::unlink(file_.Path().c_str());
    }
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
