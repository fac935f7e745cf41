#pragma once

#include <cstdint>
#include <string>
#include <sys/resource.h>

// Conditions under which writes fail, made only for what a test owns: a file-size limit of the
// test's own process, and mounts on the test's own folders inside the private mount namespace of
// the test program's own process table, where no other process of the machine sees them.

// Lowers this process's file-size limit (RLIMIT_FSIZE) while it lives. Writes past it fail with
// EFBIG: the signal that would end the process (SIGXFSZ) is ignored from the first limit on, as
// both programs ignore it. Processes started meanwhile inherit the limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

// Why a test that mounts file systems of its own skips here, or the empty text when it can: it
// needs the private mount namespace of a process table of its own (ProcessIsolation.h) and the
// right to mount in it (root; a user other than root gives up every capability there).
std::string WhyNoPrivateMounts();

// A file system of its own (tmpfs) of `bytes` (whole pages) mounted on `folder` while it lives;
// the folder's own content is hidden meanwhile and shows again afterwards. Call only where
// WhyNoPrivateMounts() is empty.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& folder, std::uint64_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    // Bytes that files can still take (whole pages).
    std::uint64_t Free() const;
    // Writes a filler file ("filler" in the folder) so that `bytes` (whole pages) stay free.
    bool LeaveFree(std::uint64_t bytes) const;

private:
    std::string folder_;
    bool mounted_ = false;
};

// `folder` read-only (a read-only bind mount of itself) while it lives: every write, creation,
// deletion or rename in it fails with EROFS, for root too. Call only where WhyNoPrivateMounts()
// is empty.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};
