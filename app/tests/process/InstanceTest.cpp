#include "MainFormFixture.h"

#include "model/SharedConstants.h"

#include "platform/Process.h"
#include "platform/Shell.h"
#include "platform/testing/OtherUserProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <filesystem>

namespace {

namespace stdfs = std::filesystem;

std::vector<std::uint32_t> ProcessesNamed(const std::string& name) {
    std::vector<std::uint32_t> ids;
    for (const ProcessEntry& process : ProcessSnapshot()) {
        if (process.exeName == AnsiString(name)) {
            ids.push_back(process.id);
        }
    }
    return ids;
}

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
        const std::vector<std::uint32_t> before = ProcessesNamed(name);
        const std::string path = folder + "/" + name;
        stdfs::copy_file("/bin/sleep", path);
        if (StartDetached(AnsiString(path), {"60"})) {
            WaitUntil([&] {
                for (std::uint32_t id : ProcessesNamed(name)) {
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

// An id that no process has: past every id the kernel hands out.
constexpr std::uint32_t kNoProcess = 4194304;

const char* const kUpdateChecker = "#!/bin/sh\necho started > started.txt\n";

// The window's program is the stand-in, started after the running instance: the instance that
// was there first makes this start refuse.
TEST_F(MainFormTest, ASecondInstanceShowsTheRefusalAndEndsWithoutTouchingAnything) {
    Create();
    Folder().Dir().Write("lumbrixon/lumbrixon.exe", kUpdateChecker);
    stdfs::permissions(Folder().Path("lumbrixon/lumbrixon.exe"), stdfs::perms::owner_exec,
                       stdfs::perm_options::add);
    const NamedProcess first(Folder().Dir().Path(), "Vakrel_R5_instance_test.exe");
    ASSERT_TRUE(first.Running());
    const NamedProcess self(Folder().Dir().Path(), "this_instance");
    ASSERT_TRUE(self.Running());
    Form().InstanceProcessId = self.Id();

    Form().FormCreate(&Form());

    ASSERT_EQ(messages.Calls().size(), 1u);
    EXPECT_EQ(messages.Calls()[0],
              (Call{Sj("SorvaneProの多重起動は出来ません。\r\nSorvaneProを終了します。"),
                    Sj("多重起動"), 0x40030}));
    EXPECT_TRUE(Form().QuitRequested());
    EXPECT_TRUE(first.Running()) << "the running instance is untouched";
    EXPECT_EQ(Utf8(Form().LabelVerJa->Caption()), "未設定");
    EXPECT_EQ(Form().ComboBoxArea->Count(), 0);
    EXPECT_TRUE(Folder().WorkingCopies().empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Folder().Dir().Exists("started.txt")) << "the update checker is not started";
}

// Of the processes with the program's name, only one that started before this instance counts:
// of several starts at the same moment, the first runs and the others refuse.
TEST_F(MainFormTest, OnlyAnEarlierStartedProcessOfTheProgramsNameIsAnotherInstance) {
    Create();
    const std::string name = "Vakrel_R5_order_test.exe";
    const NamedProcess earlier(Folder().Dir().Path(), name);
    const NamedProcess self(Folder().Dir().Path(), "this_instance");
    const NamedProcess later(Folder().Dir().MakeFolder("later"), name);
    ASSERT_TRUE(earlier.Running() && self.Running() && later.Running());

    EXPECT_TRUE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, self.Id()))
        << "a process of the name that started before this one";
    EXPECT_FALSE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, earlier.Id()))
        << "the process with this instance's id is this instance, and the one that started "
           "after it is none";
    EXPECT_TRUE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, later.Id()))
        << "the first of the name counts for the one that started after it";
    EXPECT_TRUE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, kNoProcess))
        << "without this instance's start time, every other process of the name counts";
    EXPECT_FALSE(Form().IsAnotherInstanceRunning("NoSuchCode", self.Id()))
        << "no file of the working folder carries the code: no name, no match";
}

// A colleague has the program open on a shared machine: the own start goes on, and the
// colleague's program is left alone, though it started first.
TEST_F(MainFormTest, AnotherUsersRunningProgramIsNoOtherInstance) {
    Create();
    const std::string name = "Vakrel_R5_other_user_test.exe";
    Folder().Dir().Write(name, "");
    OtherUserProcess colleague(name);
    if (!colleague.Started()) {
        GTEST_SKIP() << "needs root, to start a process as another user";
    }
    const NamedProcess self(Folder().Dir().Path(), "this_instance");
    ASSERT_TRUE(self.Running());
    Form().InstanceProcessId = self.Id();
    EXPECT_FALSE(Form().IsAnotherInstanceRunning(EXE_NAME_CODE, self.Id()));

    Form().FormCreate(&Form());
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_FALSE(Form().QuitRequested());
    EXPECT_GT(Form().ComboBoxArea->Count(), 0) << "the start-up went on";
    EXPECT_TRUE(colleague.Running());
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
