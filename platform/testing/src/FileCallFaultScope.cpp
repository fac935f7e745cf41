/*
 * Installs Decide as the file layer's fault hook for the scope's lifetime, and the destructor
 * removes it, so only one scope can be active at a time. Decide records each call and tells the
 * observer before choosing. It then counts down the matching calls and fails just the chosen one.
 */
#include "platform/testing/FileCallFaultScope.h"

#include <utility>

FileCallFaultScope::FileCallFaultScope() {
    fs932::SetFileCallFault(
        [this](fs932::FileCall call, const std::string& path) { return Decide(call, path); });
}

FileCallFaultScope::FileCallFaultScope(fs932::FileCall call, std::string pathPart, int error,
                                       int occurrence)
    : FileCallFaultScope() {
    failing_ = true;
    call_ = call;
    pathPart_ = std::move(pathPart);
    error_ = error;
    // left_ counts down the matching calls that are still to come before the failing one.
    left_ = occurrence;
}

FileCallFaultScope::~FileCallFaultScope() {
    fs932::SetFileCallFault({});
}

int FileCallFaultScope::Decide(fs932::FileCall call, const std::string& path) {
    calls_.push_back({call, path});
    if (observer_) {
        observer_(calls_.back());
    }
    // Once left_ reaches 0, later matching calls pass, so at most one call fails. With occurrence
    // 2, the first match takes left_ to 1 and passes, the second takes it to 0 and fails, and a
    // third passes.
    if (!failing_ || call != call_ || path.find(pathPart_) == std::string::npos || left_ <= 0) {
        return 0;
    }
    if (--left_ > 0) {
        return 0;
    }
    failed_ = true;
    return error_;
}

// Every call but the two reading ones counts, so a kind not named here is write side.
bool IsWriteSide(fs932::FileCall call) {
    return call != fs932::FileCall::OpenForReading && call != fs932::FileCall::Read;
}

const char* FileCallName(fs932::FileCall call) {
    switch (call) {
    case fs932::FileCall::OpenForReading:
        return "OpenForReading";
    case fs932::FileCall::Read:
        return "Read";
    case fs932::FileCall::Remove:
        return "Remove";
    case fs932::FileCall::Create:
        return "Create";
    case fs932::FileCall::OpenForWriting:
        return "OpenForWriting";
    case fs932::FileCall::Write:
        return "Write";
    case fs932::FileCall::SetMode:
        return "SetMode";
    case fs932::FileCall::SetOwner:
        return "SetOwner";
    case fs932::FileCall::Sync:
        return "Sync";
    case fs932::FileCall::Close:
        return "Close";
    case fs932::FileCall::Rename:
        return "Rename";
    case fs932::FileCall::SyncFolder:
        return "SyncFolder";
    case fs932::FileCall::MakeFolder:
        return "MakeFolder";
    case fs932::FileCall::OpenLock:
        return "OpenLock";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

std::ostream& fs932::operator<<(std::ostream& out, FileCall call) {
    return out << FileCallName(call);
}
