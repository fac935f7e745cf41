/*
 * Holds one process-wide fault function; FaultOf returns its error number for a call and path, or
 * 0 when none is set.
 */
#include "platform/FileCallFaults.h"

#include <utility>

namespace fs932 {

namespace {

FileCallFault& InstalledFault() {
    static FileCallFault fault;
    return fault;
}

} // namespace

void SetFileCallFault(FileCallFault fault) {
    InstalledFault() = std::move(fault);
}

int FaultOf(FileCall call, const std::string& osPath) {
    const FileCallFault& fault = InstalledFault();
    return fault ? fault(call, osPath) : 0;
}

} // namespace fs932
