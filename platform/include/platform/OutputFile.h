#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace fs932 {

// A file that the program writes. Every call gives 0 or the errno with which it failed, so that
// a caller can tell a full disk (ENOSPC), a file-size limit (EFBIG, the programs ignore
// SIGXFSZ) and a folder it may not write (EROFS, EACCES) apart. Paths are as on disk
// (ToOsPath). Each call goes through the tests' seam (FileCallFaults.h).
class OutputFile {
public:
    OutputFile() = default;
    // Closes a file that was not closed (after a failure), whatever that gives.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates a new file at `osPath` and opens it for writing. Fails with EEXIST when anything
    // stands at the name: a symbolic link there is never followed. `mode` is that of a plain
    // creation, the umask taken from it.
    int CreateNew(const std::string& osPath, mode_t mode);
    // Writes all `size` bytes at the end of what was written.
    int Write(const char* data, std::size_t size);
    // Gives the file the permission bits `mode` (07777), the umask aside.
    int SetMode(mode_t mode);
    // Gives the file the owner `owner` and the group `group`; -1 for either leaves it as it is.
    // Only root may give a file away; the file's owner may give it a group of which the process
    // is a member (EPERM otherwise).
    int SetOwner(uid_t owner, gid_t group);
    // The file's status (fstat): its owner and group as made, for example.
    int Status(struct stat& status) const;
    // Flushes the file's content to the disk.
    int Sync();
    // Closes the file; an error that the system reports only at closing (of a delayed write)
    // is the close's. The file is closed whatever the result.
    int Close();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace fs932
