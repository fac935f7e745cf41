/*
 * Shows message boxes through a replaceable handler, or prints them to stderr when none is set,
 * and runs a replaceable check right before and right after each box.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace {

MessageBoxHandler& CurrentHandler() {
    static MessageBoxHandler handler;
    return handler;
}

MessageBoxCheck& CurrentCheck() {
    static MessageBoxCheck check;
    return check;
}

void RunCheck() {
    // A copy: the check may replace itself.
    if (const MessageBoxCheck check = CurrentCheck()) {
        check();
    }
}

int Show(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    if (MessageBoxHandler& handler = CurrentHandler()) {
        return handler(text, caption, flags);
    }
    std::fprintf(stderr, "[%s] %s\n", caption.ToUtf8().c_str(), text.ToUtf8().c_str());
    // Without a handler a yes/no box answers no and any other box OK, its buttons taken from the
    // low four bits of flags.
    return (flags & 0xF) == mb::YESNO ? mb::IDNO : mb::IDOK;
}

} // namespace

int ShowMessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    // A check that throws ends the call: before, no box is shown; after, the answer is lost.
    RunCheck();
    const int answer = Show(text, caption, flags);
    RunCheck();
    return answer;
}

// Returns the check it replaced, so a caller can put it back.
MessageBoxCheck SetMessageBoxCheck(MessageBoxCheck check) {
    return std::exchange(CurrentCheck(), std::move(check));
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}
