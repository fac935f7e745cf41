#include "platform/UserLock.h"

#include "platform/testing/EnvironmentScope.h"
#include "platform/testing/FileCallFaultScope.h"
#include "platform/testing/OtherUserProcess.h"
#include "platform/testing/ProcessTesting.h"
#include "platform/testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

const std::string kName = "Program.exe";
const std::string kLockFileName = "Program.exe.lock";
constexpr uid_t kOtherUser = OtherUserProcess::kUser;

struct stat StatOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// Processes forked from the test that each, once let go, try the lock `kName` of `group` as
// `user` and report what they got ('A' acquired, 'H' held by another, 'U' unavailable), then
// keep it until they are killed, at the latest when the object goes.
class LockTakers {
public:
    LockTakers(const std::string& group, int count, uid_t user = ::getuid()) {
        if (::pipe2(go_, O_CLOEXEC) != 0 || ::pipe2(report_, O_CLOEXEC) != 0) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                ::close(go_[1]);
                ::close(report_[0]);
                if (user != ::getuid() &&
                    (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
                    _exit(1);
                }
                char byte = 0;
                while (::read(go_[0], &byte, 1) < 0 && errno == EINTR) {
                }
                const UserLockAttempt attempt = TryUserLock(group, kName);
                const char got = attempt.result == UserLockResult::Acquired        ? 'A'
                                 : attempt.result == UserLockResult::HeldByAnother ? 'H'
                                                                                   : 'U';
                (void)!::write(report_[1], &got, 1);
                for (;;) {
                    ::pause();
                }
            }
            if (pid > 0) {
                ids_.push_back(pid);
            }
        }
        ::close(go_[0]);
        ::close(report_[1]);
        go_[0] = report_[1] = -1;
    }
    ~LockTakers() {
        Kill();
        for (const int fd : {go_[0], go_[1], report_[0], report_[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    LockTakers(const LockTakers&) = delete;
    LockTakers& operator=(const LockTakers&) = delete;

    // Lets them all try at once; what each one got, in the order they told it.
    std::string Go() {
        ::close(go_[1]);
        go_[1] = -1;
        std::string got;
        char byte = 0;
        while (got.size() < ids_.size()) {
            const ssize_t read = ::read(report_[0], &byte, 1);
            if (read == 1) {
                got += byte;
            } else if (read == 0 || errno != EINTR) {
                break;
            }
        }
        return got;
    }
    // Ends them all and waits until they have ended.
    void Kill() {
        for (const pid_t pid : ids_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ids_.clear();
    }

private:
    int go_[2] = {-1, -1};
    int report_[2] = {-1, -1};
    std::vector<pid_t> ids_;
};

// A runtime folder and a temporary folder of the test's own, named by the environment while it
// runs, and a group of locks of its own, so that of the system's temporary folder (/tmp) only a
// name that no one else uses is touched, by the cases that need it, and removed after them.
struct UserLockTest : testing::Test {
    UserLockTest() {
        runtime = dir.MakeFolder("runtime");
        temporary = dir.MakeFolder("tmp");
        elsewhere = dir.MakeFolder("elsewhere");
        ::chmod(runtime.c_str(), 0700);
        ::chmod(elsewhere.c_str(), 0700);
        env.Set("XDG_RUNTIME_DIR", runtime);
        env.Set("TMPDIR", temporary);
    }
    ~UserLockTest() override {
        std::error_code ignored;
        stdfs::remove_all(SystemTemporaryLocks(), ignored);
    }

    std::string RuntimeLocks() const { return runtime + "/" + group; }
    std::string TemporaryLocks() const { return temporary + "/" + group + "-" + uid; }
    std::string SystemTemporaryLocks() const { return "/tmp/" + group + "-" + uid; }

    TempDir dir;
    EnvironmentScope env;
    std::unique_ptr<CurrentDirScope> currentDir;
    const std::string group = "userlock-test-" + std::to_string(::getpid());
    const std::string uid = std::to_string(::getuid());
    std::string runtime;
    std::string temporary;
    // A private folder of the user's that no lock is to be made in.
    std::string elsewhere;
};

TEST_F(UserLockTest, OneHolderAtATimeUntilItLetsGo) {
    UserLockAttempt first = TryUserLock(group, kName);
    ASSERT_EQ(first.result, UserLockResult::Acquired);
    ASSERT_NE(first.lock, nullptr);
    const std::string file = RuntimeLocks() + "/" + kLockFileName;
    EXPECT_EQ(UserLockFile(group, kName), file);
    EXPECT_EQ(StatOf(RuntimeLocks()).st_mode, S_IFDIR | 0700);
    EXPECT_EQ(StatOf(file).st_mode, S_IFREG | 0600);
    EXPECT_TRUE(FlockHeld(file));

    const UserLockAttempt second = TryUserLock(group, kName);
    EXPECT_EQ(second.result, UserLockResult::HeldByAnother) << "a second holder in one process";
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(TryUserLock(group, "Other.exe").result, UserLockResult::Acquired)
        << "each name is a lock of its own";

    first.lock.reset();
    EXPECT_FALSE(FlockHeld(file));
    EXPECT_EQ(TryUserLock(group, kName).result, UserLockResult::Acquired);
}

TEST_F(UserLockTest, OfProcessesThatTryAtOnceOneGetsItAndItsKillSetsItFree) {
    LockTakers takers(group, 4);
    std::string got = takers.Go();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, "AHHH");
    EXPECT_EQ(TryUserLock(group, kName).result, UserLockResult::HeldByAnother);

    takers.Kill();
    EXPECT_EQ(TryUserLock(group, kName).result, UserLockResult::Acquired)
        << "a killed holder leaves nothing behind";
}

TEST_F(UserLockTest, AProgramThatTheHolderStartsDoesNotHoldIt) {
    UserLockAttempt held = TryUserLock(group, kName);
    ASSERT_EQ(held.result, UserLockResult::Acquired);
    const DetachedSleeper child(dir / ("LockHolderChild_" + std::to_string(::getpid()) + ".exe"));
    ASSERT_NE(child.id, 0u);

    held.lock.reset();
    EXPECT_EQ(TryUserLock(group, kName).result, UserLockResult::Acquired)
        << "the started program holds the lock";
}

// A lock of the same name that another user holds is that user's own.
TEST_F(UserLockTest, AnotherUsersLockDoesNotCount) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to take a lock as another user";
    }
    // Both users keep their locks in one temporary folder that everyone may write.
    ::chmod(dir.Path().c_str(), 0755);
    const std::string shared = dir.MakeFolder("shared");
    ::chmod(shared.c_str(), 01777);
    env.Unset("XDG_RUNTIME_DIR");
    env.Set("TMPDIR", shared);

    LockTakers colleague(group, 1, kOtherUser);
    ASSERT_EQ(colleague.Go(), "A");
    const std::string theirs =
        shared + "/" + group + "-" + std::to_string(kOtherUser) + "/" + kLockFileName;
    EXPECT_TRUE(FlockHeld(theirs));
    EXPECT_EQ(StatOf(theirs).st_uid, kOtherUser);

    const UserLockAttempt mine = TryUserLock(group, kName);
    EXPECT_EQ(mine.result, UserLockResult::Acquired);
    EXPECT_EQ(UserLockFile(group, kName), shared + "/" + group + "-" + uid + "/" + kLockFileName);
}

// Where the locks are kept, after the runtime folder and the temporary folder that the
// environment names and what stands there.
enum class Place { Runtime, Temporary, SystemTemporary, None };

struct PlaceCase {
    const char* what;
    void (*prepare)(UserLockTest&);
    Place place;
    bool needsRoot = false;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.what;
}

void GiveToOtherUser(const std::string& path) {
    ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0);
}

const PlaceCase kPlaceCases[] = {
    {"the runtime folder, the user's own", [](UserLockTest&) {}, Place::Runtime},
    {"the runtime folder named with a slash at its end",
     [](UserLockTest& t) { t.env.Set("XDG_RUNTIME_DIR", t.runtime + "/"); }, Place::Runtime},
    {"no runtime folder set", [](UserLockTest& t) { t.env.Unset("XDG_RUNTIME_DIR"); },
     Place::Temporary},
    {"an empty runtime folder setting", [](UserLockTest& t) { t.env.Set("XDG_RUNTIME_DIR", ""); },
     Place::Temporary},
    {"a relative runtime folder",
     [](UserLockTest& t) {
         t.currentDir = std::make_unique<CurrentDirScope>(t.dir.Path());
         t.env.Set("XDG_RUNTIME_DIR", "runtime");
     },
     Place::Temporary},
    {"a missing runtime folder",
     [](UserLockTest& t) { t.env.Set("XDG_RUNTIME_DIR", t.dir / "missing"); }, Place::Temporary},
    {"a file as the runtime folder",
     [](UserLockTest& t) { t.env.Set("XDG_RUNTIME_DIR", t.dir.Write("file", "")); },
     Place::Temporary},
    {"a link to a private folder of the user's as the runtime folder",
     [](UserLockTest& t) {
         stdfs::create_directory_symlink(t.elsewhere, t.dir / "link");
         t.env.Set("XDG_RUNTIME_DIR", t.dir / "link");
     },
     Place::Temporary},
    {"that link named with a slash at its end",
     [](UserLockTest& t) {
         stdfs::create_directory_symlink(t.elsewhere, t.dir / "link");
         t.env.Set("XDG_RUNTIME_DIR", t.dir / "link/");
     },
     Place::Temporary},
    {"a runtime folder that the group may write",
     [](UserLockTest& t) { ::chmod(t.runtime.c_str(), 0770); }, Place::Temporary},
    {"a runtime folder that others may write",
     [](UserLockTest& t) { ::chmod(t.runtime.c_str(), 0702); }, Place::Temporary},
    {"a runtime folder of another user", [](UserLockTest& t) { GiveToOtherUser(t.runtime); },
     Place::Temporary, true},
    {"neither a runtime nor a temporary folder set",
     [](UserLockTest& t) {
         t.env.Unset("XDG_RUNTIME_DIR");
         t.env.Unset("TMPDIR");
     },
     Place::SystemTemporary},
    {"a relative temporary folder",
     [](UserLockTest& t) {
         t.currentDir = std::make_unique<CurrentDirScope>(t.dir.Path());
         t.env.Unset("XDG_RUNTIME_DIR");
         t.env.Set("TMPDIR", "tmp");
     },
     Place::SystemTemporary},
    {"the user's folder in the temporary folder is a link to a private one",
     [](UserLockTest& t) {
         t.env.Unset("XDG_RUNTIME_DIR");
         stdfs::create_directory_symlink(t.elsewhere, t.TemporaryLocks());
     },
     Place::None},
    {"the user's folder in the temporary folder may be written by the group",
     [](UserLockTest& t) {
         t.env.Unset("XDG_RUNTIME_DIR");
         ::mkdir(t.TemporaryLocks().c_str(), 0700);
         ::chmod(t.TemporaryLocks().c_str(), 0770);
     },
     Place::None},
    {"the user's folder in the temporary folder is a file",
     [](UserLockTest& t) {
         t.env.Unset("XDG_RUNTIME_DIR");
         t.dir.Write("tmp/" + t.group + "-" + t.uid, "");
     },
     Place::None},
    {"another user made the user's folder in the temporary folder",
     [](UserLockTest& t) {
         t.env.Unset("XDG_RUNTIME_DIR");
         ::mkdir(t.TemporaryLocks().c_str(), 0700);
         GiveToOtherUser(t.TemporaryLocks());
     },
     Place::None, true},
    {"the folder of the locks in the runtime folder is a link",
     [](UserLockTest& t) { stdfs::create_directory_symlink(t.elsewhere, t.RuntimeLocks()); },
     Place::None},
};

class LockPlaceTest : public UserLockTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(LockPlaceTest, LocksAreKeptOnlyInAFolderOfTheUsersOwn) {
    const PlaceCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give a folder to another user";
    }
    ASSERT_NO_FATAL_FAILURE(c.prepare(*this));

    const std::optional<std::string> file = UserLockFile(group, kName);
    const UserLockAttempt attempt = TryUserLock(group, kName);
    if (c.place == Place::None) {
        EXPECT_EQ(file, std::nullopt);
        EXPECT_EQ(attempt.result, UserLockResult::Unavailable);
        EXPECT_FALSE(attempt.lock);
    } else {
        const std::string folder = c.place == Place::Runtime     ? RuntimeLocks()
                                   : c.place == Place::Temporary ? TemporaryLocks()
                                                                 : SystemTemporaryLocks();
        EXPECT_EQ(file, folder + "/" + kLockFileName);
        EXPECT_EQ(attempt.result, UserLockResult::Acquired);
        EXPECT_TRUE(FlockHeld(folder + "/" + kLockFileName));
        const struct stat info = StatOf(folder);
        EXPECT_EQ(info.st_mode, S_IFDIR | 0700);
        EXPECT_EQ(info.st_uid, ::getuid());
    }
    EXPECT_TRUE(stdfs::is_empty(elsewhere)) << "nothing is made through a link";
}

INSTANTIATE_TEST_SUITE_P(UserLockTest, LockPlaceTest, testing::ValuesIn(kPlaceCases));

// What stands at the lock file's name in the user's folder, which only the user (or root) can
// have put there.
struct FileCase {
    const char* what;
    void (*prepare)(UserLockTest&, const std::string& file);
    bool needsRoot = false;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.what;
}

const FileCase kFileCases[] = {
    {"a link to a file of the user's",
     [](UserLockTest& t, const std::string& file) {
         stdfs::create_symlink(t.dir.Write("elsewhere/target", ""), file);
     }},
    {"a link to a missing file",
     [](UserLockTest& t, const std::string& file) {
         stdfs::create_symlink(t.elsewhere + "/target", file);
     }},
    {"a folder", [](UserLockTest&, const std::string& file) { ::mkdir(file.c_str(), 0700); }},
    {"a named pipe", [](UserLockTest&, const std::string& file) { ::mkfifo(file.c_str(), 0600); }},
    {"a file of another user",
     [](UserLockTest& t, const std::string& file) {
         t.dir.Write("runtime/" + t.group + "/" + kLockFileName, "");
         GiveToOtherUser(file);
     },
     true},
};

class LockFileTest : public UserLockTest, public testing::WithParamInterface<FileCase> {};

TEST_P(LockFileTest, OnlyAPlainFileOfTheUsersOwnIsALock) {
    const FileCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to give a file to another user";
    }
    const std::string file = RuntimeLocks() + "/" + kLockFileName;
    ASSERT_EQ(::mkdir(RuntimeLocks().c_str(), 0700), 0);
    ASSERT_NO_FATAL_FAILURE(c.prepare(*this, file));

    const std::string target = elsewhere + "/target";
    const bool targetWasThere = stdfs::exists(target);

    const UserLockAttempt attempt = TryUserLock(group, kName);
    EXPECT_EQ(attempt.result, UserLockResult::Unavailable);
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(FlockHeld(target)) << "the file a link leads to is not locked";
    EXPECT_EQ(stdfs::exists(target), targetWasThere) << "no file is made where a link leads";
}

INSTANTIATE_TEST_SUITE_P(UserLockTest, LockFileTest, testing::ValuesIn(kFileCases));

TEST_F(UserLockTest, NamesThatAreNoFileNamesHaveNoLock) {
    for (const std::string& name : {std::string(), std::string("a/b"), std::string("."),
                                    std::string(".."), std::string("a\0b", 3)}) {
        EXPECT_EQ(TryUserLock(group, name).result, UserLockResult::Unavailable) << name;
        EXPECT_EQ(TryUserLock(name, kName).result, UserLockResult::Unavailable) << name;
        EXPECT_EQ(UserLockFile(group, name), std::nullopt) << name;
    }
    EXPECT_TRUE(stdfs::is_empty(runtime)) << "nothing is made";
}

// The folder and the file of a lock are made through the file layer: a failure of either, as a
// full or read-only disk gives it, leaves the lock unavailable, and it can be had once they can
// be made.
TEST_F(UserLockTest, AFolderOrFileThatCannotBeMadeLeavesTheLockUnavailable) {
    for (const fs932::FileCall call : {fs932::FileCall::MakeFolder, fs932::FileCall::OpenLock}) {
        for (const int error : {ENOSPC, EROFS, EDQUOT}) {
            SCOPED_TRACE(testing::Message() << call << " " << error);
            {
                const FileCallFaultScope fault(call, RuntimeLocks(), error);
                const UserLockAttempt attempt = TryUserLock(group, kName);
                EXPECT_TRUE(fault.Failed());
                EXPECT_EQ(attempt.result, UserLockResult::Unavailable);
                EXPECT_FALSE(attempt.lock);
            }
            EXPECT_EQ(TryUserLock(group, kName).result, UserLockResult::Acquired);
        }
    }
}

} // namespace
