#include "platform/qt/DisplayPlatform.h"

#include <cstdlib>

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

DisplayEnvironment DisplayEnvironment::Current() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY")};
}

std::vector<std::string> PlatformArguments(const DisplayEnvironment& environment) {
    if (!environment.qpaPlatform.empty() || environment.display.empty()) {
        return {};
    }
    // Qt tries the platforms in the order given and takes the first that connects.
    return {"-platform", "xcb;wayland"};
}

ApplicationArguments::ApplicationArguments(int argc, char** argv,
                                           const DisplayEnvironment& environment)
    : texts_(argv, argv + argc) {
    // After the program's name, which Qt always takes as the name; without one (a start with an
    // empty argument list) Qt chooses alone.
    if (argc > 0) {
        const std::vector<std::string> platform = PlatformArguments(environment);
        texts_.insert(texts_.begin() + 1, platform.begin(), platform.end());
    }
    for (std::string& text : texts_) {
        values_.push_back(text.data());
    }
    values_.push_back(nullptr);
    count_ = static_cast<int>(texts_.size());
}
