#include "platform/testing/RuntimeFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;

std::string& FolderPath() {
    static std::string path;
    return path;
}

pid_t& Maker() {
    static pid_t maker = 0;
    return maker;
}

// Only the process that made the folder removes it: a child that the tests fork and that ends
// by exit() would otherwise take it away from them.
void RemoveFolder() {
    if (::getpid() == Maker() && !FolderPath().empty()) {
        std::error_code ignored;
        stdfs::remove_all(FolderPath(), ignored);
    }
}

} // namespace

void UsePrivateRuntimeFolder() {
    std::error_code error;
    std::string pattern = (stdfs::temp_directory_path(error) / "vakrel-runtime-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
        std::perror("making the tests' runtime folder");
        std::exit(1);
    }
    FolderPath() = pattern;
    Maker() = ::getpid();
    std::atexit(RemoveFolder);
    ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
}
