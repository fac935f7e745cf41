#include "platform/FileCopy.h"

#include "platform/FileReplacement.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs932 {

bool CopyFileReplacing(const AnsiString& from, const AnsiString& to) {
    const std::string target = ToOsPath(to);
    if (!NamesAFile(target)) {
        return false;
    }
    const std::string source = ToOsPath(from);
    struct stat info {};
    InputFile in;
    if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || in.Open(source) != 0) {
        return false;
    }
    // On disk and closed without error before it takes the name: a copy cut by a full disk or
    // a size limit, or one whose close reports a late write error, never replaces the target.
    FileReplacement replacement;
    if (replacement.Begin(target, 0600) != 0 || replacement.File().SetMode(info.st_mode) != 0) {
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        std::size_t got = 0;
        if (in.Read(buffer.data(), buffer.size(), got) != 0) {
            return false;
        }
        if (got == 0) {
            return replacement.Commit() == 0;
        }
        if (replacement.File().Write(buffer.data(), got) != 0) {
            return false;
        }
    }
}

} // namespace fs932
