#pragma once

#include "platform/OutputFile.h"

#include <string>
#include <sys/types.h>

namespace fs932 {

// The new content of a file, written beside it and put in its place whole: a new file in the same
// folder takes the target's name by a rename only once all of it is on the disk and closed
// without error, so that a failure at any step, or a power cut, leaves the old file or the new
// one and never a part of either. A replacement that is not committed removes its new file.
// Paths are as on disk (ToOsPath); every call goes through the tests' seam (FileCallFaults.h).
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the new file beside `osTarget` under a hidden name after the target's, with the
    // bits `mode` of a plain creation (the umask taken from it). 0 or the errno.
    int Begin(const std::string& osTarget, mode_t mode);
    // The new file, to write the content and give it its bits and owner.
    OutputFile& File() { return file_; }
    // Flushes the new file to the disk, closes it and puts it in place of the target (a symbolic
    // link at the target's name is replaced itself), then flushes the folder's entries as far as
    // the file system allows. 0 or the errno of the step that failed, the new file then removed.
    int Commit();

private:
    std::string target_;
    OutputFile file_;
    bool begun_ = false;
};

} // namespace fs932
