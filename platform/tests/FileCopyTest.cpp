// A copy replaces its target whole or not at all: under a full disk, a file-size limit or a
// read-only folder it fails, and the target stays as it was.
#include "platform/FileCopy.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/WriteLimits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;

// Gives a shell script padded with '#' to exactly `size` bytes; a size below 10 would cut its
// first line.
std::string Program(std::size_t size) {
    std::string bytes = "#!/bin/sh\n";
    bytes.resize(size, '#');
    return bytes;
}

// Lists the names directly in the folder, to show that no temporary file is left beside the
// target.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

unsigned Mode(const std::string& path) {
    struct stat info {};
    // A failed lstat is a test failure and leaves the mode 0; lstat reports on a link itself, not
    // on where it leads.
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(FileCopyTest, ReplacesTheTargetWithTheBytesAndPermissionsOfTheSource) {
    TempDir dir;
    // 200 KiB plus 3 bytes, so the last block of the copy is a partial one.
    const std::string source = dir.Write("checker.exe", Program(200 * 1024 + 3));
    ::chmod(source.c_str(), 0750);
    const std::string elsewhere = dir.Write("elsewhere.txt", "elsewhere");
    const struct {
        const char* label;
        std::function<void(const std::string& target)> plant;
    } cases[] = {
        {"Nothing", [](const std::string&) {}},
        {"AnEarlierCopy",
         [&](const std::string& target) {
             // The earlier copy is longer than the source, so a copy that only overwrote would
             // leave its tail; its mode 0600 must become 0750.
             dir.Write("copy.exe", "an earlier, longer copy of the checker" + Program(300 * 1024));
             ::chmod(target.c_str(), 0600);
         }},
        {"ASymbolicLink",
         [&](const std::string& target) {
             // The link must be replaced by a plain file, while the file it leads to keeps its
             // text.
             ASSERT_EQ(::symlink(elsewhere.c_str(), target.c_str()), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string target = dir / "copy.exe";
        ::unlink(target.c_str());
        c.plant(target);
        EXPECT_TRUE(fs932::CopyFileReplacing(AnsiString(source), AnsiString(target)));
        EXPECT_EQ(ReadWholeFile(target), ReadWholeFile(source));
        EXPECT_FALSE(stdfs::is_symlink(target));
        EXPECT_EQ(Mode(target), 0750u);
        EXPECT_EQ(ReadWholeFile(elsewhere), "elsewhere");
        // Only the three planted names remain, so no temporary file is left behind.
        EXPECT_EQ(Names(dir.Path()),
                  (std::set<std::string>{"checker.exe", "copy.exe", "elsewhere.txt"}));
    }
}

// What stands at the source path: a program file, nothing, or a folder.
enum class Source { Program, Missing, Folder };

// How a copy fails. `condition` makes it for the folder that holds the source and the target,
// calling `lay` to put them there at the right moment; it answers what keeps the condition
// alive, or nothing with the reason in `skip` when it cannot be made here.
struct FailureCase {
    const char* label;
    Source source;
    std::size_t sourceSize;
    std::function<std::shared_ptr<void>(const std::string& folder, const std::function<void()>& lay,
                                        std::string& skip)>
        condition;
};

// Lets gtest print a parameter by its label in failure messages.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.label;
}

class FileCopyFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FileCopyFailureTest, AFailedCopyLeavesTheTargetAsItWasAndNothingElse) {
    const FailureCase& c = GetParam();
    TempDir dir;
    const std::string folder = dir.MakeFolder("folder");
    const std::string source = folder + "/checker.exe";
    const std::string target = folder + "/copy.exe";
    // Writes the source by its kind and a target "an earlier copy" with mode 0700; the condition
    // decides when this runs.
    const auto lay = [&] {
        if (c.source == Source::Program) {
            dir.Write("folder/checker.exe", Program(c.sourceSize));
        } else if (c.source == Source::Folder) {
            dir.MakeFolder("folder/checker.exe");
        }
        dir.Write("folder/copy.exe", "an earlier copy");
        ::chmod(target.c_str(), 0700);
    };
    std::string skip;
    // The condition stays in force until the test ends; the shared_ptr<void> still runs its type's
    // destructor.
    const std::shared_ptr<void> condition = c.condition(folder, lay, skip);
    if (!skip.empty()) {
        GTEST_SKIP() << skip;
    }
    // A null result with no skip reason means the condition was not made, which fails the test.
    ASSERT_TRUE(condition);
    // Taken after laying out, so it holds the source and the target but no temporary file.
    const std::set<std::string> before = Names(folder);
    EXPECT_FALSE(fs932::CopyFileReplacing(AnsiString(source), AnsiString(target)));
    EXPECT_EQ(ReadWholeFile(target), "an earlier copy");
    EXPECT_EQ(Mode(target), 0700u);
    EXPECT_EQ(Names(folder), before) << "the new file is gone";
}

// The failure lies in the source itself, so nothing needs holding; a non-null placeholder passes
// the check at 464.
std::shared_ptr<void> LaidOut(const std::string&, const std::function<void()>& lay, std::string&) {
    lay();
    return std::make_shared<int>(0);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, FileCopyFailureTest,
    testing::Values(
        FailureCase{"ASizeLimitBelowTheSource", Source::Program, 64 * 1024 + 1,
                    [](const std::string&, const std::function<void()>& lay, std::string&) {
                        lay();
                        // A limit of 16 KiB, well below the 64 KiB plus 1 of the source, which is
                        // already written.
                        return std::shared_ptr<void>(std::make_shared<FileSizeLimit>(16 * 1024));
                    }},
        // Room for two of the source's three pages.
        FailureCase{"NoRoomForTheWholeCopy", Source::Program, 3 * 4096,
                    [](const std::string& folder, const std::function<void()>& lay,
                       std::string& skip) -> std::shared_ptr<void> {
                        skip = WhyNoPrivateMounts();
                        if (!skip.empty()) {
                            return nullptr;
                        }
                        // Mounted before laying out, or the files would be hidden under the mount.
                        auto small = std::make_shared<SmallFileSystem>(folder, 256 * 1024);
                        if (!small->Mounted()) {
                            return nullptr;
                        }
                        lay();
                        // Null when the filler cannot bring the free space to exactly 8192 bytes.
                        return small->LeaveFree(2 * 4096) ? small : nullptr;
                    }},
        FailureCase{"AReadOnlyFolder", Source::Program, 100,
                    [](const std::string& folder, const std::function<void()>& lay,
                       std::string& skip) -> std::shared_ptr<void> {
                        skip = WhyNoPrivateMounts();
                        if (!skip.empty()) {
                            return nullptr;
                        }
                        // Laid out first, since nothing can be written after the folder turns
                        // read-only.
                        lay();
                        auto readOnly = std::make_shared<ReadOnlyFolder>(folder);
                        return readOnly->Mounted() ? readOnly : nullptr;
                    }},
        FailureCase{"NoSource", Source::Missing, 0, LaidOut},
        FailureCase{"ASourceThatIsAFolder", Source::Folder, 0, LaidOut}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

} // namespace
