#include "MainFormFixture.h"

#include "model/SharedConstants.h"

#include "platform/Process.h"
#include "platform/Shell.h"
#include "platform/UserLock.h"
#include "platform/testing/EnvironmentScope.h"
#include "platform/testing/OtherUserProcess.h"
#include "platform/testing/ProcessTesting.h"
#include "platform/testing/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;

bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// A running copy of a long-sleeping program under a name of the test's choice, started from
// `folder`; ended when the object goes. Several may share a name from different folders.
class NamedProcess {
public:
    NamedProcess(const std::string& folder, const std::string& name) {
        const std::vector<std::uint32_t> before = ProcessIdsNamed(AnsiString(name));
        const std::string path = folder + "/" + name;
        stdfs::copy_file("/bin/sleep", path);
        if (StartDetached(AnsiString(path), {"60"})) {
            WaitUntil([&] {
                for (std::uint32_t id : ProcessIdsNamed(AnsiString(name))) {
                    if (std::find(before.begin(), before.end(), id) == before.end()) {
                        id_ = id;
                    }
                }
                return id_ != 0;
            });
        }
    }
    ~NamedProcess() {
        if (id_ != 0) {
            TerminateProcessById(id_);
        }
    }
    NamedProcess(const NamedProcess&) = delete;
    NamedProcess& operator=(const NamedProcess&) = delete;

    bool Running() const {
        const std::vector<ProcessEntry> all = ProcessSnapshot();
        return id_ != 0 && std::any_of(all.begin(), all.end(),
                                       [&](const ProcessEntry& entry) { return entry.id == id_; });
    }
    std::uint32_t Id() const { return id_; }

private:
    std::uint32_t id_ = 0;
};

const char* const kUpdateChecker = "#!/bin/sh\necho started > started.txt\n";

// The group of the program's locks, as the program names it.
const char* const kLockGroup = "vakrel";

// The file of the lock of the program's name `name` in the user's runtime folder, which every
// test program has of its own.
std::string LockFileOf(const std::string& name) {
    return UserLockFile(kLockGroup, name).value_or("");
}

// The window's program is the stand-in, started while another instance holds the program's
// lock: this start refuses.
TEST_F(MainFormTest, ASecondInstanceShowsTheRefusalAndEndsWithoutTouchingAnything) {
    Create();
    Folder().Dir().Write("lumbrixon/lumbrixon.exe", kUpdateChecker);
    stdfs::permissions(Folder().Path("lumbrixon/lumbrixon.exe"), stdfs::perms::owner_exec,
                       stdfs::perm_options::add);
    const std::string name = "Vakrel_R5_instance_test.exe";
    Folder().Dir().Write(name, "");
    // Held by the test from a descriptor of its own, as a running instance holds it.
    const UserLockAttempt first = TryUserLock(kLockGroup, name);
    ASSERT_EQ(first.result, UserLockResult::Acquired);

    Form().FormCreate(&Form());

    ASSERT_EQ(messages.Calls().size(), 1u);
    EXPECT_EQ(messages.Calls()[0],
              (Call{Sj("SorvaneProの多重起動は出来ません。\r\nSorvaneProを終了します。"),
                    Sj("多重起動"), 0x40030}));
    EXPECT_TRUE(Form().QuitRequested());
    EXPECT_EQ(Utf8(Form().LabelVerJa->Caption()), "未設定");
    EXPECT_EQ(Form().ComboBoxArea->Count(), 0);
    EXPECT_TRUE(Folder().WorkingCopies().empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Folder().Dir().Exists("started.txt")) << "the update checker is not started";
}

// The update checker that the instance starts keeps running after it, as a user may leave it
// open: it must not keep the lock, which goes with the window that took it.
TEST_F(MainFormTest, TheLockGoesWithTheWindowThatHoldsIt) {
    Create();
    Folder().Dir().Write("lumbrixon/lumbrixon.exe",
                         "#!/bin/sh\necho $$ >> started.txt\nexec sleep 60\n");
    stdfs::permissions(Folder().Path("lumbrixon/lumbrixon.exe"), stdfs::perms::owner_exec,
                       stdfs::perm_options::add);
    struct Enders {
        const ProgramFolder& folder;
        ~Enders() {
            std::istringstream ids(folder.Dir().Read("started.txt"));
            for (std::uint32_t id = 0; ids >> id;) {
                TerminateProcessById(id);
            }
        }
    } enders{Folder()};
    const std::string name = "Vakrel_R5_lock_test.exe";
    Folder().Dir().Write(name, "");

    Form().FormCreate(&Form());
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_TRUE(FlockHeld(LockFileOf(name))) << "the running instance holds the program's lock";
    ASSERT_TRUE(WaitUntil([&] { return !Folder().Dir().Read("started.txt").empty(); }))
        << "the update checker started";

    Restart();
    EXPECT_TRUE(messages.Calls().empty()) << "the next start goes on";
    EXPECT_FALSE(Form().QuitRequested());
    EXPECT_GT(Form().ComboBoxArea->Count(), 0);
    EXPECT_TRUE(FlockHeld(LockFileOf(name)));
    EXPECT_TRUE(WaitUntil([&] {
        const std::string ids = Folder().Dir().Read("started.txt");
        return std::count(ids.begin(), ids.end(), '\n') == 2;
    })) << "the second update checker started";
}

// Lock places that the program must not use, as the environment names them or as someone left
// them there, in a folder of the test's own that stands for the runtime folder and the
// temporary folder.
struct UnsafePlaces {
    const char* what;
    // Makes the places in `root`; `elsewhere` is a private folder of the user's own that links
    // lead to.
    void (*make)(const std::string& root, const std::string& elsewhere);
    bool needsRoot = false;
};

void PrintTo(const UnsafePlaces& places, std::ostream* out) {
    *out << places.what;
}

// The user's folder of the program's locks in the temporary folder `root`.
std::string TemporaryLocks(const std::string& root) {
    return root + "/" + kLockGroup + "-" + std::to_string(::getuid());
}

void MakeFolder(const std::string& path, mode_t mode, uid_t owner = ::getuid()) {
    ::mkdir(path.c_str(), 0700);
    ::chmod(path.c_str(), mode);
    if (owner != ::getuid()) {
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    }
}

const UnsafePlaces kUnsafePlaces[] = {
    {"links to a folder of the user's own",
     [](const std::string& root, const std::string& elsewhere) {
         stdfs::create_directory_symlink(elsewhere, root + "/runtime");
         stdfs::create_directory_symlink(elsewhere, TemporaryLocks(root));
     }},
    {"folders that the group may write",
     [](const std::string& root, const std::string&) {
         MakeFolder(root + "/runtime", 0770);
         MakeFolder(TemporaryLocks(root), 0770);
     }},
    {"folders of another user",
     [](const std::string& root, const std::string&) {
         ASSERT_NO_FATAL_FAILURE(MakeFolder(root + "/runtime", 0700, OtherUserProcess::kUser));
         ASSERT_NO_FATAL_FAILURE(MakeFolder(TemporaryLocks(root), 0700, OtherUserProcess::kUser));
     },
     true},
};

class UnsafeLockPlaceTest : public MainFormTest,
                            public testing::WithParamInterface<UnsafePlaces> {};

// Without a safe place for the lock, another process of the user with the program's
// executable name is another instance, whenever it started.
TEST_P(UnsafeLockPlaceTest, AreNotUsedAndTheProcessListDecides) {
    if (GetParam().needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give a folder to another user";
    }
    Create();
    const std::string name = "Vakrel_R5_order_test.exe";
    Folder().Dir().Write(name, "");
    const TempDir places;
    const std::string elsewhere = places.MakeFolder("elsewhere");
    ::chmod(elsewhere.c_str(), 0700);
    ASSERT_NO_FATAL_FAILURE(GetParam().make(places.Path(), elsewhere));
    EnvironmentScope environment;
    environment.Set("XDG_RUNTIME_DIR", places / "runtime");
    environment.Set("TMPDIR", places.Path());

    EXPECT_FALSE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, CurrentProcessId()))
        << "no other process of the name";
    const NamedProcess other(Folder().Dir().MakeFolder("other"), name);
    ASSERT_TRUE(other.Running());
    EXPECT_TRUE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, CurrentProcessId()));
    EXPECT_FALSE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, other.Id()))
        << "the process with this instance's id is this instance";
    EXPECT_FALSE(Form().IsAnotherInstanceRunning("NoSuchCode", CurrentProcessId()))
        << "no file of the working folder carries the code: no name, no match";

    Form().FormCreate(&Form());
    ASSERT_EQ(messages.Calls().size(), 1u);
    EXPECT_EQ(messages.Calls()[0],
              (Call{Sj("SorvaneProの多重起動は出来ません。\r\nSorvaneProを終了します。"),
                    Sj("多重起動"), 0x40030}));
    EXPECT_TRUE(other.Running()) << "the other instance is untouched";
    for (const std::string& folder :
         {elsewhere, places / "runtime", TemporaryLocks(places.Path())}) {
        std::error_code error;
        EXPECT_TRUE(!stdfs::is_directory(folder) || stdfs::is_empty(folder, error))
            << "a lock made in " << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(MainFormTest, UnsafeLockPlaceTest, testing::ValuesIn(kUnsafePlaces));

// A colleague has the program open on a shared machine, and holds its lock: the own start goes
// on, and the colleague's program is left alone. Both keep their locks in one temporary folder.
TEST_F(MainFormTest, AnotherUsersRunningProgramIsNoOtherInstance) {
    Create();
    const std::string name = "Vakrel_R5_other_user_test.exe";
    Folder().Dir().Write(name, "");
    const TempDir shared;
    ::chmod(shared.Path().c_str(), 01777);
    EnvironmentScope environment;
    environment.Unset("XDG_RUNTIME_DIR");
    environment.Set("TMPDIR", shared.Path());
    const std::string theirs =
        shared / (std::string(kLockGroup) + "-" + std::to_string(OtherUserProcess::kUser));
    ::mkdir(theirs.c_str(), 0700);
    const std::string theirLock = theirs + "/" + name + ".lock";
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to start a process as another user";
    }
    ASSERT_EQ(::chown(theirs.c_str(), OtherUserProcess::kUser, OtherUserProcess::kUser), 0);
    OtherUserProcess colleague(name, "/usr/bin/flock", {theirLock, "sleep", "60"});
    ASSERT_TRUE(colleague.Started());
    ASSERT_TRUE(WaitUntil([&] { return FlockHeld(theirLock); })) << "the colleague's lock";
    EXPECT_FALSE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, CurrentProcessId()));

    Form().FormCreate(&Form());
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_FALSE(Form().QuitRequested());
    EXPECT_GT(Form().ComboBoxArea->Count(), 0) << "the start-up went on";
    EXPECT_TRUE(colleague.Running());
    EXPECT_TRUE(FlockHeld(theirLock));
}

TEST_F(MainFormTest, StartUpStartsTheUpdateChecker) {
    Create();
    Folder().Dir().Write("lumbrixon/lumbrixon.exe", kUpdateChecker);
    stdfs::permissions(Folder().Path("lumbrixon/lumbrixon.exe"), stdfs::perms::owner_exec,
                       stdfs::perm_options::add);
    Form().FormCreate(&Form());
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_TRUE(WaitUntil([&] { return Folder().Dir().Exists("started.txt"); }))
        << "started in the program's folder";
}

} // namespace
