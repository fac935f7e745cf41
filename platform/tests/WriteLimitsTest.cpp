// The write-failure conditions that tests make for their own folders and process fail writes as
// a full disk, a read-only mount and a file-size limit do on a user's machine.
#include "platform/testing/WriteLimits.h"
#include "platform/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The errno of writing `size` bytes to a new file at `path`, 0 when all of them were written.
int WriteError(const std::string& path, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno;
    }
    const std::string bytes(size, 'x');
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    const int error = written < 0 ? errno : 0;
    ::close(fd);
    return written == static_cast<ssize_t>(size) ? 0 : (error != 0 ? error : -1);
}

TEST(WriteLimitsTest, ASizeLimitFailsTheWritePastItWithoutEndingTheProcess) {
    TempDir dir;
    {
        const FileSizeLimit limit(1000);
        EXPECT_EQ(WriteError(dir / "big", 1001), -1) << "cut at the limit";
        EXPECT_EQ(WriteError(dir / "past", 0), 0);
        const int fd = ::open((dir / "past").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, std::string(1000, 'x').data(), 1000), 1000);
        errno = 0;
        EXPECT_EQ(::write(fd, "x", 1), -1);
        EXPECT_EQ(errno, EFBIG);
        ::close(fd);
    }
    EXPECT_EQ(WriteError(dir / "after", 100000), 0) << "the limit goes with its scope";
}

TEST(WriteLimitsTest, AFullFileSystemAndAReadOnlyFolderFailWritesThere) {
    if (const std::string why = WhyNoPrivateMounts(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    dir.MakeFolder("small");
    dir.Write("kept/old.txt", "old");
    {
        const SmallFileSystem small(dir / "small", 64 * 1024);
        ASSERT_TRUE(small.Mounted());
        ASSERT_TRUE(small.LeaveFree(8192));
        EXPECT_EQ(WriteError(dir / "small/fits", 8192), 0);
        EXPECT_EQ(WriteError(dir / "small/no_room", 1), ENOSPC);
    }
    EXPECT_FALSE(dir.Exists("small/fits")) << "gone with its file system";
    {
        const ReadOnlyFolder readOnly(dir / "kept");
        ASSERT_TRUE(readOnly.Mounted());
        EXPECT_EQ(WriteError(dir / "kept/new.txt", 1), EROFS);
        EXPECT_NE(::unlink((dir / "kept/old.txt").c_str()), 0);
        EXPECT_EQ(dir.Read("kept/old.txt"), "old");
    }
    EXPECT_EQ(WriteError(dir / "kept/new.txt", 1), 0) << "writable again afterwards";
}

} // namespace
