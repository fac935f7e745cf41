#include "platform/FileCopy.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs932 {

namespace {

// A file descriptor, closed when it goes unless Close() was called.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }
    // Closes it now; false when the close reported an error.
    bool Close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

private:
    int descriptor_;
};

bool WriteAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies every byte from `in` to `out`; false at the first read or write that fails.
bool CopyBytes(int in, int out) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) {
            return false;
        }
    }
}

// A hidden name beside `name` for the new file: the name (cut so that the whole stays within
// the file system's bound for a name), a dot and six random characters.
std::string NewFileName(const std::string& name, std::mt19937& random) {
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string result = "." + name.substr(0, 200) + ".";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kCharacters - 2);
    for (int i = 0; i < 6; ++i) {
        result += kCharacters[pick(random)];
    }
    return result;
}

// Creates the new file in the folder, readable and writable by its owner only for now.
int CreateNewFile(int folder, const std::string& name, std::string& created) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = NewFileName(name, random);
        const int descriptor = ::openat(folder, created.c_str(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

} // namespace

bool CopyFileReplacing(const AnsiString& from, const AnsiString& to) {
    const std::string target = ToOsPath(to);
    const std::size_t slash = target.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return false;
    }

    Descriptor in(::open(ToOsPath(from).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat source {};
    if (!in.IsOpen() || ::fstat(in.Get(), &source) != 0 || !S_ISREG(source.st_mode)) {
        return false;
    }
    Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) {
        return false;
    }
    std::string created;
    Descriptor out(CreateNewFile(folder.Get(), name, created));
    if (!out.IsOpen()) {
        return false;
    }
    // On disk and closed without error before it takes the name: a copy cut by a full disk or
    // a size limit, or one whose close reports a late write error, never replaces the target.
    const bool complete = ::fchmod(out.Get(), source.st_mode & 07777) == 0 &&
                          CopyBytes(in.Get(), out.Get()) && ::fsync(out.Get()) == 0;
    const bool closed = out.Close();
    if (!complete || !closed ||
        ::renameat(folder.Get(), created.c_str(), folder.Get(), name.c_str()) != 0) {
        ::unlinkat(folder.Get(), created.c_str(), 0);
        return false;
    }
    return true;
}

} // namespace fs932
