#pragma once

#include "platform/FileCallFaults.h"

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Records every call of the file layer while it lives (FileCallFaults.h) and, when asked, makes
// one of them fail with a chosen errno, as a full disk, a size limit or a failing device would.
class FileCallFaultScope {
public:
    struct Record {
        fs932::FileCall call;
        std::string path; // as on disk
        friend bool operator==(const Record&, const Record&) = default;
    };

    // Records only.
    FileCallFaultScope();
    // Fails the `occurrence`-th call (1: the first) of the kind `call` whose path contains
    // `pathPart` with `error`; the others are made.
    FileCallFaultScope(fs932::FileCall call, std::string pathPart, int error, int occurrence = 1);
    ~FileCallFaultScope();
    FileCallFaultScope(const FileCallFaultScope&) = delete;
    FileCallFaultScope& operator=(const FileCallFaultScope&) = delete;

    // Every call so far, the failed one included.
    const std::vector<Record>& Calls() const { return calls_; }
    // Tells `observer` of every call from now on as it comes, before it is made or failed.
    void Observe(std::function<void(const Record&)> observer) { observer_ = std::move(observer); }
    // Whether the call to fail came, and failed.
    bool Failed() const { return failed_; }

private:
    int Decide(fs932::FileCall call, const std::string& path);

    bool failing_ = false;
    fs932::FileCall call_ = fs932::FileCall::Create;
    std::string pathPart_;
    int error_ = 0;
    int left_ = 0;
    bool failed_ = false;
    std::vector<Record> calls_;
    std::function<void(const Record&)> observer_;
};

// Whether the call writes, creates, removes or renames (anything but reading).
bool IsWriteSide(fs932::FileCall call);
const char* FileCallName(fs932::FileCall call);

namespace fs932 {
// The call's name in test output.
std::ostream& operator<<(std::ostream& out, FileCall call);
} // namespace fs932
