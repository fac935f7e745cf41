#pragma once

#include <functional>
#include <string>

// A seam for tests in the file layer: each call that reads or changes a file through
// fs932::InputFile, fs932::OutputFile, fs932::RemoveFile (DeleteFile) or fs932::FileReplacement
// (WriteFileBytes, CopyFileReplacing), and each folder or file that TryUserLock makes or opens
// for a lock, first asks it, and fails with the errno it gives instead of being made. Every
// write, creation, removal and rename of the programs goes through these.
// The programs never set it, so there every call is made.
namespace fs932 {

enum class FileCall {
    OpenForReading, // opening a file to read it
    Read,           // one read of an open file
    Remove,         // removing a file
    Create,         // creating a new file
    OpenForWriting, // opening an existing file for writing (the test that it may be written)
    Write,          // one write of a block, all of it
    SetMode,        // giving a written file its permission bits
    SetOwner,       // giving a written file an owner or group
    Sync,           // flushing a written file to the disk
    Close,          // closing a written file
    Rename,         // putting a written file in place of another
    SyncFolder,     // flushing a folder's entries to the disk
    MakeFolder,     // making a folder
    OpenLock,       // opening a lock file, made when missing
};

// The errno with which a call fails, or 0 to make it. `osPath` is the path as on disk.
using FileCallFault = std::function<int(FileCall call, const std::string& osPath)>;

// Installs the seam; an empty function removes it. For tests only.
void SetFileCallFault(FileCallFault fault);

// What the seam gives the call: 0 (always when none is installed) or the errno to fail with.
int FaultOf(FileCall call, const std::string& osPath);

} // namespace fs932
