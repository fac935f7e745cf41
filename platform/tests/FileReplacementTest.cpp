// Replacing a file whole where its path is no plain file: links are followed to the file they
// lead to, and what cannot be replaced by a plain file stays as it is.
#include "platform/FileSystem.h"
#include "platform/testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace stdfs = std::filesystem;

TEST(FileReplacementTest, AnAbsoluteLinkLeadsToItsFileAndStays) {
    TempDir dir;
    dir.Write("real/F.ini", "old");
    stdfs::create_symlink(dir / "real/F.ini", dir / "F.ini");
    ASSERT_TRUE(fs932::WriteFileBytes(AnsiString(dir / "F.ini"), "new"));
    EXPECT_EQ(stdfs::read_symlink(dir / "F.ini"), dir / "real/F.ini");
    EXPECT_EQ(dir.Read("real/F.ini"), "new");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir / "real"), stdfs::directory_iterator()),
              1);
}

// A loop of links, a folder and a named pipe: nothing is written, nothing replaced, nothing
// left beside them, and the pipe (which no reader opens) does not hold the write up.
TEST(FileReplacementTest, WhatIsNoPlainFileIsNotReplaced) {
    TempDir dir;
    stdfs::create_symlink("b.ini", dir / "a.ini");
    stdfs::create_symlink("a.ini", dir / "b.ini");
    dir.MakeFolder("folder.ini");
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    for (const char* name : {"a.ini", "folder.ini", "pipe.ini"}) {
        EXPECT_FALSE(fs932::WriteFileBytes(AnsiString(dir / name), "new")) << name;
    }
    EXPECT_EQ(stdfs::read_symlink(dir / "a.ini"), "b.ini");
    EXPECT_TRUE(stdfs::is_directory(dir / "folder.ini"));
    EXPECT_TRUE(stdfs::is_fifo(dir / "pipe.ini"));
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir.Path()), stdfs::directory_iterator()), 4);
}

} // namespace
