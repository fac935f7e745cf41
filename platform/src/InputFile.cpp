/*
 * Reads a file through a raw descriptor; an installed fault is asked before the open and before
 * each read, and its error number is returned instead of doing the call.
 */
#include "platform/InputFile.h"

#include "platform/FileCallFaults.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fs932 {

InputFile::~InputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int InputFile::Open(const std::string& osPath) {
    path_ = osPath;
    if (const int fault = FaultOf(FileCall::OpenForReading, path_)) {
        return fault;
    }
    // A failed open leaves fd_ negative, so Read then returns EBADF.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    return fd_ < 0 ? errno : 0;
}

int InputFile::Read(char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    if (fd_ < 0) {
        return EBADF;
    }
    if (const int fault = FaultOf(FileCall::Read, path_)) {
        return fault;
    }
    for (;;) {
        // A read cut by a signal (EINTR) is tried again; a result of 0 bytes means end of file.
        const ssize_t read = ::read(fd_, buffer, size);
        if (read >= 0) {
            got = static_cast<std::size_t>(read);
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

} // namespace fs932
