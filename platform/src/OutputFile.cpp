/*
 * Wraps one descriptor that CreateNew opens for writing and Close or the destructor closes. Each
 * call except Status first asks the file layer's fault seam (FaultOf) and returns its errno
 * untouched when nonzero; otherwise it returns the system call's errno, or 0 on success. Every
 * other call returns EBADF before CreateNew succeeds and after Close.
 */
#include "platform/OutputFile.h"

#include "platform/FileCallFaults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs932 {

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int OutputFile::CreateNew(const std::string& osPath, mode_t mode) {
    path_ = osPath;
    if (const int fault = FaultOf(FileCall::Create, path_)) {
        return fault;
    }
    // O_EXCL with O_NOFOLLOW fails with EEXIST on anything already at the path, a symbolic link
    // included, so it never writes through a link into another file.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                 mode);
    return fd_ < 0 ? errno : 0;
}

int OutputFile::Write(const char* data, std::size_t size) {
    if (fd_ < 0) {
        return EBADF;
    }
    if (const int fault = FaultOf(FileCall::Write, path_)) {
        return fault;
    }
    // A write may take only part of the buffer: for 10 bytes of which 4 are taken, data moves on 4
    // and 6 remain. A return of 0 counts as EIO so the loop cannot spin.
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int OutputFile::SetMode(mode_t mode) {
    if (fd_ < 0) {
        return EBADF;
    }
    if (const int fault = FaultOf(FileCall::SetMode, path_)) {
        return fault;
    }
    // The mask keeps the permission, setuid, setgid and sticky bits, so a whole st_mode may be
    // passed.
    return ::fchmod(fd_, mode & 07777) == 0 ? 0 : errno;
}

int OutputFile::SetOwner(uid_t owner, gid_t group) {
    if (fd_ < 0) {
        return EBADF;
    }
    if (const int fault = FaultOf(FileCall::SetOwner, path_)) {
        return fault;
    }
    return ::fchown(fd_, owner, group) == 0 ? 0 : errno;
}

int OutputFile::Status(struct stat& status) const {
    if (fd_ < 0) {
        return EBADF;
    }
    return ::fstat(fd_, &status) == 0 ? 0 : errno;
}

int OutputFile::Sync() {
    if (fd_ < 0) {
        return EBADF;
    }
    if (const int fault = FaultOf(FileCall::Sync, path_)) {
        return fault;
    }
    return ::fsync(fd_) == 0 ? 0 : errno;
}

int OutputFile::Close() {
    if (fd_ < 0) {
        return EBADF;
    }
    // The fault is taken but close still runs, so the descriptor is released even then, and the
    // fault wins over close's result.
    const int fault = FaultOf(FileCall::Close, path_);
    // Linux releases the descriptor also when close reports an error: it is never retried.
    const int result = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return fault != 0 ? fault : result;
}

} // namespace fs932
