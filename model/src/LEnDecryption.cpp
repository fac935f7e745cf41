#include "model/LEnDecryption.h"

#include "model/CipherKey.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/MessageBox.h"
#include "platform/OutputFile.h"

#include <cerrno>

namespace {

constexpr int kCopyMarkPosition = 7;
constexpr std::size_t kBlock = 65536;

// Makes the copy new, readable by its owner only: whatever stands at its name (an old copy, a
// symbolic link planted there) is removed first, and the creation refuses to follow or reuse
// anything that appears there meanwhile.
DecipherResult CreateCopy(const AnsiString& copyPath, fs932::OutputFile& copy) {
    const int removed = fs932::RemoveFile(copyPath);
    if (removed != 0 && removed != ENOENT) {
        return DecipherResult::NotWritable;
    }
    const int created = copy.CreateNew(fs932::ToOsPath(copyPath), 0600);
    return created == 0 ? DecipherResult::Whole : WriteFailureOf(created);
}

DecipherResult CopyDeciphered(fs932::InputFile& source, fs932::OutputFile& copy) {
    RunningKey key;
    char buffer[kBlock];
    for (;;) {
        std::size_t got = 0;
        if (source.Read(buffer, sizeof buffer, got) != 0) {
            return DecipherResult::Unreadable;
        }
        if (got == 0) {
            break;
        }
        key.Apply(buffer, got);
        if (const int error = copy.Write(buffer, got)) {
            return WriteFailureOf(error);
        }
    }
    const int closed = copy.Close();
    return closed == 0 ? DecipherResult::Whole : WriteFailureOf(closed);
}

} // namespace

AnsiString WorkingCopyPath(const AnsiString& path) {
    AnsiString copyPath = path;
    if (copyPath.Length() >= kCopyMarkPosition) {
        copyPath[kCopyMarkPosition] = 'D';
    }
    return copyPath;
}

TStringList& DecryptedFileList() {
    static TStringList list;
    return list;
}

DecipherResult LEnDecryption::Decipher(const AnsiString& path) {
    if (!fs932::FileExists(path) || path.Length() < kCopyMarkPosition) {
        return DecipherResult::NoCopy;
    }
    const AnsiString copyPath = WorkingCopyPath(path);
    if (copyPath == path) {
        // The source already carries the copy's name: writing the copy would overwrite the
        // enciphered file and the final clean-up would delete it.
        return DecipherResult::NoCopy;
    }
    fs932::InputFile source;
    const int opened = source.Open(fs932::ToOsPath(path));
    DecryptedFileList().Add(copyPath);
    fs932::OutputFile copy;
    const DecipherResult created = CreateCopy(copyPath, copy);
    if (opened != 0) {
        ShowMessageBox(u8"ファイルの読み込みに失敗しました。\nファイル名："_sj +
                           copyPath.SubString(9, 100),
                       u8"ファイル読み込み失敗"_sj, mb::ICONWARNING);
        return DecipherResult::Unreadable;
    }
    if (created != DecipherResult::Whole) {
        return created;
    }
    return CopyDeciphered(source, copy);
}

void LEnDecryption::DeleteDecryptedFiles() {
    for (const AnsiString& path : DecryptedFileList()) {
        fs932::DeleteFile(path);
    }
}
