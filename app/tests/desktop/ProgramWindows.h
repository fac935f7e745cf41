#pragma once

#include "platform/DesktopWindows.h"

#include <QRect>

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The windows that a started program shows on the tests' X server, found by _NET_WM_PID.
struct ShownWindow {
    desktop::WindowHandle handle = 0;
    QRect rect; // on the root window
};

// The program's windows that are shown, the topmost first.
std::vector<ShownWindow> WindowsOf(pid_t pid);

// The main window: the program's widest shown window, when one wider than 1000 pixels is shown.
std::optional<ShownWindow> MainWindowOf(pid_t pid);

// Why a test that shows the built program's windows skips here, or the empty text when it can
// run: the windows need the tests' X server, and the program, which sees every process of its
// user, a process table of the test's own.
std::string WhyTheBuiltProgramCannotShowHere();
