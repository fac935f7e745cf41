// The start-up on the sample kit when a working copy cannot be written whole, or its table
// cannot be read: no table is loaded, every copy the start-up made is deleted, the message
// names each failed table with the reason, and the program ends with a failure status.
#include "MainFormFixture.h"

#include "model/CAreaData.h"
#include "model/CipherKey.h"

#include "platform/testing/FileCallFaultScope.h"
#include "platform/testing/UnprivilegedScope.h"
#include "platform/testing/WriteLimits.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;
using fs932::FileCall;

const std::string kHead = "以下の、処分場判定に必要な\r\nデータの読み込みに失敗しました。\r\n\r\n";
const std::string kTail = "\r\nツールを終了します。";

const std::string kNoRoom = "ディスクの空き容量が足りません";
const std::string kSizeLimit = "ファイルサイズの上限を超えています";
const std::string kNotWritable = "datフォルダに書き込めません";
const std::string kUnreadable = "ファイルを読み込めません";
const std::string kWriteFailed = "作業ファイルを書き込めません";

// The kit's tables in the order the start-up deciphers them.
const char* const kKitTables[] = {
    "EA01_地区.csv",       "ER01_労務単価.csv",     "ES22_損料.csv",
    "ES24_機械損料.csv",   "ET02_各種一次製品.csv", "ET19_処理料金.csv",
    "EC01_処分場座標.csv", "EB01_距離帯.ini",       "ESP2_施工パッケージ.csv"};

Call LoadFailure(const std::string& lines) {
    return {Sj(kHead + lines + kTail), Sj("ファイル読み込みエラー"), 0x40030};
}

std::string Line(const std::string& table, const std::string& reason) {
    return table + "（" + reason + "）\r\n";
}

// Every table with the same reason.
std::string AllTables(const std::string& reason) {
    std::string lines;
    for (const char* table : kKitTables) {
        lines += Line(table, reason);
    }
    return lines;
}

class KitStartTest : public MainFormTest {
protected:
    void CreateOnKit() {
        ProgramFolder::Options options;
        options.sampleKit = true;
        Create(options);
        tables_ = Tables();
        ASSERT_EQ(tables_.size(), std::size(kKitTables));
    }

    // The enciphered tables of dat/, by name.
    std::map<std::string, std::string> Tables() {
        std::map<std::string, std::string> tables;
        for (const char* name : kKitTables) {
            tables[name] = ReadWholeFile(Folder().Path(std::string("dat/") + name));
        }
        return tables;
    }

    // The start-up ended with the load-failure message listing `lines` (after any messages
    // that came before it), before any table was loaded; the enciphered tables are unchanged
    // and the program's entry ends with a failure status.
    void ExpectEndedBeforeLoading(const std::string& lines) {
        ASSERT_FALSE(messages.Calls().empty());
        EXPECT_EQ(messages.Calls().back(), LoadFailure(lines));
        EXPECT_TRUE(Form().QuitRequested());
        EXPECT_EQ(Form().AreaData->GetCount(), 0) << "no table loaded";
        EXPECT_EQ(Form().ComboBoxArea->Count(), 0);
        EXPECT_NE(Form().ExitCode(), 0);
        EXPECT_EQ(Tables(), tables_) << "the enciphered tables are unchanged";
    }

    std::map<std::string, std::string> tables_;
};

TEST_F(KitStartTest, WithRoomEveryTableLoadsAsBefore) {
    CreateOnKit();
    Form().FormCreate(&Form());
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_FALSE(Form().QuitRequested());
    EXPECT_EQ(Form().ExitCode(), 0);
    EXPECT_EQ(Form().ComboBoxArea->Count(), 10);
    EXPECT_TRUE(Folder().WorkingCopies().empty());
    EXPECT_EQ(Tables(), tables_);
}

struct InjectedFaultCase {
    const char* name;
    friend void PrintTo(const InjectedFaultCase& c, std::ostream* out) { *out << c.name; }
    FileCall call;
    const char* pathPart; // the working copy's code, or the enciphered file's for reads
    int error;
    int occurrence;
    const char* table;
    const std::string& reason;
};

class InjectedFaultTest : public KitStartTest,
                          public testing::WithParamInterface<InjectedFaultCase> {};

TEST_P(InjectedFaultTest, TheTableFailsAndNothingIsLoaded) {
    const InjectedFaultCase& c = GetParam();
    CreateOnKit();
    {
        const FileCallFaultScope fault(c.call, c.pathPart, c.error, c.occurrence);
        Form().FormCreate(&Form());
        EXPECT_TRUE(fault.Failed()) << "the call to fail never came";
    }
    ExpectEndedBeforeLoading(Line(c.table, c.reason));
    EXPECT_EQ(messages.Calls().size(), 1u);
    EXPECT_TRUE(Folder().WorkingCopies().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, InjectedFaultTest,
                         testing::Values(
                             // The last table: each call that writes its copy.
                             InjectedFaultCase{"LastOldCopyStays", FileCall::Remove, "DSP2", EPERM,
                                               1, "ESP2_施工パッケージ.csv", kNotWritable},
                             InjectedFaultCase{"LastCreateNoRoom", FileCall::Create, "DSP2", ENOSPC,
                                               1, "ESP2_施工パッケージ.csv", kNoRoom},
                             InjectedFaultCase{"LastCreateReadOnly", FileCall::Create, "DSP2",
                                               EROFS, 1, "ESP2_施工パッケージ.csv", kNotWritable},
                             InjectedFaultCase{"LastWriteQuota", FileCall::Write, "DSP2", EDQUOT, 1,
                                               "ESP2_施工パッケージ.csv", kNoRoom},
                             InjectedFaultCase{"LastWriteSizeLimit", FileCall::Write, "DSP2", EFBIG,
                                               1, "ESP2_施工パッケージ.csv", kSizeLimit},
                             InjectedFaultCase{"LastWriteIo", FileCall::Write, "DSP2", EIO, 1,
                                               "ESP2_施工パッケージ.csv", kWriteFailed},
                             InjectedFaultCase{"LastCloseIo", FileCall::Close, "DSP2", EIO, 1,
                                               "ESP2_施工パッケージ.csv", kWriteFailed},
                             InjectedFaultCase{"LastCloseNoRoom", FileCall::Close, "DSP2", ENOSPC,
                                               1, "ESP2_施工パッケージ.csv", kNoRoom},
                             // The first table and one in between.
                             InjectedFaultCase{"FirstCreateAccess", FileCall::Create, "DA01",
                                               EACCES, 1, "EA01_地区.csv", kNotWritable},
                             InjectedFaultCase{"FirstWriteNoRoom", FileCall::Write, "DA01", ENOSPC,
                                               1, "EA01_地区.csv", kNoRoom},
                             InjectedFaultCase{"FeesWritePermission", FileCall::Write, "DT19",
                                               EPERM, 1, "ET19_処理料金.csv", kNotWritable},
                             InjectedFaultCase{"FeesCloseSizeLimit", FileCall::Close, "DT19", EFBIG,
                                               1, "ET19_処理料金.csv", kSizeLimit},
                             // A read error after the first block was read and written.
                             InjectedFaultCase{"FeesReadError", FileCall::Read, "ET19", EIO, 2,
                                               "ET19_処理料金.csv", kUnreadable}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table that exists but cannot be opened shows its read-failure message, as before, and then
// fails the start-up like a copy that cannot be written.
TEST_F(KitStartTest, AnUnopenableTableShowsItsReadFailureAndNothingIsLoaded) {
    CreateOnKit();
    {
        const FileCallFaultScope fault(FileCall::OpenForReading, "ESP2", EACCES);
        Form().FormCreate(&Form());
    }
    ASSERT_EQ(messages.Calls().size(), 2u);
    EXPECT_EQ(messages.Calls()[0],
              (Call{Sj("ファイルの読み込みに失敗しました。\nファイル名：P2_施工パッケージ.csv"),
                    Sj("ファイル読み込み失敗"), 0x30}));
    ExpectEndedBeforeLoading(Line("ESP2_施工パッケージ.csv", kUnreadable));
    EXPECT_TRUE(Folder().WorkingCopies().empty());
}

// Each call that writes a working copy, of every table, fails in turn.
TEST_F(KitStartTest, AFaultAtAnyWriteOfAnyCopyFailsItsTable) {
    std::vector<FileCallFaultScope::Record> writes;
    {
        CreateOnKit();
        const FileCallFaultScope record;
        Form().FormCreate(&Form());
        ASSERT_TRUE(messages.Calls().empty());
        // The copies' deletion at the end of the start-up, after each was closed, writes none.
        std::set<std::string> closed;
        for (const auto& call : record.Calls()) {
            if (call.call == FileCall::Close) {
                closed.insert(call.path);
            }
            // The data folder's only: the user's lock is taken before any of them.
            if (IsWriteSide(call.call) && call.path.starts_with("./dat/") &&
                !(call.call == FileCall::Remove && closed.count(call.path) != 0)) {
                writes.push_back(call);
            }
        }
    }
    // Per table: the old copy's removal, the creation, the writes, the close.
    std::map<std::string, std::set<FileCall>> callsPerCopy;
    for (const auto& [call, path] : writes) {
        callsPerCopy[stdfs::path(path).filename().string()].insert(call);
    }
    ASSERT_EQ(callsPerCopy.size(), std::size(kKitTables));
    for (const auto& [copy, calls] : callsPerCopy) {
        EXPECT_EQ(calls, (std::set<FileCall>{FileCall::Remove, FileCall::Create, FileCall::Write,
                                             FileCall::Close}))
            << copy;
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const auto& [call, path] = writes[i];
        SCOPED_TRACE(testing::Message() << call << " " << path);
        const int occurrence = static_cast<int>(std::count(
            writes.begin(), writes.begin() + static_cast<std::ptrdiff_t>(i) + 1, writes[i]));
        messages.Clear();
        CreateOnKit();
        {
            const FileCallFaultScope fault(call, path, EIO, occurrence);
            Form().FormCreate(&Form());
            ASSERT_TRUE(fault.Failed());
        }
        // The table is named by its enciphered file: the copy's name with its "D" an "E".
        std::string table = stdfs::path(path).filename().string();
        table[0] = 'E';
        ExpectEndedBeforeLoading(
            Line(table, call == FileCall::Remove ? kNotWritable : kWriteFailed));
        EXPECT_TRUE(Folder().WorkingCopies().empty());
    }
}

// Room for every copy but a part of the last, the largest.
TEST_F(KitStartTest, AFullDiskCutsTheLastCopyAndNothingIsLoaded) {
    if (const std::string why = WhyNoPrivateMounts(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    CreateOnKit();
    const long page = ::sysconf(_SC_PAGESIZE);
    auto pages = [&](const std::string& bytes) {
        return (static_cast<std::uint64_t>(bytes.size()) + page - 1) / page;
    };
    std::uint64_t allButLast = 0;
    for (const char* name : kKitTables) {
        allButLast += name == std::string(kKitTables[8]) ? 0 : pages(tables_[name]);
    }
    const std::uint64_t last = pages(tables_[kKitTables[8]]);
    ASSERT_GE(last, 3u) << "the last table is several pages long";

    // The data folder on a small file system of its own, holding what it held.
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::directory_iterator(Folder().Path("dat"))) {
        files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    }
    const SmallFileSystem small(Folder().Path("dat"), 4 * 1024 * 1024);
    ASSERT_TRUE(small.Mounted());
    for (const auto& [name, bytes] : files) {
        Folder().Dir().Write("dat/" + name, bytes);
    }
    ASSERT_TRUE(small.LeaveFree((allButLast + last / 2) * page));

    Form().FormCreate(&Form());
    ExpectEndedBeforeLoading(Line("ESP2_施工パッケージ.csv", kNoRoom));
    EXPECT_EQ(messages.Calls().size(), 1u);
    EXPECT_TRUE(Folder().WorkingCopies().empty());
}

TEST_F(KitStartTest, ASizeLimitBelowTheLargestCopyFailsItsTable) {
    CreateOnKit();
    // Above every table but the last.
    const std::size_t limit = tables_[kKitTables[8]].size() - 1000;
    for (const char* name : kKitTables) {
        ASSERT_TRUE(name == std::string(kKitTables[8]) || tables_[name].size() < limit) << name;
    }
    {
        const FileSizeLimit sizeLimit(limit);
        Form().FormCreate(&Form());
    }
    ExpectEndedBeforeLoading(Line("ESP2_施工パッケージ.csv", kSizeLimit));
    EXPECT_EQ(messages.Calls().size(), 1u);
    EXPECT_TRUE(Folder().WorkingCopies().empty());
}

// An interrupted earlier start left the plain copies of every table, one of them older than
// its table, in a data folder that cannot be written now: no copy can be made new, so none is
// loaded, and the old ones stay as they were.
TEST_F(KitStartTest, OldCopiesInAReadOnlyDataFolderAreNotLoaded) {
    if (const std::string why = WhyNoPrivateMounts(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    CreateOnKit();
    std::map<std::string, std::string> oldCopies;
    for (const auto& [name, bytes] : tables_) {
        std::string plain = bytes;
        RunningKey().Apply(plain.data(), plain.size());
        oldCopies["D" + name.substr(1)] = plain;
    }
    oldCopies["DR01_労務単価.csv"] = Sj("労務単価\r\n運転手(一般),99999\r\n").str();
    for (const auto& [name, bytes] : oldCopies) {
        Folder().Dir().Write("dat/" + name, bytes);
    }
    const ReadOnlyFolder readOnly(Folder().Path("dat"));
    ASSERT_TRUE(readOnly.Mounted());

    Form().FormCreate(&Form());
    ExpectEndedBeforeLoading(AllTables(kNotWritable));
    EXPECT_EQ(messages.Calls().size(), 1u);
    for (const auto& [name, bytes] : oldCopies) {
        EXPECT_EQ(ReadWholeFile(Folder().Path("dat/" + name)), bytes) << name;
    }
    EXPECT_EQ(Folder().WorkingCopies().size(), oldCopies.size()) << "no other copy";
}

// A program folder installed by another user (here root), started by a user who may not write
// it.
TEST_F(KitStartTest, ADataFolderTheUserMayNotWriteFailsEveryTable) {
    CreateOnKit();
    ::chmod(Folder().Dir().Path().c_str(), 0755);
    ::chmod(Folder().Path("dat").c_str(), 0755);
    {
        const UnprivilegedScope unprivileged;
        if (!unprivileged.Unprivileged()) {
            GTEST_SKIP() << "needs a user who may not write the data folder: run as root";
        }
        Form().FormCreate(&Form());
    }
    ExpectEndedBeforeLoading(AllTables(kNotWritable));
    EXPECT_EQ(messages.Calls().size(), 1u);
    EXPECT_TRUE(Folder().WorkingCopies().empty());
}

// An old copy that the start-up cannot remove (here one of another user in a shared folder
// whose sticky bit keeps it) is never what a table is loaded from, though the new copy is
// whole.
TEST_F(KitStartTest, AnOldCopyThatCannotBeRemovedFailsItsTable) {
    CreateOnKit();
    const std::string old = "DT02_old.csv";
    Folder().Dir().Write("dat/" + old, "old prices\r\n");
    ::chmod(Folder().Dir().Path().c_str(), 0755);
    ::chmod(Folder().Path("dat").c_str(), 01777);
    {
        const UnprivilegedScope unprivileged;
        if (!unprivileged.Unprivileged()) {
            GTEST_SKIP() << "needs a second user to own the old copy: run as root";
        }
        Form().FormCreate(&Form());
    }
    ExpectEndedBeforeLoading(Line("ET02_各種一次製品.csv", kNotWritable));
    EXPECT_EQ(messages.Calls().size(), 1u);
    EXPECT_EQ(Folder().WorkingCopies(), std::vector<std::string>{old});
}

} // namespace
