#pragma once

#include "platform/OutputFile.h"

#include <string>
#include <sys/types.h>

namespace fs932 {

// Replacing a file whole: the new content is written to a new file in the same folder, which takes
// the target's name by a rename only once all of it is on the disk and closed without error, so
// that a failure at any step, or a power cut, leaves the old file or the new one and never a part
// of either. A replacement that is not committed removes its new file. Paths are as on disk
// (ToOsPath); every call that writes goes through the tests' seam (FileCallFaults.h).
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Begins replacing the file that `osPath` leads to, as a saved file is replaced: at a symbolic
    // link (or a chain of them, relative ones taken from their own folder) the file it leads to is
    // replaced and the link stays. A file that exists must be a plain file that the process may
    // write (tested as opening it for writing tests it); the new file gets its permission bits,
    // its group where the process may give it that group (root, or a member of the group) and its
    // owner where the process may give the file away (root; else the file becomes the saver's,
    // as every file the saver makes). A group that cannot be kept fails the replacement (EPERM)
    // where the file grants its group other rights than everyone else: a new group would then
    // quietly widen or narrow who may read or write the file. Where the group grants the same,
    // the saver's group takes its place and nobody gains or loses. A file that does not exist yet
    // is made with the bits of a plain creation. 0 or the errno; nothing is left when it fails.
    int BeginInPlaceOf(const std::string& osPath);
    // Begins replacing whatever stands at `osTarget` (a symbolic link is replaced itself): creates
    // the new file beside it under a hidden name after the target's, with the bits `mode` of a
    // plain creation (the umask taken from it). 0 or the errno.
    int Begin(const std::string& osTarget, mode_t mode);
    // The new file, to write the content and give it its bits.
    OutputFile& File() { return file_; }
    // Flushes the new file to the disk, closes it and puts it in place of the target, then
    // flushes the folder's entries as far as the file system allows. 0 or the errno of the step
    // that failed, the new file then removed.
    int Commit();

private:
    std::string target_;
    OutputFile file_;
    bool begun_ = false;
};

// Whether the last part of `osPath` can name a file to replace: it is none of "", "." and "..".
bool NamesAFile(const std::string& osPath);

} // namespace fs932
