/*
 * Tests LEnDecryption on real files in a temporary program folder. The fixture makes that folder
 * current so that "./dat/..." paths resolve inside it, and it records message boxes instead of
 * showing them. The tests check each copy's bytes, name and mode and its entry in
 * DecryptedFileList. That list is process-wide and never cleared, so each test counts from the
 * entries already there. Fault scopes make a chosen file call fail, so that each DecipherResult is
 * traced to the call and errno behind it.
 */
#include "model/LEnDecryption.h"
#include "model/CipherKey.h"
#include "model/SharedConstants.h"
#include "platform/testing/FileCallFaultScope.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/UnprivilegedScope.h"
#include "platform/testing/WriteLimits.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Uses a fresh RunningKey, the same start Decipher uses; the tests rely on a second pass from the
// start restoring the plain bytes.
std::string Encipher(std::string bytes) {
    RunningKey key;
    key.Apply(bytes.data(), bytes.size());
    return bytes;
}

// A program folder with a dat folder, made the current folder.
class LEnDecryptionTest : public testing::Test {
protected:
    // dir_ is declared before scope_, so the folder exists before it becomes current.
    LEnDecryptionTest() : scope_(dir_.Path()) { dir_.MakeFolder("dat"); }

    // Counts the entries every test so far has added, not only this test's.
    int ListedCopies() const { return DecryptedFileList().Count(); }

    TempDir dir_;
    CurrentDirScope scope_;
    MessageBoxRecorder messages_;
    LEnDecryption cipher_;
};

TEST_F(LEnDecryptionTest, RunningKeyFollowsItsDefinition) {
    std::string zeros(300, '\0');
    RunningKey key;
    key.Apply(zeros.data(), zeros.size());
    // For zero input, byte k (from 1) is the previous byte plus k times DECIPHER_STEP, modulo 256,
    // starting from DECIPHER_SEED: byte 1 is SEED+STEP and byte 2 adds 2*STEP more.
    unsigned char expected = DECIPHER_SEED;
    for (std::size_t k = 1; k <= zeros.size(); ++k) {
        expected = static_cast<unsigned char>((expected + k * DECIPHER_STEP) % 256);
        ASSERT_EQ(static_cast<unsigned char>(zeros[k - 1]), expected) << "byte " << k;
    }
}

TEST_F(LEnDecryptionTest, DeciphersIntoTheCopyNamedWithD) {
    std::string plain;
    // 200000 bytes take four reads of up to 65536 bytes (the last one 3392) before the empty read
    // that ends the loop, so the key must run on across blocks.
    for (int i = 0; i < 200000; ++i) { // several blocks
        plain += static_cast<char>(i * 7 % 256);
    }
    dir_.Write("dat/ER01_rom.csv", Encipher(plain));
    const int before = ListedCopies();
    // Byte 7 of "./dat/ER01_rom.csv" is the "E", so the copy becomes "./dat/DR01_rom.csv".
    EXPECT_TRUE(cipher_.DecryptFile("./dat/ER01_rom.csv"));
    EXPECT_EQ(dir_.Read("dat/DR01_rom.csv"), plain);
    EXPECT_EQ(dir_.Read("dat/ER01_rom.csv"), Encipher(plain)); // the source is untouched
    ASSERT_EQ(ListedCopies(), before + 1);
    EXPECT_EQ(DecryptedFileList()[before], AnsiString("./dat/DR01_rom.csv"));
    EXPECT_TRUE(messages_.Calls().empty());
}

// The first read already gets nothing, yet the copy has been created and is still closed, so an
// empty copy exists.
TEST_F(LEnDecryptionTest, ZeroByteSourceGivesEmptyCopy) {
    dir_.Write("dat/EA01.csv", "");
    EXPECT_TRUE(cipher_.DecryptFile("./dat/EA01.csv"));
    EXPECT_TRUE(dir_.Exists("dat/DA01.csv"));
    EXPECT_EQ(dir_.Read("dat/DA01.csv"), "");
}

// The 5000-byte old copy is removed before the new one is created, so none of its tail survives
// past the 16 new bytes.
TEST_F(LEnDecryptionTest, StaleLongerCopyIsReplacedWhole) {
    dir_.Write("dat/DB01.ini", std::string(5000, 'x'));
    dir_.Write("dat/EB01.ini", Encipher("[10t DID]\r\n0,1\r\n"));
    EXPECT_TRUE(cipher_.DecryptFile("./dat/EB01.ini"));
    EXPECT_EQ(dir_.Read("dat/DB01.ini"), "[10t DID]\r\n0,1\r\n");
}

// Whatever stands at the copy's name is replaced, never followed: a symbolic link planted there
// leads nowhere, and the new copy is for its owner's eyes only.
TEST_F(LEnDecryptionTest, TheCopyIsMadeNewForItsOwnerOnly) {
    const std::string outside = dir_.Write("outside.txt", "keep");
    const std::pair<std::string, std::string> links[] = {
        {"dat/DT02_fuel.csv", outside},               // to a file
        {"dat/DC01_sites.csv", dir_ / "planted.csv"}, // to nothing yet
    };
    for (const auto& [link, target] : links) {
        std::filesystem::create_symlink(target, dir_ / link);
    }
    dir_.Write("dat/ET02_fuel.csv", Encipher("fuel"));
    dir_.Write("dat/EC01_sites.csv", Encipher("sites"));
    // Umask 022 takes no bit of 0600 away, so the mode check below sees the mode the copy was
    // created with.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(cipher_.DecryptFile("./dat/ET02_fuel.csv"));
    EXPECT_TRUE(cipher_.DecryptFile("./dat/EC01_sites.csv"));
    ::umask(mask);
    EXPECT_EQ(dir_.Read("outside.txt"), "keep");
    // Neither link was followed: its target keeps its text, and the dangling link's target was
    // never made.
    EXPECT_FALSE(dir_.Exists("planted.csv"));
    EXPECT_EQ(dir_.Read("dat/DT02_fuel.csv"), "fuel");
    EXPECT_EQ(dir_.Read("dat/DC01_sites.csv"), "sites");
    for (const auto& [link, target] : links) {
        struct stat info {};
        // lstat looks at the name itself, so a regular file here means the link was replaced, not
        // written through.
        ASSERT_EQ(::lstat((dir_ / link).c_str(), &info), 0) << link;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << link;
        EXPECT_EQ(info.st_mode & 07777, 0600u) << link;
    }
}

// Each call ends before anything is listed: the tests expect a missing file and a folder both to
// fail the existence check, and the empty path is shorter than 7 bytes.
TEST_F(LEnDecryptionTest, MissingSourceOrFolderOrEmptyPathGivesFalseSilently) {
    dir_.MakeFolder("dat/EC01_folder");
    const int before = ListedCopies();
    EXPECT_FALSE(cipher_.DecryptFile("./dat/EC01.csv"));
    EXPECT_FALSE(cipher_.DecryptFile("./dat/EC01_folder"));
    EXPECT_FALSE(cipher_.DecryptFile(""));
    EXPECT_EQ(ListedCopies(), before);
    EXPECT_TRUE(messages_.Calls().empty());
}

// Byte 7 of "./dat/XER01.csv" is the "X", so the copy is "./dat/DER01.csv" and no "DR01" name
// appears.
TEST_F(LEnDecryptionTest, NameNotStartingWithTheCodeGetsACopyWithoutTheDCode) {
    dir_.Write("dat/XER01.csv", Encipher("a"));
    EXPECT_TRUE(cipher_.DecryptFile("./dat/XER01.csv"));
    EXPECT_EQ(dir_.Read("dat/DER01.csv"), "a");
    EXPECT_FALSE(dir_.Exists("dat/DR01.csv"));
}

// Byte 7 here is already "D", so the copy path equals the source and Decipher stops before listing
// it.
TEST_F(LEnDecryptionTest, SourceThatAlreadyHasTheCopyNameIsLeftAlone) {
    dir_.Write("dat/DER01.csv", "enciphered");
    const int before = ListedCopies();
    EXPECT_FALSE(cipher_.DecryptFile("./dat/DER01.csv"));
    EXPECT_EQ(ListedCopies(), before); // never deleted by the clean-up
    EXPECT_EQ(dir_.Read("dat/DER01.csv"), "enciphered");
}

// Each call lists the same path again; the second removes and recreates the copy the first made.
TEST_F(LEnDecryptionTest, TwiceGivesTheSameCopyListedTwiceAndDeletionCopes) {
    dir_.Write("dat/ET19.txt", Encipher("fees"));
    const int before = ListedCopies();
    EXPECT_TRUE(cipher_.DecryptFile("./dat/ET19.txt"));
    EXPECT_TRUE(cipher_.DecryptFile("./dat/ET19.txt"));
    EXPECT_EQ(dir_.Read("dat/DT19.txt"), "fees");
    ASSERT_EQ(ListedCopies(), before + 2);
    EXPECT_EQ(DecryptedFileList()[before], DecryptedFileList()[before + 1]);
    // DeleteDecryptedFiles does not clear the list, and the second entry names a file the first
    // deletion already removed.
    cipher_.DeleteDecryptedFiles(); // the second deletion fails silently
    EXPECT_FALSE(dir_.Exists("dat/DT19.txt"));
    EXPECT_TRUE(dir_.Exists("dat/ET19.txt"));
    EXPECT_EQ(ListedCopies(), before + 2); // the list keeps its entries
}

TEST_F(LEnDecryptionTest, DeletionLeavesNoListedCopyInTheDataFolder) {
    for (const char* name : {"EA01.csv", "ER01.csv", "ES22.csv", "ESP2.csv", "EB01.ini"}) {
        dir_.Write(std::string("dat/") + name, Encipher(name));
        EXPECT_TRUE(cipher_.DecryptFile(AnsiString("./dat/") + name));
    }
    cipher_.DeleteDecryptedFiles();
    for (const AnsiString& copy : DecryptedFileList()) {
        EXPECT_FALSE(std::filesystem::exists(copy.str())) << copy;
    }
    // Only the five enciphered sources remain; any copy left behind would add an entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "dat"),
                            std::filesystem::directory_iterator()),
              5);
}

TEST_F(LEnDecryptionTest, UnreadableSourceShowsTheReadFailureMessage) {
    // The folders stay open for others so that an unprivileged user can reach the source, while
    // the source itself denies everyone; privileges are dropped because root reads a mode 0000
    // file regardless.
    const std::string source = dir_.Write("dat/ES24_kikai.csv", Encipher("rent"));
    ::chmod(dir_.Path().c_str(), 0755);
    ::chmod((dir_ / "dat").c_str(), 0755);
    ::chmod(source.c_str(), 0000);
    const int before = ListedCopies();
    bool result = true;
    {
        // Skips rather than let a read that succeeded as root pass for the failure case.
        UnprivilegedScope unprivileged;
        if (!unprivileged.Unprivileged()) {
            GTEST_SKIP() << "cannot run without privileges here";
        }
        result = cipher_.DecryptFile("./dat/ES24_kikai.csv");
    }
    EXPECT_FALSE(result);
    ASSERT_EQ(messages_.Calls().size(), 1u);
    // The message shows copyPath.SubString(9, 100): in "./dat/DS24_kikai.csv" byte 9 is the "2"
    // after "DS", so the text ends in "24_kikai.csv".
    EXPECT_EQ(messages_.Calls()[0],
              (MessageBoxRecorder::Call{
                  u8"ファイルの読み込みに失敗しました。\nファイル名：24_kikai.csv"_sj,
                  u8"ファイル読み込み失敗"_sj, 0x30}));
    // The copy stays named, so that the clean-up removes whatever is left of it.
    ASSERT_EQ(ListedCopies(), before + 1);
    // The copy is listed before the open failure is reported, so the clean-up still reaches it.
    EXPECT_EQ(DecryptedFileList()[before], AnsiString("./dat/DS24_kikai.csv"));
}

TEST_F(LEnDecryptionTest, ReadFailureMessageCutsTheNameAtOneHundredBytes) {
    const std::string longName = "ES22" + std::string(120, 'n') + ".csv";
    const std::string source = dir_.Write("dat/" + longName, "x");
    ::chmod(dir_.Path().c_str(), 0755);
    ::chmod((dir_ / "dat").c_str(), 0755);
    ::chmod(source.c_str(), 0000);
    {
        UnprivilegedScope unprivileged;
        if (!unprivileged.Unprivileged()) {
            GTEST_SKIP() << "cannot run without privileges here";
        }
        EXPECT_FALSE(cipher_.DecryptFile(AnsiString("./dat/" + longName)));
    }
    ASSERT_EQ(messages_.Calls().size(), 1u);
    const AnsiString prefix = u8"ファイルの読み込みに失敗しました。\nファイル名："_sj;
    // From byte 9 of "./dat/DS22" plus 120 "n", 100 bytes are "22" and 98 "n"; the rest of the
    // name and ".csv" are cut off.
    EXPECT_EQ(messages_.Calls()[0].text, prefix + AnsiString("22" + std::string(98, 'n')));
}

// Several blocks of the program's reading, so that a read can fail in the middle.
std::string LongPlain() {
    std::string plain;
    for (int i = 0; i < 200000; ++i) {
        plain += static_cast<char>(i * 7 % 256);
    }
    return plain;
}

// One fault: which file call fails on a path containing pathPart, with which errno and on which
// occurrence, and the result Decipher must then give.
struct CopyFaultCase {
    const char* name;
    friend void PrintTo(const CopyFaultCase& c, std::ostream* out) { *out << c.name; }
    fs932::FileCall call;
    const char* pathPart;
    int error;
    int occurrence;
    DecipherResult result;
};

class CopyFaultTest : public LEnDecryptionTest,
                      public testing::WithParamInterface<CopyFaultCase> {};

// A copy counts only when whole; each failure tells its cause, and the copy stays named so
// that the final deletion removes whatever part of it was written.
TEST_P(CopyFaultTest, AFailedCopyTellsWhyAndIsDeletedLater) {
    const CopyFaultCase& c = GetParam();
    dir_.Write("dat/ESP2_packages.csv", Encipher(LongPlain()));
    // A stale copy gives the remove call something to remove, and shows that even a copy left in
    // place is deleted later.
    dir_.Write("dat/DSP2_packages.csv", "old copy");
    const int before = ListedCopies();
    DecipherResult result;
    {
        // The fault ends with this block, so the deletion below runs with no fault in force.
        const FileCallFaultScope fault(c.call, c.pathPart, c.error, c.occurrence);
        result = cipher_.Decipher("./dat/ESP2_packages.csv");
        // Failed confirms that the chosen call was reached and made to fail.
        EXPECT_TRUE(fault.Failed());
    }
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(ListedCopies(), before + 1);
    EXPECT_EQ(DecryptedFileList()[before], AnsiString("./dat/DSP2_packages.csv"));
    // Only a failed open of the source shows a message; every other failure comes back silently as
    // its result.
    EXPECT_EQ(messages_.Calls().empty(), c.call != fs932::FileCall::OpenForReading);
    cipher_.DeleteDecryptedFiles();
    EXPECT_FALSE(dir_.Exists("dat/DSP2_packages.csv"));
    EXPECT_EQ(dir_.Read("dat/ESP2_packages.csv"), Encipher(LongPlain()));
}

// Occurrences follow the four data blocks of LongPlain: the fourth write is the last one, and the
// second read fails midway. EEXIST is not among the errors WriteFailureOf sorts, so it gives
// WriteFailed; EBUSY from the remove gives NotWritable, as any remove error but ENOENT does.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyFaultTest,
    testing::Values(CopyFaultCase{"OldCopyStays", fs932::FileCall::Remove, "DSP2", EBUSY, 1,
                                  DecipherResult::NotWritable},
                    CopyFaultCase{"CreateNoRoom", fs932::FileCall::Create, "DSP2", ENOSPC, 1,
                                  DecipherResult::NoRoom},
                    CopyFaultCase{"CreateReadOnly", fs932::FileCall::Create, "DSP2", EROFS, 1,
                                  DecipherResult::NotWritable},
                    CopyFaultCase{"CreateOther", fs932::FileCall::Create, "DSP2", EEXIST, 1,
                                  DecipherResult::WriteFailed},
                    CopyFaultCase{"SecondWriteQuota", fs932::FileCall::Write, "DSP2", EDQUOT, 2,
                                  DecipherResult::NoRoom},
                    CopyFaultCase{"LastWriteSizeLimit", fs932::FileCall::Write, "DSP2", EFBIG, 4,
                                  DecipherResult::SizeLimit},
                    CopyFaultCase{"WriteAccess", fs932::FileCall::Write, "DSP2", EACCES, 1,
                                  DecipherResult::NotWritable},
                    CopyFaultCase{"WritePermission", fs932::FileCall::Write, "DSP2", EPERM, 1,
                                  DecipherResult::NotWritable},
                    CopyFaultCase{"CloseIo", fs932::FileCall::Close, "DSP2", EIO, 1,
                                  DecipherResult::WriteFailed},
                    CopyFaultCase{"CloseNoRoom", fs932::FileCall::Close, "DSP2", ENOSPC, 1,
                                  DecipherResult::NoRoom},
                    CopyFaultCase{"ReadInTheMiddle", fs932::FileCall::Read, "ESP2", EIO, 2,
                                  DecipherResult::Unreadable},
                    CopyFaultCase{"OpenForReading", fs932::FileCall::OpenForReading, "ESP2", EACCES,
                                  1, DecipherResult::Unreadable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LEnDecryptionTest, ACopyPastTheSizeLimitIsCutAndFails) {
    dir_.Write("dat/ET19_fees.csv", Encipher(LongPlain()));
    // While the limit is in force, the tests expect the write that crosses 100000 bytes to fail
    // with EFBIG, which WriteFailureOf turns into SizeLimit.
    const FileSizeLimit limit(100000);
    EXPECT_EQ(cipher_.Decipher("./dat/ET19_fees.csv"), DecipherResult::SizeLimit);
    // The copy keeps exactly the bytes that fit under the limit.
    EXPECT_EQ(dir_.Read("dat/DT19_fees.csv").size(), 100000u);
    // With the limit still in force, DecryptFile reports the same cut copy as false.
    EXPECT_FALSE(cipher_.DecryptFile("./dat/ET19_fees.csv"));
}

} // namespace
