#pragma once

#include "platform/AnsiString.h"

#include <optional>
#include <string>
#include <vector>

// File access for code-page-932 path texts. File names on disk are UTF-8: a path is converted
// on its way to the operating system, and a listed name on its way back, each part between "/"
// separators by itself. A name that is neither UTF-8 nor valid code page 932 keeps its bytes
// unchanged, and the way back passes such a part as it is. Any other name whose code-page-932
// form would not lead back to it exactly carries the bytes that code page 932 cannot hold as
// raw-byte codes (cp932::FromOsBytes), which the way back turns into those bytes again and the
// display shows as the characters they form. So every listed entry opens again from the
// returned text, also with a folder put before it, and a UTF-8 name shows as itself.
namespace fs932 {

std::string ToOsPath(const AnsiString& path);
AnsiString FromOsName(const std::string& name);

// True when a file (anything but a folder) exists at the path.
bool FileExists(const AnsiString& path);
bool DirectoryExists(const AnsiString& path);
// Removes a file as RemoveFile does; false when it could not be removed.
bool DeleteFile(const AnsiString& path);
// Removes a file (a symbolic link as itself) and tells why it could not: 0 when removed, else
// the errno (ENOENT: nothing stood there). Goes through the tests' seam (FileCallFaults.h).
int RemoveFile(const AnsiString& path);
// The same for a path as on disk.
int RemoveOsFile(const std::string& osPath);

// The whole content, or nothing when the file cannot be opened or read.
std::optional<std::string> ReadFileBytes(const AnsiString& path);
// Replaces the file's content whole, so that the file holds either its old content or all of
// the new one, also after a power cut: the bytes go to a new file in the same folder, which is
// flushed to the disk, closed and then renamed over the file (the folder is flushed too, as far
// as it can be). False, the file as it was and no new file left, when any of it fails. A file
// that exists must be one the process may write (tested as opening it for writing tests it) and
// a plain file; it keeps its permission bits, and its group and owner as far as the process may
// give them (FileReplacement::BeginInPlaceOf: a group that cannot be kept fails the write where
// the group matters); a new one gets the bits of a plain creation. At a symbolic link (or a
// chain of them, relative ones taken from their own folder) the file it leads to is replaced
// and the link stays.
bool WriteFileBytes(const AnsiString& path, const std::string& bytes);

// The entries of a folder in the order a folder listing gives them: "." and ".." first, then
// the other entries in the file system's own order, unsorted, hidden ones and subfolders
// included. Nothing when the folder cannot be listed.
std::optional<std::vector<AnsiString>> ListFolder(const AnsiString& folder);

// Makes a write past the process's file-size limit (RLIMIT_FSIZE) fail with EFBIG, as a full
// disk fails it, instead of ending the program with SIGXFSZ. Both programs call it first thing,
// so that such a write takes their error paths. It is the program's own choice: the programs it
// starts (ShellOpen, StartDetached) get SIGXFSZ at its default.
void FailWritesPastTheSizeLimit();

} // namespace fs932
