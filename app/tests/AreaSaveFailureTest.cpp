// [初期地区保存] replaces F_chiku.ini whole or not at all: whatever fails on the way, the file
// holds what it held (or is still absent), no temporary file is left and the warning comes.
#include "MainFormFixture.h"

#include "platform/testing/FileCallFaultScope.h"
#include "platform/testing/UnprivilegedScope.h"
#include "platform/testing/WriteLimits.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

namespace stdfs = std::filesystem;
using fs932::FileCall;

const std::string kOwnSections = "[Other]\r\nkey=value\r\n[Sorvane]\r\n地区=第一地区\r\nx=1\r\n";
// What saving the second area makes of them, and of no file.
const std::string kSavedOwnSections =
    "[Other]\r\nkey=value\r\n\r\n[Sorvane]\r\n地区=第二地区\r\nx=1\r\n\r\n";
const std::string kSavedNew = "[Sorvane]\r\n地区=第二地区\r\n\r\n";

Call SaveFailure() {
    return {Sj("ファイル操作中にエラーが発生しました。\r\nファイル名:./F_chiku.ini\r\n"
               "再度実行してください。"),
            Sj("ファイル操作エラー"), 0x40030};
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class AreaSaveTest : public MainFormTest {
protected:
    // A started window with the second area chosen.
    void StartAndChoose() {
        Start();
        Choose(Form().ComboBoxArea, 1);
    }
    // F_chiku.ini as it was before a save: the UTF-8 text, or none.
    void Put(const std::optional<std::string>& text) {
        stdfs::remove(Folder().Path("F_chiku.ini"));
        if (text) {
            Folder().WriteText("F_chiku.ini", *text);
        }
    }
    std::optional<std::string> Saved() {
        if (!stdfs::exists(Folder().Path("F_chiku.ini"))) {
            return std::nullopt;
        }
        return Folder().ReadText("F_chiku.ini");
    }
    void Save() { Click(Form().ButtonAreaSave); }
};

// The saver's groups in the cases below: its own, and one of which it is a member besides.
constexpr gid_t kSaversGroup = 65534;
constexpr gid_t kSharedGroup = 64000;
// A group of which the saver is no member.
constexpr gid_t kOtherGroup = 64001;
constexpr uid_t kSaver = UnprivilegedScope::kUser;

struct FileBeforeCase {
    const char* name;
    friend void PrintTo(const FileBeforeCase& c, std::ostream* out) { *out << c.name; }
    std::optional<std::string> before;
    std::string saved;
    std::vector<FileCall> calls; // the writes of a save
    // A group that the file (with the bits `mode`) has, which root gives it.
    std::optional<gid_t> group = std::nullopt;
    mode_t mode = 0;
};

class AreaSaveFaultTest : public AreaSaveTest,
                          public testing::WithParamInterface<FileBeforeCase> {};

// Each call that writes the new file, and puts it in place, fails in turn. The folder's flush
// is the exception: the file is in place when it comes, so a failure there changes nothing.
TEST_P(AreaSaveFaultTest, AFaultAtAnyWriteLeavesTheFileAsItWas) {
    const FileBeforeCase& c = GetParam();
    if (c.group && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give the file another group";
    }
    StartAndChoose();
    const auto put = [&] {
        Put(c.before);
        if (c.group) {
            ASSERT_EQ(::chown(Folder().Path("F_chiku.ini").c_str(), 0, *c.group), 0);
            ASSERT_EQ(::chmod(Folder().Path("F_chiku.ini").c_str(), c.mode), 0);
        }
    };
    put();
    const std::vector<std::string> entries = Entries(Folder().Dir().Path());
    std::vector<FileCallFaultScope::Record> writes;
    {
        const FileCallFaultScope record;
        Save();
        std::copy_if(record.Calls().begin(), record.Calls().end(), std::back_inserter(writes),
                     [](const auto& call) { return IsWriteSide(call.call); });
    }
    ASSERT_TRUE(messages.Calls().empty());
    ASSERT_EQ(Saved(), c.saved);
    std::vector<FileCall> calls;
    for (const auto& write : writes) {
        calls.push_back(write.call);
    }
    ASSERT_EQ(calls, c.calls);

    for (const auto& [call, path] : writes) {
        SCOPED_TRACE(testing::Message() << call << " " << path);
        put();
        messages.Clear();
        {
            const FileCallFaultScope fault(call, "", EIO);
            Save();
            ASSERT_TRUE(fault.Failed());
        }
        if (call == FileCall::SyncFolder) {
            EXPECT_TRUE(messages.Calls().empty());
            EXPECT_EQ(Saved(), c.saved);
        } else {
            EXPECT_EQ(messages.Calls(), std::vector<Call>{SaveFailure()});
            EXPECT_EQ(Saved(), c.before);
        }
        std::vector<std::string> expected = entries;
        if (!c.before && call == FileCall::SyncFolder) {
            expected.push_back("F_chiku.ini");
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(Entries(Folder().Dir().Path()), expected) << "no temporary file left";
        EXPECT_EQ(Form().ComboBoxArea->ItemIndex(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaSaveFaultTest,
    testing::Values(FileBeforeCase{"OwnSections",
                                   kOwnSections,
                                   kSavedOwnSections,
                                   {FileCall::OpenForWriting, FileCall::Create, FileCall::SetMode,
                                    FileCall::Write, FileCall::Sync, FileCall::Close,
                                    FileCall::Rename, FileCall::SyncFolder}},
                    // Root keeps a group that grants other rights than everyone gets, or fails.
                    FileBeforeCase{"OwnSectionsOfAnotherGroup",
                                   kOwnSections,
                                   kSavedOwnSections,
                                   {FileCall::OpenForWriting, FileCall::Create, FileCall::SetOwner,
                                    FileCall::SetMode, FileCall::Write, FileCall::Sync,
                                    FileCall::Close, FileCall::Rename, FileCall::SyncFolder},
                                   kOtherGroup,
                                   0640},
                    FileBeforeCase{"NoFile",
                                   std::nullopt,
                                   kSavedNew,
                                   {FileCall::Create, FileCall::Write, FileCall::Sync,
                                    FileCall::Close, FileCall::Rename, FileCall::SyncFolder}}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Limit { FullDisk, SizeLimit };

struct LimitCase {
    const char* name;
    friend void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }
    Limit limit;
    std::optional<std::string> before;
};

class AreaSaveLimitTest : public AreaSaveTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(AreaSaveLimitTest, NoRoomForTheNewFileLeavesTheOldOne) {
    const LimitCase& c = GetParam();
    StartAndChoose();
    std::optional<SmallFileSystem> small;
    std::optional<CurrentDirScope> onSmall;
    std::optional<FileSizeLimit> sizeLimit;
    if (c.limit == Limit::FullDisk) {
        if (const std::string why = WhyNoPrivateMounts(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        // The program folder on a file system of its own, entered again to be seen.
        small.emplace(Folder().Dir().Path(), 64 * 1024);
        ASSERT_TRUE(small->Mounted());
        onSmall.emplace(Folder().Dir().Path());
        Put(c.before);
        ASSERT_TRUE(small->LeaveFree(0));
    } else {
        Put(c.before);
        sizeLimit.emplace(10);
    }
    const std::vector<std::string> entries = Entries(Folder().Dir().Path());
    Save();
    sizeLimit.reset();
    EXPECT_EQ(messages.Calls(), std::vector<Call>{SaveFailure()});
    EXPECT_EQ(Saved(), c.before);
    EXPECT_EQ(Entries(Folder().Dir().Path()), entries) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaSaveLimitTest,
    testing::Values(LimitCase{"FullDiskOwnSections", Limit::FullDisk, kOwnSections},
                    LimitCase{"FullDiskNoFile", Limit::FullDisk, std::nullopt},
                    LimitCase{"SizeLimitOwnSections", Limit::SizeLimit, kOwnSections},
                    LimitCase{"SizeLimitNoFile", Limit::SizeLimit, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A user may not write the file, though the folder would let a new one replace it.
TEST_F(AreaSaveTest, AFileTheUserMayNotWriteStaysWithTheWarning) {
    StartAndChoose();
    Put(kOwnSections);
    ::chmod(Folder().Path("F_chiku.ini").c_str(), 0444);
    ::chmod(Folder().Dir().Path().c_str(), 0777);
    const std::vector<std::string> entries = Entries(Folder().Dir().Path());
    {
        const UnprivilegedScope unprivileged;
        if (!unprivileged.Unprivileged()) {
            GTEST_SKIP() << "needs a user whom file permissions bind: run as root";
        }
        Save();
    }
    EXPECT_EQ(messages.Calls(), std::vector<Call>{SaveFailure()});
    EXPECT_EQ(Saved(), kOwnSections);
    EXPECT_EQ(Mode(Folder().Path("F_chiku.ini")), 0444u);
    EXPECT_EQ(Entries(Folder().Dir().Path()), entries);
    EXPECT_EQ(Form().ComboBoxArea->ItemIndex(), 1);
}

struct OwnershipCase {
    const char* name;
    friend void PrintTo(const OwnershipCase& c, std::ostream* out) { *out << c.name; }
    bool byRoot; // else by kSaver, with its own group and kSharedGroup
    // The file before.
    uid_t owner;
    gid_t group;
    mode_t mode;
    // Saved, or the warning and the file as it was.
    bool saved;
    uid_t ownerAfter;
    gid_t groupAfter;
};

class AreaSaveOwnershipTest : public AreaSaveTest,
                              public testing::WithParamInterface<OwnershipCase> {};

// The saved file keeps its group where the saver may give it that group, its owner where the
// saver may give it away (root); otherwise it becomes the saver's. A group that cannot be kept
// fails the save, unless the file grants its group no more and no less than everyone else.
TEST_P(AreaSaveOwnershipTest, TheFileKeepsItsGroupOrTheSaveFails) {
    const OwnershipCase& c = GetParam();
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give the file another owner and group and to save as a "
                        "member of a group";
    }
    StartAndChoose();
    Put(kOwnSections);
    const std::string file = Folder().Path("F_chiku.ini");
    ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    ::chmod(Folder().Dir().Path().c_str(), 0777);
    const std::vector<std::string> entries = Entries(Folder().Dir().Path());
    {
        std::optional<UnprivilegedScope> saver;
        if (!c.byRoot) {
            saver.emplace(kSaversGroup, std::vector<gid_t>{kSharedGroup});
            ASSERT_TRUE(saver->Dropped());
        }
        Save();
    }
    if (c.saved) {
        EXPECT_TRUE(messages.Calls().empty());
        EXPECT_EQ(Saved(), kSavedOwnSections);
    } else {
        EXPECT_EQ(messages.Calls(), std::vector<Call>{SaveFailure()});
        EXPECT_EQ(Saved(), kOwnSections);
    }
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, c.ownerAfter);
    EXPECT_EQ(after.st_gid, c.groupAfter);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(Entries(Folder().Dir().Path()), entries) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaSaveOwnershipTest,
    testing::Values(
        // The group's members may go on writing it; only root may give the file away.
        OwnershipCase{"AGroupWritableFileOfAnotherUser", false, 0, kSharedGroup, 0664, true, kSaver,
                      kSharedGroup},
        OwnershipCase{"ByRoot", true, kSaver, kOtherGroup, 0640, true, kSaver, kOtherGroup},
        // The saver's group would get what the other group had, and its members lose it.
        OwnershipCase{"TheSaversOwnFileOfAGroupItIsNotIn", false, kSaver, kOtherGroup, 0640, false,
                      kSaver, kOtherGroup},
        OwnershipCase{"WritableToAllButReadOnlyToItsGroup", false, 0, kOtherGroup, 0646, false, 0,
                      kOtherGroup},
        // Whichever group it has, the file grants the same to all but its owner.
        OwnershipCase{"WritableToAll", false, 0, kOtherGroup, 0666, true, kSaver, kSaversGroup}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
    const char* name;
    friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }
    int before; // the file's bits, -1 for no file
    mode_t umask;
    unsigned after;
};

class AreaSaveModeTest : public AreaSaveTest, public testing::WithParamInterface<ModeCase> {};

// The replaced file keeps its bits; a new one gets those of a plain creation.
TEST_P(AreaSaveModeTest, TheFileHasTheBitsItHadOrThoseOfACreation) {
    const ModeCase& c = GetParam();
    StartAndChoose();
    if (c.before >= 0) {
        Put(kOwnSections);
        ::chmod(Folder().Path("F_chiku.ini").c_str(), static_cast<mode_t>(c.before));
    } else {
        Put(std::nullopt);
    }
    const mode_t previous = ::umask(c.umask);
    Save();
    ::umask(previous);
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_EQ(Saved(), c.before >= 0 ? kSavedOwnSections : kSavedNew);
    EXPECT_EQ(Mode(Folder().Path("F_chiku.ini")), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaSaveModeTest,
                         testing::Values(ModeCase{"GroupReadable", 0640, 022, 0640},
                                         ModeCase{"OwnerOnly", 0600, 022, 0600},
                                         ModeCase{"GroupWritable", 0664, 077, 0664},
                                         ModeCase{"NewUmask022", -1, 022, 0644},
                                         ModeCase{"NewUmask027", -1, 027, 0640}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain of relative links: F_chiku.ini -> settings/area.ini -> ../store/chiku.ini. The links
// stay as they are and the file at the end gets the content; a link to nothing yet makes the
// file it names.
TEST_F(AreaSaveTest, ALinkedFileGetsTheContentAndTheLinksStay) {
    StartAndChoose();
    Put(std::nullopt);
    Folder().Dir().MakeFolder("settings");
    Folder().WriteText("store/chiku.ini", kOwnSections);
    stdfs::create_symlink("settings/area.ini", Folder().Path("F_chiku.ini"));
    stdfs::create_symlink("../store/chiku.ini", Folder().Path("settings/area.ini"));
    const std::vector<std::string> entries = Entries(Folder().Dir().Path());
    Save();
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_EQ(stdfs::read_symlink(Folder().Path("F_chiku.ini")), "settings/area.ini");
    EXPECT_EQ(stdfs::read_symlink(Folder().Path("settings/area.ini")), "../store/chiku.ini");
    EXPECT_EQ(Folder().ReadText("store/chiku.ini"), kSavedOwnSections);
    EXPECT_EQ(Entries(Folder().Dir().Path()), entries);
    EXPECT_EQ(Entries(Folder().Path("settings")), std::vector<std::string>{"area.ini"});
    EXPECT_EQ(Entries(Folder().Path("store")), std::vector<std::string>{"chiku.ini"});

    stdfs::remove(Folder().Path("store/chiku.ini"));
    Save();
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_TRUE(stdfs::is_symlink(Folder().Path("F_chiku.ini")));
    EXPECT_EQ(Folder().ReadText("store/chiku.ini"), kSavedNew);
}

} // namespace
