// The whole update road against a local HTTP server, with stand-in programs that record how
// they were started, in a folder laid out as the product's: product/ with the product program,
// product/lumbrixon/ with the update checker, its version file and the process checker.
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "platform/testing/FileCallFaultScope.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/WriteLimits.h"
#include "updater/TDownloadForm.h"
#include "updater/TMainForm.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;
using Call = MessageBoxRecorder::Call;
using Response = LocalHttpServer::Response;

// The local record's default name= value, and the product that M3's question names; the _sj
// conversion gives it as an AnsiString whose bytes go into the version files unchanged.
const std::string kProductName = u8"見積ツール Pro 202404"_sj.str();

// Expected when a process of one of the four names in ConflictTest's list is already running, the
// checker's own name included; the road then ends before any request is made.
const Call M1{
    u8"本体バージョンアップ自動更新通知ツール\nもしくは\nデータ更新キット自動更新通知ツール\n"
    u8"に関するプログラムが起動中です。\n先にそれらのプログラムを終了してください。"_sj,
    u8"多重起動エラー"_sj, 0x30};
// Expected when the copy of the process checker fails at the hand-over; the road then reopens the
// target that the server record names, or the data-kit updater for the special target.
const Call M2{u8"バージョンアップに失敗しました。\r\n再度やり直してください。"_sj,
              u8"バージョンアップ作業失敗"_sj, 0x40000};
// The question for the product above, from 1.0 to 2.0.
const Call M3{u8"【情報】\n　　見積ツール Pro 202404\n　　がバージョンアップされました。\n\n"
              u8"　　現在のバージョン：1.0\n　　最新のバージョン：2.0\n\n"
              u8"【注意】\n　　バージョンアップを実行するには、\n　　見積ツール Pro 202404\n"
              u8"　　を終了し、バージョンアップに必要な\n　　プログラムをダウンロード、\n"
              u8"　　実行する必要があります。\n\n　　見積ツール Pro 202404\n"
              u8"　　を終了し、バージョンアップを行いますか？"_sj,
              u8"バージョンアップ確認"_sj, 0x42034};
// Expected after a failed installer transfer: cut short, reset, refused at the header, past its
// bound, timed out, sent to an https address or caught in a redirection loop. A cancel from the
// dialog, or a whole body without a stated length, ends without it.
const Call M4{
    u8"インストーラのダウンロードに失敗しました。\nインターネットに接続されているか確認し、\n"
    u8"再度実行してください。"_sj,
    u8"エラー"_sj, 0x0};
// Expected once the installer transfer completes; the download dialog is still visible when it
// shows, and hidden by the time the road returns.
const Call M5{u8"ダウンロードが完了しました。\n続けてインストールを開始します。"_sj,
              u8"ダウンロード完了"_sj, 0x40};

// One [version] record as the road reads it, each line ended by CR LF. For an ordinary target the
// installer is fetched from rootpath + exepath + installerExe + "(" + ver + ").exe" and saved as
// installerExe + ".exe": with the defaults and ver 2.0, /upd/VakrelSetup(2.0).exe becomes
// VakrelSetup.exe in the checker's folder.
struct Version {
    std::string name = kProductName;
    std::string ver;
    std::string targetExe = "Vakrel_R581_prototype.exe";
    std::string rootpath;
    std::string exepath = "upd/";
    std::string installerExe = "VakrelSetup";

    std::string File() const {
        return "[version]\r\nname=" + name + "\r\nver=" + ver + "\r\ntarget_exe=" + targetExe +
               "\r\nrootpath=" + rootpath + "\r\nexepath=" + exepath +
               "\r\ninstaller_exe=" + installerExe + "\r\n";
    }
};

// A fixed pattern whose neighbouring bytes mostly differ, so a cut or mixed-up copy seldom equals
// the whole; byte 8, for one, is (8 * 31) >> 3 = 31.
std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 31) >> 3);
    }
    return bytes;
}

// Polls every 10 ms for about 10 s, then asks once more and returns that answer, so a condition
// may run up to 1001 times and must bear repeated calls (StartSleeper's records its id again on
// the final call).
template <typename Condition> bool Eventually(Condition condition) {
    for (int i = 0; i < 1000 && !condition(); ++i) {
        ::usleep(10000);
    }
    return condition();
}

// Ids of the processes in one snapshot whose executable name equals name exactly; several copies
// of one name give several ids.
std::vector<std::uint32_t> IdsNamed(const std::string& name) {
    std::vector<std::uint32_t> ids;
    for (const ProcessEntry& entry : ProcessSnapshot()) {
        if (entry.exeName == AnsiString(name)) {
            ids.push_back(entry.id);
        }
    }
    return ids;
}

// What the road left of its download dialog.
struct Outcome {
    // How often the road asked to end; the tests expect exactly one request on each path they
    // take.
    int ends = 0;
    // InstallerDownloaded as the form left it when FormCreate returned.
    bool downloaded = false;
    // Read from the global DownloadForm while the form is still alive, since its destructor clears
    // that pointer when the dialog is one of its own.
    bool dialog = false;
    bool dialogVisible = false;
    // The dialog's byte counts as label text: total is the announced length ("0" without one),
    // finished is what arrived.
    std::string total;
    std::string finished;
};

class UpdateRoadTest : public testing::Test {
protected:
    // Lays out root/product with the product program, product/lumbrixon with the checker, and
    // root/records for what started programs write. lumbrixon.exe holds plain text, since the road
    // only needs its path, and outside.txt lets TearDown see any write outside the checker's
    // folder.
    UpdateRoadTest() {
        product_ = root_.MakeFolder("product");
        own_ = root_.MakeFolder("product/lumbrixon");
        records_ = root_.MakeFolder("records");
        root_.Write("outside.txt", "not the update checker's");
        root_.Write("product/lumbrixon/lumbrixon.exe", "the update checker");
        local_.ver = "1.0";
        local_.rootpath = server_.Url("/");
        server_version_.ver = "2.0";
        server_version_.rootpath = server_.Url("/");
        WriteRecorder("product/lumbrixon/travomet.exe", "travomet");
        WriteRecorder("product/Vakrel_R581_prototype.exe", "product");
        // The ComSpec script records its arguments, then runs /bin/sh with the same ones, so the
        // hand-over still reaches the process checker; each record is written to a .part file and
        // renamed, so a reader that sees the .txt file sees it whole.
        const std::string comSpec =
            root_.Write("records/comspec.sh",
                        "#!/bin/sh\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > " +
                            records_ + "/comspec.part\nmv " + records_ + "/comspec.part " +
                            records_ + "/comspec.txt\nexec /bin/sh \"$@\"\n");
        stdfs::permissions(comSpec, stdfs::perms::owner_all);
        ::setenv("ComSpec", comSpec.c_str(), 1);
    }

    // Sleepers are ended by id, not by name, so only processes this fixture started are touched;
    // ComSpec is unset so it does not reach the next test.
    ~UpdateRoadTest() override {
        ::unsetenv("ComSpec");
        for (std::uint32_t id : sleepers_) {
            TerminateProcessById(id);
        }
    }

    // Only when a road ran: the files outside the checker's folder and the records must be as they
    // were when the last RunRoad began.
    void TearDown() override {
        if (ran_) {
            EXPECT_EQ(Outside(), outsideBefore_) << "files outside the update checker's folder";
        }
    }

    // A program that records its name and arguments in records/<record>.txt; a comment line
    // makes it `size` bytes long when that is more than it needs.
    void WriteRecorder(const std::string& path, const std::string& record, std::size_t size = 0) {
        // The recorder prints $0, then each argument, one per line, into the .part file and
        // renames it to .txt.
        const std::string out = records_ + "/" + record;
        std::string script = "#!/bin/sh\n{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf "
                             "'%s\\n' \"$a\"; done; } > " +
                             out + ".part\nmv " + out + ".part " + out + ".txt\n";
        // Padding needs room for at least one '#' and its newline; with a 150-byte script and size
        // 10000, 9849 '#' and "\n" make exactly 10000 bytes.
        if (script.size() + 2 <= size) {
            script += std::string(size - script.size() - 1, '#') + "\n";
        }
        root_.Write(path, script);
        stdfs::permissions(root_ / path, stdfs::perms::owner_all);
    }

    // Starts a process that runs under the given executable name until the test ends.
    std::uint32_t StartSleeper(const std::string& name) {
        // Copies of /bin/sleep live in bin_, a folder apart from root_, so they never show in
        // Outside; each name is copied once and reused by later sleepers.
        const std::string program = bin_ / name;
        if (!stdfs::exists(program)) {
            stdfs::copy_file("/bin/sleep", program);
        }
        // Runs for 60 s unless the destructor ends it first.
        EXPECT_TRUE(StartDetached(AnsiString(program), {"60"}));
        std::uint32_t id = 0;
        // The new process is the first of that name not already in sleepers_, so a second sleeper
        // of one name gets an id of its own; if none appears the expectation fails and id 0 is
        // kept.
        EXPECT_TRUE(Eventually([&] {
            for (std::uint32_t candidate : IdsNamed(name)) {
                if (std::find(sleepers_.begin(), sleepers_.end(), candidate) == sleepers_.end()) {
                    id = candidate;
                    return true;
                }
            }
            return false;
        }));
        sleepers_.push_back(id);
        return id;
    }

    // A fresh snapshot on each call, so a process that ended since the last call is not found.
    static bool Running(std::uint32_t id) {
        const auto all = ProcessSnapshot();
        return std::any_of(all.begin(), all.end(), [&](const auto& e) { return e.id == id; });
    }

    // Writes the local record into the checker's folder and serves the server record at
    // /upd/version.ini; tests that want another answer for that path serve it after this call.
    void ServeVersions() {
        root_.Write("product/lumbrixon/version.ini", local_.File());
        server_.Serve("/upd/version.ini", LocalHttpServer::Ok(server_version_.File()));
    }

    // Runs the road once, the update checker's executable standing in its folder; `prepare`
    // may adjust the form before the road starts.
    Outcome RunRoad(const std::function<void(TMainForm&)>& prepare = {}) {
        // The baseline TearDown compares with; taken per run, so a second RunRoad in one test sets
        // it anew.
        outsideBefore_ = Outside();
        ran_ = true;
        Outcome outcome;
        // requestEnd counts end requests instead of quitting an application, and modulePath_
        // replaces the usual path when a test sets it; the form is destroyed when RunRoad returns,
        // which deletes the versioned installer name.
        TMainForm form(AnsiString(modulePath_.empty() ? own_ + "/lumbrixon.exe" : modulePath_),
                       [&] { ++outcome.ends; });
        if (prepare) {
            prepare(form);
        }
        // The road runs to its end inside this call, hand-over included, so the results read below
        // are final.
        form.FormCreate();
        outcome.downloaded = form.InstallerDownloaded;
        // Read before the form goes, since the form's destructor may clear DownloadForm.
        if (DownloadForm) {
            outcome.dialog = true;
            outcome.dialogVisible = DownloadForm->isVisible();
            outcome.total = DownloadForm->LabelTotal->text().toStdString();
            outcome.finished = DownloadForm->LabelFinished->text().toStdString();
        }
        return outcome;
    }

    std::set<std::string> OwnFiles() const {
        std::set<std::string> names;
        // Names directly in the checker's folder only, not in subfolders.
        for (const auto& entry : stdfs::directory_iterator(own_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Every file outside the update checker's folder and the records, with its content.
    std::map<std::string, std::string> Outside() const {
        std::map<std::string, std::string> files;
        // The checker's folder and the records are skipped with disable_recursion_pending, which
        // keeps the walk from entering them; folders map to "<folder>", files to their content.
        for (auto it = stdfs::recursive_directory_iterator(root_.Path());
             it != stdfs::recursive_directory_iterator(); ++it) {
            const std::string path = it->path().string();
            if (path == own_ || path == records_) {
                it.disable_recursion_pending();
                continue;
            }
            files[path] = it->is_directory() ? "<folder>" : ReadWholeFile(path);
        }
        return files;
    }

    // A record that was never written reads as empty, which the tests use to show that a program
    // was not started.
    std::string Record(const std::string& name) const {
        return ReadWholeFile(records_ + "/" + name + ".txt");
    }
    std::string WaitForRecord(const std::string& name) const {
        // The rename makes existence mean completeness; after about 10 s the read goes ahead, and
        // a missing record reads as empty.
        Eventually([&] { return stdfs::exists(records_ + "/" + name + ".txt"); });
        return Record(name);
    }

    // The process checker's copy opened without parameters.
    std::string OpenedAlone() const {
        // $0 as the open leaves it: the canonical folder, and no argument lines after it.
        return stdfs::canonical(own_).string() + "/travomet_org.exe\n";
    }
    // The process checker's copy run by the command interpreter with the installer's name.
    std::string HandedOver() const { return own_ + "/travomet_org.exe\nQuorvanV2_Setup.exe\n"; }

    // Each path as the request line the local server records, HTTP/1.0 included, in the order
    // given.
    std::vector<std::string> Requests(std::initializer_list<std::string> paths) const {
        std::vector<std::string> lines;
        for (const std::string& path : paths) {
            lines.push_back("GET " + path + " HTTP/1.0");
        }
        return lines;
    }

    TempDir root_;
    // Apart from root_, so the sleepers' copies of /bin/sleep stay out of Outside.
    TempDir bin_;
    std::string product_;
    std::string own_;
    std::string records_;
    LocalHttpServer server_;
    // Built from server_, which is declared, and so constructed, before it.
    StallClock clock_{server_};
    ClockScope clockScope_{clock_};
    // Records each message box with its caption and flags, and gives the answer set by Answer.
    MessageBoxRecorder boxes_;
    // The record in the checker's folder; server_version_ below is the one the server sends.
    Version local_;
    Version server_version_;
    // The update checker's path as the road is given it, when it is not own_ + "/lumbrixon.exe".
    std::string modulePath_;

private:
    // Processes started by StartSleeper, ended by the destructor.
    std::vector<std::uint32_t> sleepers_;
    std::map<std::string, std::string> outsideBefore_;
    bool ran_ = false;
};

// After a road with nothing to download: new_version.ini is deleted, and travomet_org.exe is the
// fresh copy of the process checker.
const std::set<std::string> kAfterNoUpdate{"lumbrixon.exe", "travomet.exe", "travomet_org.exe",
                                           "version.ini"};
// After a complete download: the installer stays under its short name and new_version.ini stays,
// while the versioned name, (2.0), is deleted when the form goes.
const std::set<std::string> kAfterDownload{"lumbrixon.exe",    "new_version.ini", "travomet.exe",
                                           "travomet_org.exe", "VakrelSetup.exe", "version.ini"};
// A download that did not complete leaves no file of its own.
const std::set<std::string> kAfterIncompleteDownload{
    "lumbrixon.exe", "new_version.ini", "travomet.exe", "travomet_org.exe", "version.ini"};

// Equal versions: the installer that the local record names and the versioned name for the
// server's 1.0, both left by an earlier run, are deleted, and no question is asked.
TEST_F(UpdateRoadTest, EqualVersionsOpenTheProcessCheckerAlone) {
    server_version_.ver = "1.0";
    ServeVersions();
    root_.Write("product/lumbrixon/VakrelSetup.exe", "left by an earlier run");
    root_.Write("product/lumbrixon/VakrelSetup(1.0).exe", "versioned installer");
    const Outcome outcome = RunRoad();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_FALSE(outcome.dialog);
    EXPECT_EQ(OwnFiles(), kAfterNoUpdate);
    // travomet_org.exe is a byte-for-byte copy of travomet.exe.
    EXPECT_EQ(ReadWholeFile(own_ + "/travomet_org.exe"), ReadWholeFile(own_ + "/travomet.exe"));
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
    EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini"}));
}

TEST_F(UpdateRoadTest, AnsweringNoStopsNothingAndOpensTheProcessCheckerAlone) {
    // A running product that answering No must leave alone.
    const std::uint32_t productProcess = StartSleeper("Vakrel_R581_prototype.exe");
    ServeVersions();
    boxes_.Answer(mb::IDNO);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), std::vector<Call>{M3});
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_TRUE(Running(productProcess));
    EXPECT_EQ(OwnFiles(), kAfterNoUpdate);
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
    EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini"}));
}

TEST_F(UpdateRoadTest, ACompleteDownloadStopsTheProductAndHandsTheInstallerOver) {
    // Runs until the road ends it by the local target's name.
    const std::uint32_t productProcess = StartSleeper("Vakrel_R581_prototype.exe");
    ServeVersions();
    // 200 KiB and 5 bytes, so the body spans many reads and ends on no round size.
    const std::string installer = Bytes(200 * 1024 + 5);
    server_.Serve("/upd/VakrelSetup(2.0).exe", LocalHttpServer::Ok(installer));
    root_.Write("product/lumbrixon/VakrelSetup(2.0).exe", "deleted when the program ends");
    boxes_.Answer(mb::IDYES);
    bool dialogShownAtCompletion = false;
    // Checked at the moment M5 shows, since by the time RunRoad returns the dialog is hidden.
    boxes_.OnShow([&](const Call& call) {
        if (call == M5) {
            dialogShownAtCompletion = DownloadForm && DownloadForm->isVisible();
        }
    });
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M5}));
    EXPECT_TRUE(dialogShownAtCompletion);
    EXPECT_TRUE(outcome.downloaded);
    EXPECT_TRUE(outcome.dialog);
    EXPECT_FALSE(outcome.dialogVisible);
    EXPECT_EQ(outcome.total, std::to_string(installer.size()));
    EXPECT_EQ(outcome.finished, std::to_string(installer.size()));
    EXPECT_TRUE(Eventually([&] { return !Running(productProcess); }));
    EXPECT_EQ(OwnFiles(), kAfterDownload);
    EXPECT_EQ(ReadWholeFile(own_ + "/VakrelSetup.exe"), installer);
    // The interpreter is run with -c and one command: the quoted path of the copy, then the fixed
    // installer name, although the file downloaded is VakrelSetup.exe.
    EXPECT_EQ(WaitForRecord("comspec"),
              "-c\n'" + own_ + "/travomet_org.exe' QuorvanV2_Setup.exe\n");
    EXPECT_EQ(WaitForRecord("travomet"), HandedOver());
    EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini", "/upd/VakrelSetup(2.0).exe"}));
}

TEST_F(UpdateRoadTest, WithoutComSpecThePosixShellRunsTheProcessChecker) {
    ::unsetenv("ComSpec");
    ServeVersions();
    server_.Serve("/upd/VakrelSetup(2.0).exe", LocalHttpServer::Ok(Bytes(1000)));
    boxes_.Answer(mb::IDYES);
    RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M5}));
    EXPECT_EQ(WaitForRecord("travomet"), HandedOver());
    EXPECT_EQ(Record("comspec"), "");
}

TEST_F(UpdateRoadTest, CancelFromTheDialogEndsTheDownloadWithoutAMessage) {
    ServeVersions();
    // The server holds back after 50000 of 200000 bytes; the timer, every millisecond, clicks
    // Cancel once the dialog shows 50000 arrived, and the cancel leaves no download and shows no
    // report.
    Response stall = LocalHttpServer::Ok(Bytes(200000));
    stall.stallAfter = 50000;
    server_.Serve("/upd/VakrelSetup(2.0).exe", stall);
    boxes_.Answer(mb::IDYES);
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [] {
        if (DownloadForm && DownloadForm->isVisible() &&
            DownloadForm->LabelFinished->text() == "50000") {
            DownloadForm->ButtonCancel->click();
        }
    });
    user.start(1);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), std::vector<Call>{M3});
    EXPECT_FALSE(outcome.downloaded);
    EXPECT_FALSE(outcome.dialogVisible);
    EXPECT_EQ(outcome.total, "200000");
    EXPECT_EQ(OwnFiles(), kAfterIncompleteDownload);
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
}

// The server stops after 1000 of 5000 bytes; the transfer's time-out ends it, and M4 reports it.
TEST_F(UpdateRoadTest, AStallPastTheTimeOutReportsTheFailedDownload) {
    ServeVersions();
    Response stall = LocalHttpServer::Ok(Bytes(5000));
    stall.stallAfter = 1000;
    server_.Serve("/upd/VakrelSetup(2.0).exe", stall);
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M4}));
    EXPECT_FALSE(outcome.downloaded);
    EXPECT_FALSE(outcome.dialogVisible);
    EXPECT_EQ(OwnFiles(), kAfterIncompleteDownload);
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
}

// The server announces 100000 bytes and sends 40000; the download bears the fixed name given to
// the process checker, and as an incomplete download it is deleted all the same.
TEST_F(UpdateRoadTest, AShortBodyIsNoInstallerAndTheFixedNameIsDeleted) {
    server_version_.installerExe = "QuorvanV2_Setup";
    ServeVersions();
    server_.Serve("/upd/QuorvanV2_Setup(2.0).exe",
                  LocalHttpServer::Announcing(100000, Bytes(40000)));
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M4}));
    EXPECT_FALSE(outcome.downloaded);
    EXPECT_FALSE(outcome.dialogVisible);
    EXPECT_EQ(outcome.finished, "40000");
    EXPECT_EQ(OwnFiles(), (std::set<std::string>{"lumbrixon.exe", "new_version.ini", "travomet.exe",
                                                 "travomet_org.exe", "version.ini"}));
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
}

// All 150000 bytes arrive, but without a stated length the road cannot tell they are all, so no
// installer is kept; the dialog's total shows 0 and no failure is reported.
TEST_F(UpdateRoadTest, ABodyOfUnknownLengthIsNoInstaller) {
    ServeVersions();
    server_.Serve("/upd/VakrelSetup(2.0).exe", LocalHttpServer::WithoutLength(Bytes(150000)));
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), std::vector<Call>{M3});
    EXPECT_FALSE(outcome.downloaded);
    EXPECT_FALSE(outcome.dialogVisible);
    EXPECT_EQ(outcome.total, "0");
    EXPECT_EQ(outcome.finished, "150000");
    EXPECT_EQ(OwnFiles(), kAfterIncompleteDownload);
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
}

// An error page is saved as new_version.ini but is no completed record: nothing is asked, and the
// hand-over still opens the process checker alone.
TEST_F(UpdateRoadTest, AnErrorStatusForTheVersionFileAsksNothingButHandsOver) {
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        ::unlink((records_ + "/travomet.txt").c_str());
        ServeVersions();
        server_.Serve("/upd/version.ini", LocalHttpServer::Status(status, "error page\n"));
        const Outcome outcome = RunRoad();
        EXPECT_TRUE(boxes_.Calls().empty());
        EXPECT_EQ(outcome.ends, 1);
        EXPECT_EQ(OwnFiles(),
                  (std::set<std::string>{"lumbrixon.exe", "new_version.ini", "travomet.exe",
                                         "travomet_org.exe", "version.ini"}));
        EXPECT_EQ(ReadWholeFile(own_ + "/new_version.ini"), "error page\n");
        EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
    }
}

// The version file's first redirection is relative, the second absolute; each transfer follows its
// own to the end.
TEST_F(UpdateRoadTest, RedirectionsLeadToTheFilesAndTheirBodiesAreNoInstaller) {
    ServeVersions();
    server_.Serve("/upd/version.ini", LocalHttpServer::Redirect(302, "/moved/version.ini"));
    server_.Serve("/moved/version.ini",
                  LocalHttpServer::Redirect(301, server_.Url("/final/version.ini")));
    server_.Serve("/final/version.ini", LocalHttpServer::Ok(server_version_.File()));
    const std::string installer = Bytes(70000);
    server_.Serve("/upd/VakrelSetup(2.0).exe", LocalHttpServer::Redirect(302, "/dl/setup.bin"));
    server_.Serve("/dl/setup.bin", LocalHttpServer::Ok(installer));
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    // One completion only: the redirection's own short body does not count.
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M5}));
    EXPECT_TRUE(outcome.downloaded);
    EXPECT_EQ(OwnFiles(), kAfterDownload);
    EXPECT_EQ(ReadWholeFile(own_ + "/VakrelSetup.exe"), installer);
    EXPECT_EQ(WaitForRecord("travomet"), HandedOver());
    EXPECT_EQ(server_.Requests(),
              Requests({"/upd/version.ini", "/moved/version.ini", "/final/version.ini",
                        "/upd/VakrelSetup(2.0).exe", "/dl/setup.bin"}));
}

// The path redirects to itself; the road gives up within 10 requests and ends without the
// hand-over, unlike after an error status.
TEST_F(UpdateRoadTest, ARedirectionLoopForTheVersionFileEndsSilently) {
    ServeVersions();
    server_.Serve("/upd/version.ini", LocalHttpServer::Redirect(302, "/upd/version.ini"));
    const Outcome outcome = RunRoad();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_LE(server_.Requests().size(), 10u);
    // No hand-over: the process checker was not even copied.
    EXPECT_EQ(OwnFiles(), (std::set<std::string>{"lumbrixon.exe", "new_version.ini", "travomet.exe",
                                                 "version.ini"}));
}

// Two paths redirect to each other; the transfer stops within 12 requests all told, the version
// file's one included.
TEST_F(UpdateRoadTest, ARedirectionLoopForTheInstallerIsAFailedDownload) {
    ServeVersions();
    server_.Serve("/upd/VakrelSetup(2.0).exe", LocalHttpServer::Redirect(301, "/again"));
    server_.Serve("/again", LocalHttpServer::Redirect(302, "/upd/VakrelSetup(2.0).exe"));
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M4}));
    EXPECT_FALSE(outcome.downloaded);
    EXPECT_FALSE(outcome.dialogVisible);
    EXPECT_LE(server_.Requests().size(), 12u);
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
}

// An https address is refused before any request, and the road ends without a hand-over: no copy
// and no new_version.ini.
TEST_F(UpdateRoadTest, ASecureVersionAddressEndsSilently) {
    local_.rootpath = "https://127.0.0.1:" + std::to_string(server_.Port()) + "/";
    ServeVersions();
    const Outcome outcome = RunRoad();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(OwnFiles(), (std::set<std::string>{"lumbrixon.exe", "travomet.exe", "version.ini"}));
}

// The version file comes over http, but the installer's address is https: no dialog is made, M4
// reports the failure, and the hand-over goes on.
TEST_F(UpdateRoadTest, ASecureInstallerAddressIsAFailedDownload) {
    server_version_.rootpath = "https://127.0.0.1:" + std::to_string(server_.Port()) + "/";
    ServeVersions();
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M4}));
    EXPECT_FALSE(outcome.dialog);
    EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini"}));
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
}

// Without travomet.exe the copy fails; the versions being equal, the road reopens the target that
// the server record names, Vakrel_R582.exe, not the local Vakrel_R581_prototype.exe.
TEST_F(UpdateRoadTest, AFailedCopyReportsAndReopensTheServersTarget) {
    ::unlink((own_ + "/travomet.exe").c_str());
    server_version_.ver = "1.0";
    server_version_.targetExe = "Vakrel_R582.exe";
    WriteRecorder("product/Vakrel_R582.exe", "product");
    ServeVersions();
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), std::vector<Call>{M2});
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_EQ(WaitForRecord("product"), stdfs::canonical(product_).string() + "/Vakrel_R582.exe\n");
    // new_version.ini is deleted as after any equal versions, and no copy was made.
    EXPECT_EQ(OwnFiles(), (std::set<std::string>{"lumbrixon.exe", "version.ini"}));
}

// With Dremholt2.exe as target the installer is fetched as VakrelSetup_2_0.exe yet saved as
// VakrelSetup.exe, the earlier QuorvanV2_Setup.exe is deleted at the start, Dremholt2.exe is
// ended, and with travomet.exe removed the failed copy reopens velnaro_tallisk.exe after M2.
TEST_F(UpdateRoadTest, TheSpecialTargetHasItsOwnNamesAndReopensTheDataKitUpdater) {
    local_.targetExe = "Dremholt2.exe";
    server_version_.targetExe = "Dremholt2.exe";
    ServeVersions();
    ::unlink((own_ + "/travomet.exe").c_str());
    WriteRecorder("product/lumbrixon/velnaro_tallisk.exe", "tallisk");
    root_.Write("product/lumbrixon/QuorvanV2_Setup.exe", "left by an earlier run");
    const std::uint32_t target = StartSleeper("Dremholt2.exe");
    const std::string installer = Bytes(3000);
    server_.Serve("/upd/VakrelSetup_2_0.exe", LocalHttpServer::Ok(installer));
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M5, M2}));
    EXPECT_TRUE(outcome.downloaded);
    EXPECT_TRUE(Eventually([&] { return !Running(target); }));
    EXPECT_EQ(WaitForRecord("tallisk"), stdfs::canonical(own_).string() + "/velnaro_tallisk.exe\n");
    EXPECT_EQ(OwnFiles(),
              (std::set<std::string>{"lumbrixon.exe", "new_version.ini", "VakrelSetup.exe",
                                     "velnaro_tallisk.exe", "version.ini"}));
    EXPECT_EQ(ReadWholeFile(own_ + "/VakrelSetup.exe"), installer);
}

// Estimate.xlsm beside the product lets the road find a workbook, so the spreadsheet program is
// asked to close instead; Estimate.exe, which the other branch would end ("Estimate.xls" less 4
// characters, plus ".exe"), keeps running.
TEST_F(UpdateRoadTest, AWorkbookProductIsClosedNotTerminated) {
    local_.targetExe = "Estimate.xls";
    root_.Write("product/Estimate.xlsm", "workbook");
    const std::uint32_t namesake = StartSleeper("Estimate.exe");
    ServeVersions();
    server_.Serve("/upd/VakrelSetup(2.0).exe", LocalHttpServer::Ok(Bytes(100)));
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M5}));
    EXPECT_TRUE(outcome.downloaded);
    EXPECT_TRUE(Running(namesake));
    EXPECT_EQ(WaitForRecord("travomet"), HandedOver());
}

// Without version.ini the road ends at once: no request, no copy, no new_version.ini.
TEST_F(UpdateRoadTest, AMissingVersionFileEndsSilently) {
    const Outcome outcome = RunRoad();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(OwnFiles(), (std::set<std::string>{"lumbrixon.exe", "travomet.exe"}));
}

// Each conflicting name runs as a sleeper in turn.
class ConflictTest : public UpdateRoadTest, public testing::WithParamInterface<const char*> {};

TEST_P(ConflictTest, AConflictingProgramIsReportedAndNothingIsTouched) {
    StartSleeper(GetParam());
    ServeVersions();
    // The leftover installer stays too: the conflict check comes before any deletion.
    root_.Write("product/lumbrixon/VakrelSetup.exe", "left by an earlier run");
    const auto before = OwnFiles();
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), std::vector<Call>{M1});
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(OwnFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Programs, ConflictTest,
                         testing::Values("lumbrixon.exe", "travomet_org.exe", "velnaro_tallisk.exe",
                                         "velnaro_travomet_org.exe"));

// One server record whose ver, target_exe or installer_exe the road refuses.
struct HostileCase {
    const char* label;
    std::string ver;
    std::string targetExe;
    std::string installerExe;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.label;
}

class HostileServerTest : public UpdateRoadTest, public testing::WithParamInterface<HostileCase> {};

// A refused record ends the road by the exception thrown from the version file's success handler:
// no box, no installer request, no hand-over (travomet_org.exe is not made), and the files named
// victim stay as they were.
TEST_P(HostileServerTest, NamesThatLeaveTheFolderAreRefused) {
    const HostileCase& c = GetParam();
    server_version_.ver = c.ver;
    server_version_.targetExe = c.targetExe;
    server_version_.installerExe = c.installerExe;
    ServeVersions();
    ::unlink((own_ + "/travomet.exe").c_str()); // a hand-over would reopen the server's target
    // What the versioned name would reach from the checker's folder: "../victim" + "(2.0).exe" is
    // product/victim(2.0).exe, and "../../victim" the root's.
    root_.Write("victim(2.0).exe", "must stay");
    root_.Write("product/victim(2.0).exe", "must stay");
    // At the root, where "../victim.exe" from the product's folder leads; its record shows if it
    // is started.
    WriteRecorder("victim.exe", "victim");
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini"}));
    EXPECT_EQ(OwnFiles(),
              (std::set<std::string>{"lumbrixon.exe", "new_version.ini", "version.ini"}));
    EXPECT_EQ(Record("victim"), "");
}

// TargetUp keeps the versions equal, so its target is checked before the comparison that would
// otherwise lead straight to the hand-over.
INSTANTIATE_TEST_SUITE_P(
    Values, HostileServerTest,
    testing::Values(
        HostileCase{"InstallerUp", "2.0", "Vakrel_R581_prototype.exe", "../victim"},
        HostileCase{"InstallerTwoUp", "2.0", "Vakrel_R581_prototype.exe", "../../victim"},
        HostileCase{"InstallerBackslash", "2.0", "Vakrel_R581_prototype.exe", "..\\victim"},
        HostileCase{"InstallerAbsolute", "2.0", "Vakrel_R581_prototype.exe", "/tmp/victim"},
        HostileCase{"InstallerControl", "2.0", "Vakrel_R581_prototype.exe", "Setup\x01"},
        HostileCase{"InstallerLong", "2.0", "Vakrel_R581_prototype.exe", std::string(300, 'a')},
        HostileCase{"VersionUp", "2.0/../../victim", "Vakrel_R581_prototype.exe", "VakrelSetup"},
        HostileCase{"VersionTab", "2.0\t", "Vakrel_R581_prototype.exe", "VakrelSetup"},
        HostileCase{"TargetUp", "1.0", "../victim.exe", "VakrelSetup"},
        HostileCase{"TargetLong", "2.0", std::string(200, 'x') + ".exe", "VakrelSetup"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.label); });

// The connection is reset once the response's bytes are sent.
Response ResetAfterSending(Response response) {
    response.reset = true;
    return response;
}

// pieceBytes at a time, with 10000 ms between pieces.
Response Trickling(Response response, std::size_t pieceBytes) {
    response.trickleBytes = pieceBytes;
    response.trickleMs = 10000;
    return response;
}

// A chunked answer that also announces a length.
Response ChunkedWithLength(Response chunked, std::int64_t length) {
    chunked.headers.emplace_back("Content-Length", std::to_string(length));
    return chunked;
}

Response Endless(Response response) {
    response.endless = true;
    return response;
}

// What the road starts at its end: nothing (no hand-over), the process checker's copy alone, or
// the copy with the installer's name.
enum class Started { Nothing, CheckerAlone, CheckerWithInstaller };

// One misbehaving answer and what the road must leave after it.
struct TransferCase {
    const char* label;
    // The installer transfer misbehaves, else the version-file transfer.
    bool installer;
    // The server's answer, made from the body it should have sent.
    std::function<Response(const std::string& body)> respond;
    // The message boxes expected, in order.
    std::vector<Call> boxes;
    Started started;
    std::set<std::string> files;
    // A size bound for the installer below the road's own, so that a body can pass it quickly.
    std::int64_t installerBound = 0;
};

void PrintTo(const TransferCase& c, std::ostream* out) {
    *out << c.label;
}

class HostileTransferTest : public UpdateRoadTest,
                            public testing::WithParamInterface<TransferCase> {};

// A transfer that breaks off, states its length unclearly, or takes too long is never taken for
// a complete one: the version file's ends the road silently, the installer's leaves no file and
// nothing to hand over.
TEST_P(HostileTransferTest, AnIncompleteTransferIsNeverTakenForAComplete) {
    const TransferCase& c = GetParam();
    // 4064 bytes; in 100-byte pieces 10000 ms apart that is 41 pieces over some 400000 ms, past
    // the version file's 300000 ms total bound, which the installer transfer does not have.
    const std::string installer = Bytes(4064);
    ServeVersions();
    if (c.installer) {
        server_.Serve("/upd/VakrelSetup(2.0).exe", c.respond(installer));
    } else {
        server_.Serve("/upd/version.ini", c.respond(server_version_.File()));
    }
    boxes_.Answer(mb::IDYES);
    // The bound is set through prepare, after construction and before FormCreate starts the
    // transfers.
    const Outcome outcome = RunRoad([&](TMainForm& form) {
        if (c.installerBound > 0) {
            form.NMHTTP_QuorvanToolsSetupEXE.SetMaxBodySize(c.installerBound);
        }
    });
    EXPECT_EQ(boxes_.Calls(), c.boxes);
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_EQ(outcome.downloaded, c.started == Started::CheckerWithInstaller);
    EXPECT_EQ(OwnFiles(), c.files);
    // Only a complete download keeps VakrelSetup.exe, and it must then be the whole body.
    if (c.files.count("VakrelSetup.exe")) {
        EXPECT_EQ(ReadWholeFile(own_ + "/VakrelSetup.exe"), installer);
    }
    if (c.installer) {
        EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini", "/upd/VakrelSetup(2.0).exe"}));
    } else {
        EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini"}));
    }
    switch (c.started) {
    case Started::Nothing:
        EXPECT_EQ(Record("travomet"), "");
        break;
    case Started::CheckerAlone:
        EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
        break;
    case Started::CheckerWithInstaller:
        // With the installer, the hand-over runs through the interpreter.
        EXPECT_EQ(WaitForRecord("comspec"),
                  "-c\n'" + own_ + "/travomet_org.exe' QuorvanV2_Setup.exe\n");
        EXPECT_EQ(WaitForRecord("travomet"), HandedOver());
        break;
    }
}

// The version-file transfer began and left its part; kVersionFileRefused is for answers refused at
// the header, before that file is made.
const std::set<std::string> kVersionFileCut{"lumbrixon.exe", "new_version.ini", "travomet.exe",
                                            "version.ini"};
const std::set<std::string> kVersionFileRefused{"lumbrixon.exe", "travomet.exe", "version.ini"};

INSTANTIATE_TEST_SUITE_P(
    Responses, HostileTransferTest,
    testing::Values(
        TransferCase{"VersionFileShort",
                     false,
                     [](const std::string& body) {
                         // The body falls 13 bytes short of the announced length.
                         return LocalHttpServer::Announcing(static_cast<std::int64_t>(body.size()),
                                                            body.substr(0, body.size() - 13));
                     },
                     {},
                     Started::Nothing,
                     kVersionFileCut},
        TransferCase{"VersionFileReset",
                     false,
                     [](const std::string& body) {
                         // 60 bytes of the announced length, then the connection is reset.
                         return ResetAfterSending(LocalHttpServer::Announcing(
                             static_cast<std::int64_t>(body.size()), body.substr(0, 60)));
                     },
                     {},
                     Started::Nothing,
                     kVersionFileCut},
        TransferCase{
            "VersionFileLengthsDisagree",
            false,
            [](const std::string& body) {
                // Two Content-Length headers that disagree.
                return LocalHttpServer::WithLengths({std::to_string(body.size()), "100"}, body);
            },
            {},
            Started::Nothing,
            kVersionFileRefused},
        TransferCase{
            "VersionFileLengthWithLetters",
            false,
            [](const std::string& body) { return LocalHttpServer::WithLengths({"10x5000"}, body); },
            {},
            Started::Nothing,
            kVersionFileRefused},
        TransferCase{
            "VersionFileTricklePastTheBound",
            false,
            [](const std::string& body) { return Trickling(LocalHttpServer::Ok(body), 1); },
            {},
            Started::Nothing,
            kVersionFileCut},
        TransferCase{"InstallerShort",
                     true,
                     [](const std::string& body) {
                         // 2000 of the announced 4064 bytes.
                         return LocalHttpServer::Announcing(4064, body.substr(0, 2000));
                     },
                     {M3, M4},
                     Started::CheckerAlone,
                     kAfterIncompleteDownload},
        TransferCase{"InstallerReset",
                     true,
                     [](const std::string& body) {
                         return ResetAfterSending(
                             LocalHttpServer::Announcing(4064, body.substr(0, 2000)));
                     },
                     {M3, M4},
                     Started::CheckerAlone,
                     kAfterIncompleteDownload},
        TransferCase{"InstallerLengthsDisagree",
                     true,
                     [](const std::string& body) {
                         // 4064 and 100 given as two lengths.
                         return LocalHttpServer::WithLengths({"4064", "100"}, body);
                     },
                     {M3, M4},
                     Started::CheckerAlone,
                     kAfterIncompleteDownload},
        TransferCase{
            "InstallerLengthWithLetters",
            true,
            [](const std::string& body) { return LocalHttpServer::WithLengths({"10x5000"}, body); },
            {M3, M4},
            Started::CheckerAlone,
            kAfterIncompleteDownload},
        TransferCase{"InstallerWithoutLength",
                     true,
                     [](const std::string& body) { return LocalHttpServer::WithoutLength(body); },
                     {M3},
                     Started::CheckerAlone,
                     kAfterIncompleteDownload},
        TransferCase{
            "InstallerWithoutLengthPastTheBound",
            true,
            [](const std::string& body) { return Endless(LocalHttpServer::WithoutLength(body)); },
            {M3, M4},
            Started::CheckerAlone,
            kAfterIncompleteDownload,
            64 * 1024},
        // A length beside a transfer coding says nothing of the body: refused at the header,
        // before the body file is made, however the chunks that follow go on.
        TransferCase{"VersionFileChunkedWithItsLength",
                     false,
                     [](const std::string& body) {
                         // The chunked body is whole, yet the extra Content-Length is refused at
                         // the header.
                         return ChunkedWithLength(LocalHttpServer::Chunked(body, 16),
                                                  static_cast<std::int64_t>(body.size()));
                     },
                     {},
                     Started::Nothing,
                     kVersionFileRefused},
        TransferCase{"InstallerChunkedWithAShorterLengthAndABrokenChunk",
                     true,
                     [](const std::string& body) {
                         // A length of 1000 beside 4063 chunked bytes, followed by a malformed
                         // chunk-size line.
                         return ChunkedWithLength(
                             LocalHttpServer::Chunked(body.substr(0, 4063), 4063, "zz\r\n"), 1000);
                     },
                     {M3, M4},
                     Started::CheckerAlone,
                     kAfterIncompleteDownload},
        TransferCase{"InstallerChunkedWithAShorterLengthTrickling",
                     true,
                     [](const std::string& body) {
                         // One chunk of 8 bytes is 13 bytes on the wire.
                         return Trickling(
                             ChunkedWithLength(LocalHttpServer::Chunked(body, 8), 1000), 13);
                     },
                     {M3, M4},
                     Started::CheckerAlone,
                     kAfterIncompleteDownload},
        // The installer has no overall bound: a slow one that keeps coming completes.
        TransferCase{
            "InstallerTrickleLongerThanTheVersionFilesBound",
            true,
            [](const std::string& body) { return Trickling(LocalHttpServer::Ok(body), 100); },
            {M3, M5},
            Started::CheckerWithInstaller,
            kAfterDownload}),
    [](const testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.label); });

// The first run is cut off at 2000 of 4064 bytes; the part is deleted and M4 reports it.
TEST_F(UpdateRoadTest, AnInterruptedDownloadLeavesNothingForALaterRunToHandOver) {
    server_version_.installerExe = "QuorvanV2_Setup";
    ServeVersions();
    const std::string installer = Bytes(4064);
    server_.Serve("/upd/QuorvanV2_Setup(2.0).exe",
                  ResetAfterSending(LocalHttpServer::Announcing(4064, installer.substr(0, 2000))));
    boxes_.Answer(mb::IDYES);
    RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M4}));
    EXPECT_EQ(OwnFiles(), kAfterIncompleteDownload);
    EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());

    // A run ended in the middle of its download (the machine went down) leaves its part; the
    // next run, whose own download is named otherwise, does not hand that part over.
    root_.Write("product/lumbrixon/QuorvanV2_Setup.exe", installer.substr(0, 2000));
    ::unlink((records_ + "/travomet.txt").c_str());
    // The second run starts with fresh boxes and answers; its download is VakrelSetup.exe, and the
    // planted QuorvanV2_Setup.exe is deleted at its start, so the name later handed to the process
    // checker names no file of the cut part.
    boxes_.Clear();
    server_version_.installerExe = "VakrelSetup";
    ServeVersions();
    server_.Serve("/upd/VakrelSetup(2.0).exe", LocalHttpServer::Ok(installer));
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M5}));
    EXPECT_TRUE(outcome.downloaded);
    EXPECT_EQ(OwnFiles(), kAfterDownload);
    EXPECT_EQ(ReadWholeFile(own_ + "/VakrelSetup.exe"), installer);
    EXPECT_EQ(WaitForRecord("travomet"), HandedOver());
}

// Half-width katakana: one byte in code page 932, three on disk.
std::string HalfWidthKana(std::size_t count) {
    return std::string(count, '\xB1');
}

// A name as it goes out in an address: bytes above 0x7F percent-encoded, as libcurl sends them.
std::string AsSent(const std::string& name) {
    // Each byte above 0x7F becomes three characters in lowercase hex, '\xB1' giving "%b1"; the
    // buffer holds those three and the terminating NUL.
    std::string sent;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x7F) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02x", byte);
            sent += escaped;
        } else {
            sent += c;
        }
    }
    return sent;
}

// One server record's names for the refused or accepted cases.
struct NameCase {
    const char* label;
    std::string ver;
    std::string targetExe;
    std::string installerExe;
    // The update checker's folder is reached through a path of 4069 or 4070 bytes (a run of
    // "/." after the product's folder), the longest path being 4095 bytes: "new_version.ini"
    // still fits beside it, a download name of 31 bytes does not.
    bool longFolder = false;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class RefusedNameTest : public UpdateRoadTest, public testing::WithParamInterface<NameCase> {};

// A server record whose names would replace or delete one of the programs in the checker's
// folder, or would not fit the disk, ends the road silently before anything is ended, written,
// deleted or started.
TEST_P(RefusedNameTest, TheRoadEndsBeforeAnythingIsTouched) {
    const NameCase& c = GetParam();
    server_version_.ver = c.ver;
    server_version_.targetExe = c.targetExe;
    server_version_.installerExe = c.installerExe;
    ServeVersions();
    // The installer is served, so only the refusal keeps it from being requested.
    server_.Serve("/upd/" + AsSent(c.installerExe) + "(" + AsSent(c.ver) + ").exe",
                  LocalHttpServer::Ok(Bytes(3000)));
    const std::string travomet = ReadWholeFile(own_ + "/travomet.exe");
    // The data-kit updater and its copy of the process checker live beside the checker.
    root_.Write("product/lumbrixon/velnaro_tallisk.exe", "the data-kit updater");
    root_.Write("product/lumbrixon/velnaro_travomet_org.exe", "its process checker");
    // The loop adds "/." while the result plus "/lumbrixon/" stays within 4070 bytes, so the
    // folder path ends at 4069 or 4070 bytes; each "/." resolves to the same folder.
    // "new_version.ini" (15 bytes) makes at most 4085, but "VakrelSetupForTheLongFolder.exe" (31)
    // makes 4100 or more, past 4095.
    if (c.longFolder) {
        const std::string tail = "/lumbrixon/";
        modulePath_ = product_;
        while (modulePath_.size() + tail.size() + 2 <= 4070) {
            modulePath_ += "/.";
        }
        modulePath_ += tail + "lumbrixon.exe";
    }
    // Still running afterwards shows that nothing in the road's way was ended.
    const std::uint32_t productProcess = StartSleeper("Vakrel_R581_prototype.exe");
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_FALSE(outcome.dialog);
    EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini"}));
    EXPECT_TRUE(Running(productProcess));
    EXPECT_EQ(OwnFiles(), (std::set<std::string>{"lumbrixon.exe", "new_version.ini", "travomet.exe",
                                                 "velnaro_tallisk.exe", "velnaro_travomet_org.exe",
                                                 "version.ini"}));
    // Each program beside the checker is unchanged.
    EXPECT_EQ(ReadWholeFile(own_ + "/lumbrixon.exe"), "the update checker");
    EXPECT_EQ(ReadWholeFile(own_ + "/travomet.exe"), travomet);
    EXPECT_EQ(ReadWholeFile(own_ + "/velnaro_tallisk.exe"), "the data-kit updater");
    EXPECT_EQ(ReadWholeFile(own_ + "/velnaro_travomet_org.exe"), "its process checker");
    EXPECT_EQ(Record("travomet"), "");
    EXPECT_EQ(Record("product"), "");
}

// Names of the folder's programs are refused in any letter case; each kana is 3 bytes on disk, so
// 96 of them plus ".exe" are 292 bytes, past 255.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNameTest,
    testing::Values(
        NameCase{"TheProcessChecker", "2.0", "Vakrel_R581_prototype.exe", "travomet"},
        NameCase{"TheProcessCheckerInCapitals", "2.0", "Vakrel_R581_prototype.exe", "TRAVOMET"},
        NameCase{"TheProcessCheckersCopy", "2.0", "Vakrel_R581_prototype.exe", "travomet_org"},
        NameCase{"TheProcessCheckersCopyInMixedCase", "2.0", "Vakrel_R581_prototype.exe",
                 "Travomet_ORG"},
        NameCase{"TheUpdateChecker", "2.0", "Vakrel_R581_prototype.exe", "lumbrixon"},
        NameCase{"TheUpdateCheckerInMixedCase", "2.0", "Vakrel_R581_prototype.exe", "LumBrixon"},
        NameCase{"TheDataKitUpdater", "2.0", "Vakrel_R581_prototype.exe", "velnaro_tallisk"},
        NameCase{"TheDataKitUpdaterInCapitals", "2.0", "Vakrel_R581_prototype.exe",
                 "VELNARO_TALLISK"},
        NameCase{"TheDataKitUpdatersProcessChecker", "2.0", "Vakrel_R581_prototype.exe",
                 "velnaro_travomet_org"},
        NameCase{"TheDataKitUpdatersProcessCheckerInMixedCase", "2.0", "Vakrel_R581_prototype.exe",
                 "Velnaro_Travomet_ORG"},
        // 100 bytes here, 304 bytes with ".exe" on disk.
        NameCase{"ADownloadNameTooLongOnDisk", "2.0", "Vakrel_R581_prototype.exe",
                 HalfWidthKana(100)},
        // "VakrelSetup(2." + 84 kana + ").exe": 271 bytes on disk.
        NameCase{"AVersionedNameTooLongOnDisk", "2." + HalfWidthKana(84),
                 "Vakrel_R581_prototype.exe", "VakrelSetup"},
        NameCase{"ATargetTooLongOnDisk", "2.0", HalfWidthKana(96) + ".exe", "VakrelSetup"},
        NameCase{"ADownloadPathTooLong", "2.0", "Vakrel_R581_prototype.exe",
                 "VakrelSetupForTheLongFolder", true}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// Only ver and installerExe are set; the target stays the default.
class AcceptedNameTest : public UpdateRoadTest, public testing::WithParamInterface<NameCase> {};

// Names next to the refused ones are downloaded and handed over as any other.
TEST_P(AcceptedNameTest, TheDownloadCompletesAndIsHandedOver) {
    const NameCase& c = GetParam();
    server_version_.ver = c.ver;
    server_version_.installerExe = c.installerExe;
    ServeVersions();
    const std::string installer = Bytes(3000);
    // ver is ASCII here, so it goes into the path unencoded.
    const std::string path = "/upd/" + AsSent(c.installerExe) + "(" + c.ver + ").exe";
    server_.Serve(path, LocalHttpServer::Ok(installer));
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini", path}));
    EXPECT_EQ(boxes_.Calls(), (std::vector<Call>{M3, M5}));
    EXPECT_TRUE(outcome.downloaded);
    // The name on disk is the AnsiString name turned into an OS path, so the kana case is compared
    // in its on-disk form.
    const std::string download = fs932::ToOsPath(AnsiString(c.installerExe + ".exe"));
    EXPECT_EQ(OwnFiles(), (std::set<std::string>{"lumbrixon.exe", "new_version.ini", "travomet.exe",
                                                 "travomet_org.exe", download, "version.ini"}));
    EXPECT_EQ(ReadWholeFile(own_ + "/" + download), installer);
    EXPECT_EQ(WaitForRecord("travomet"), HandedOver());
}

// travomet.exe as installer name gives travomet.exe.exe, and lumbrixon2 gives lumbrixon2.exe,
// neither of them the name of a program in the folder.
INSTANTIATE_TEST_SUITE_P(
    Names, AcceptedNameTest,
    testing::Values(
        // The name handed to the process checker may be the download's own.
        NameCase{"TheFixedInstallerName", "2.0", "", "QuorvanV2_Setup"},
        NameCase{"LikeTheProcessChecker", "2.0", "", "travomet.exe"},
        NameCase{"LikeTheUpdateChecker", "2.0", "", "lumbrixon2"},
        // 250 bytes on disk, and the versioned name "...(2.0).exe" exactly 255.
        NameCase{"TheLongestThatFitsTheDisk", "2.0", "", HalfWidthKana(82)}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// One symbolic link planted before the road, and the installer answer it meets.
struct LinkCase {
    const char* label;
    // The name in the update checker's folder where a symbolic link is planted.
    std::string name;
    // Where it points, relative to the folder of the test: a file outside the update checker's
    // folder, a file inside it, or nothing.
    std::string target;
    // The installer's answer.
    std::function<Response(const std::string& installer)> respond;
    // The boxes expected; M3 then M5 means the download completed.
    std::vector<Call> boxes;
    // The link stays: the transfer failed before any answer came.
    bool linkStays = false;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.label;
}

class PlantedLinkTest : public UpdateRoadTest, public testing::WithParamInterface<LinkCase> {};

// A symbolic link planted at the name of a download is replaced by the download, made new;
// nothing is written through it, and what it points to stays as it was.
TEST_P(PlantedLinkTest, DownloadsAreMadeNewNeverThroughALink) {
    const LinkCase& c = GetParam();
    // The installer that the local record names is deleted at the start; this one is not.
    local_.installerExe = "OldSetup";
    // Named by the local record, and so deleted at the start.
    root_.Write("product/lumbrixon/OldSetup.exe", "left by an earlier run");
    ServeVersions();
    const std::string installer = Bytes(4064);
    // Without an answer the installer's address is made https, so its transfer fails before any
    // response.
    if (c.respond) {
        server_.Serve("/upd/VakrelSetup(2.0).exe", c.respond(installer));
    } else {
        server_version_.rootpath = "https://127.0.0.1:" + std::to_string(server_.Port()) + "/";
        ServeVersions();
    }
    const std::string travomet = ReadWholeFile(own_ + "/travomet.exe");
    // The link's target is read relative to the checker's folder: ../../outside.txt leads from
    // product/lumbrixon to the root's outside.txt.
    ASSERT_EQ(::symlink(c.target.c_str(), (own_ + "/" + c.name).c_str()), 0);
    boxes_.Answer(mb::IDYES);
    const Outcome outcome = RunRoad();
    EXPECT_EQ(boxes_.Calls(), c.boxes);
    EXPECT_EQ(ReadWholeFile(root_ / "outside.txt"), "not the update checker's");
    // planted.bin must not come into being through a link that points at nothing.
    EXPECT_FALSE(stdfs::exists(root_ / "planted.bin"));
    // The process checker is untouched, also when the link pointed at it.
    EXPECT_EQ(ReadWholeFile(own_ + "/travomet.exe"), travomet);
    // Complete exactly when the boxes are M3 then M5.
    const bool complete = c.boxes == std::vector<Call>{M3, M5};
    EXPECT_EQ(outcome.downloaded, complete);
    std::set<std::string> files = complete ? kAfterDownload : kAfterIncompleteDownload;
    // The link stays only where no answer came; otherwise it is replaced, by the download or by
    // the deletion of a cut one.
    if (c.linkStays) {
        files.insert(c.name);
        EXPECT_TRUE(stdfs::is_symlink(own_ + "/" + c.name));
    } else if (complete) {
        EXPECT_FALSE(stdfs::is_symlink(own_ + "/" + c.name));
        EXPECT_EQ(ReadWholeFile(own_ + "/VakrelSetup.exe"), installer);
    }
    EXPECT_EQ(OwnFiles(), files);
    EXPECT_EQ(WaitForRecord("travomet"), complete ? HandedOver() : OpenedAlone());
}

Response Whole(const std::string& installer) {
    return LocalHttpServer::Ok(installer);
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLinkTest,
    testing::Values(
        LinkCase{
            "InstallerToAFileOutside", "VakrelSetup.exe", "../../outside.txt", Whole, {M3, M5}},
        LinkCase{
            "InstallerToTheProcessChecker", "VakrelSetup.exe", "travomet.exe", Whole, {M3, M5}},
        LinkCase{
            "InstallerToNothingOutside", "VakrelSetup.exe", "../../planted.bin", Whole, {M3, M5}},
        LinkCase{
            "VersionFileToAFileOutside", "new_version.ini", "../../outside.txt", Whole, {M3, M5}},
        // An incomplete download is deleted, and with it nothing but its own file.
        LinkCase{"InstallerCutShortToAFileOutside",
                 "VakrelSetup.exe",
                 "../../outside.txt",
                 [](const std::string& installer) {
                     return LocalHttpServer::Announcing(4064, installer.substr(0, 2000));
                 },
                 {M3, M4}},
        // A transfer that failed before any answer leaves alone what bears the name.
        LinkCase{"InstallerWithoutAnswer",
                 "VakrelSetup.exe",
                 "../../outside.txt",
                 nullptr,
                 {M3, M4},
                 true}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.label); });

// A file-size limit, a small file system with little room, or EIO at close after every byte was
// written.
enum class WriteCondition { SizeLimit, NoRoom, CloseError };
// Whose write fails: the version file's, the installer's, or the process checker's copy's, the
// last with equal versions or after a complete download.
enum class FailingWrite { VersionFile, Installer, Copy, CopyAfterDownload };
// What the road starts at its end: nothing, the process checker's copy alone, or (the copy
// failed) the product again.
enum class HandedTo { Nothing, CheckerAlone, ProductReopened };

// One failing write, the room or limit it meets, and what the road must show, start and leave.
struct WriteFailureCase {
    const char* label;
    WriteCondition condition;
    FailingWrite failing;
    // The file-size limit, or the bytes left free in the update checker's folder.
    std::uint64_t bytes;
    std::vector<Call> boxes;
    HandedTo handedTo;
    // The update checker's folder afterwards, less the filler of a small file system.
    std::set<std::string> files;
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) {
    *out << c.label;
}

class WriteFailureTest : public UpdateRoadTest,
                         public testing::WithParamInterface<WriteFailureCase> {};

// A write that fails (no room, a file-size limit, an error at close) is a failed transfer or a
// failed copy, never a completed one: the version file's ends the road silently, the
// installer's is reported and leaves no file to hand over, and a cut copy of the process checker
// is neither started nor left in place of the earlier one.
TEST_P(WriteFailureTest, AFailedWriteIsNeverTakenForACompletedOne) {
    const WriteFailureCase& c = GetParam();
    std::unique_ptr<SmallFileSystem> small;
    if (c.condition == WriteCondition::NoRoom) {
        // A small file system needs private mounts; where none can be made the case is skipped
        // with the reason.
        if (const std::string why = WhyNoPrivateMounts(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        // 1 MiB, mounted on the checker's folder.
        small = std::make_unique<SmallFileSystem>(own_, 1 << 20);
        ASSERT_TRUE(small->Mounted());
    }
    // The process checker takes three pages, more than an earlier copy or the version file.
    root_.Write("product/lumbrixon/lumbrixon.exe", "the update checker");
    // 10000 bytes take three 4096-byte pages (8192 < 10000 <= 12288), more than the 8192-byte
    // limit or the pages left free in the copy cases.
    WriteRecorder("product/lumbrixon/travomet.exe", "travomet", 10000);
    // The earlier copy that a failed copy must leave in place.
    root_.Write("product/lumbrixon/travomet_org.exe", "an earlier copy");
    const std::string travomet = ReadWholeFile(own_ + "/travomet.exe");
    if (c.failing == FailingWrite::Copy) {
        // Equal versions: no question and no download, straight to the copy.
        server_version_.ver = "1.0";
    }
    ServeVersions();
    // A 3000-byte installer fits where the copy must still fail; 200 KiB exceeds both the 64 KiB
    // limit and 5 free pages.
    const std::string installer =
        Bytes(c.failing == FailingWrite::CopyAfterDownload ? 3000 : 200 * 1024);
    server_.Serve("/upd/VakrelSetup(2.0).exe", LocalHttpServer::Ok(installer));
    const std::uint32_t productProcess = StartSleeper("Vakrel_R581_prototype.exe");
    std::set<std::string> files = c.files;
    if (small) {
        // Free room is set after every setup write, so none counts against it; filler holds the
        // rest.
        ASSERT_TRUE(small->LeaveFree(c.bytes));
        files.insert("filler");
    }
    boxes_.Answer(mb::IDYES);
    std::unique_ptr<FileSizeLimit> limit;
    if (c.condition == WriteCondition::SizeLimit) {
        // The limit starts only now, since the 10000-byte recorder written above would be cut by
        // an 8192-byte limit, and it ends right after the road.
        limit = std::make_unique<FileSizeLimit>(c.bytes);
    }
    std::optional<FileCallFaultScope> closeError;
    if (c.condition == WriteCondition::CloseError) {
        // The bytes are all written; the close reports a late write error.
        closeError.emplace(
            fs932::FileCall::Close,
            c.failing == FailingWrite::VersionFile ? "/new_version.ini" : "/VakrelSetup.exe", EIO);
    }
    const Outcome outcome = RunRoad();
    limit.reset();
    if (closeError) {
        // The fault must have fired, or the case would test nothing.
        EXPECT_TRUE(closeError->Failed());
        closeError.reset();
    }

    EXPECT_EQ(boxes_.Calls(), c.boxes);
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_EQ(outcome.downloaded, c.failing == FailingWrite::CopyAfterDownload);
    EXPECT_FALSE(outcome.dialogVisible);
    EXPECT_EQ(OwnFiles(), files);
    // Only where the process checker was opened alone was the copy replaced; otherwise the earlier
    // copy is exactly as it was.
    EXPECT_EQ(ReadWholeFile(own_ + "/travomet_org.exe"),
              c.handedTo == HandedTo::CheckerAlone ? travomet : "an earlier copy");
    if (c.failing == FailingWrite::CopyAfterDownload) {
        EXPECT_EQ(ReadWholeFile(own_ + "/VakrelSetup.exe"), installer);
    }
    // The update was taken when the installer was requested, and the product was then ended.
    const bool updateTaken =
        c.failing == FailingWrite::Installer || c.failing == FailingWrite::CopyAfterDownload;
    if (updateTaken) {
        EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini", "/upd/VakrelSetup(2.0).exe"}));
        EXPECT_TRUE(Eventually([&] { return !Running(productProcess); }));
    } else {
        EXPECT_EQ(server_.Requests(), Requests({"/upd/version.ini"}));
        EXPECT_TRUE(Running(productProcess));
    }
    if (c.failing == FailingWrite::VersionFile) {
        // Written as far as it went, as after any failed version-file transfer.
        const std::string served = server_version_.File();
        const std::string kept = ReadWholeFile(own_ + "/new_version.ini");
        // The kept bytes are a prefix of the served record; only a close error, which comes after
        // every byte is written, leaves the whole record.
        EXPECT_EQ(served.substr(0, kept.size()), kept);
        EXPECT_EQ(kept.size() == served.size(), c.condition == WriteCondition::CloseError);
    }
    switch (c.handedTo) {
    case HandedTo::Nothing:
        EXPECT_EQ(Record("travomet"), "");
        EXPECT_EQ(Record("product"), "");
        break;
    case HandedTo::CheckerAlone:
        EXPECT_EQ(WaitForRecord("travomet"), OpenedAlone());
        break;
    case HandedTo::ProductReopened:
        EXPECT_EQ(WaitForRecord("product"),
                  stdfs::canonical(product_).string() + "/Vakrel_R581_prototype.exe\n");
        EXPECT_EQ(Record("travomet"), "");
        break;
    }
}

const std::set<std::string> kAfterFailedVersionFile{
    "lumbrixon.exe", "new_version.ini", "travomet.exe", "travomet_org.exe", "version.ini"};
// travomet_org.exe is in both: the earlier copy the test wrote, or the fresh one made at the
// hand-over; new_version.ini stays and no installer part is left.
const std::set<std::string> kAfterFailedInstaller = kAfterFailedVersionFile;
// The copy failed with equal versions, so new_version.ini was deleted and the earlier
// travomet_org.exe remains.
const std::set<std::string> kAfterFailedCopy{"lumbrixon.exe", "travomet.exe", "travomet_org.exe",
                                             "version.ini"};
const std::set<std::string> kAfterFailedCopyOfADownload{"lumbrixon.exe",   "new_version.ini",
                                                        "travomet.exe",    "travomet_org.exe",
                                                        "VakrelSetup.exe", "version.ini"};

INSTANTIATE_TEST_SUITE_P(
    Conditions, WriteFailureTest,
    testing::Values(
        // The version file is a few hundred bytes.
        WriteFailureCase{"VersionFileUnderASizeLimit",
                         WriteCondition::SizeLimit,
                         FailingWrite::VersionFile,
                         64,
                         {},
                         HandedTo::Nothing,
                         kAfterFailedVersionFile},
        WriteFailureCase{"VersionFileWithoutRoom",
                         WriteCondition::NoRoom,
                         FailingWrite::VersionFile,
                         0,
                         {},
                         HandedTo::Nothing,
                         kAfterFailedVersionFile},
        WriteFailureCase{"VersionFileFailingAtClose",
                         WriteCondition::CloseError,
                         FailingWrite::VersionFile,
                         0,
                         {},
                         HandedTo::Nothing,
                         kAfterFailedVersionFile},
        // Room for the version file and part of the installer; the process checker's copy fits
        // once the part is deleted.
        WriteFailureCase{"InstallerUnderASizeLimit",
                         WriteCondition::SizeLimit,
                         FailingWrite::Installer,
                         64 * 1024,
                         {M3, M4},
                         HandedTo::CheckerAlone,
                         kAfterFailedInstaller},
        WriteFailureCase{"InstallerWithoutRoom",
                         WriteCondition::NoRoom,
                         FailingWrite::Installer,
                         5 * 4096,
                         {M3, M4},
                         HandedTo::CheckerAlone,
                         kAfterFailedInstaller},
        WriteFailureCase{"InstallerFailingAtClose",
                         WriteCondition::CloseError,
                         FailingWrite::Installer,
                         0,
                         {M3, M4},
                         HandedTo::CheckerAlone,
                         kAfterFailedInstaller},
        // Room for the version file (deleted again, the versions being equal), not for the
        // process checker's three pages, not even in place of the earlier copy.
        WriteFailureCase{"CopyUnderASizeLimit",
                         WriteCondition::SizeLimit,
                         FailingWrite::Copy,
                         8192,
                         {M2},
                         HandedTo::ProductReopened,
                         kAfterFailedCopy},
        WriteFailureCase{"CopyWithoutRoom",
                         WriteCondition::NoRoom,
                         FailingWrite::Copy,
                         4096,
                         {M2},
                         HandedTo::ProductReopened,
                         kAfterFailedCopy},
        // Room for the version file and a small installer, not for the process checker, not
        // even in place of the earlier copy.
        WriteFailureCase{"CopyAfterADownloadUnderASizeLimit",
                         WriteCondition::SizeLimit,
                         FailingWrite::CopyAfterDownload,
                         8192,
                         {M3, M5, M2},
                         HandedTo::ProductReopened,
                         kAfterFailedCopyOfADownload},
        WriteFailureCase{"CopyAfterADownloadWithoutRoom",
                         WriteCondition::NoRoom,
                         FailingWrite::CopyAfterDownload,
                         3 * 4096,
                         {M3, M5, M2},
                         HandedTo::ProductReopened,
                         kAfterFailedCopyOfADownload}),
    [](const testing::TestParamInfo<WriteFailureCase>& info) {
        return std::string(info.param.label);
    });

} // namespace
