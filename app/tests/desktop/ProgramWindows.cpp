/*
 * Finds a process's shown top-level windows with their screen rectangles, picks its main window,
 * and gives the reason desktop tests must skip here.
 */
#include "ProgramWindows.h"

#include "platform/testing/ProcessIsolation.h"
#include "platform/testing/WindowGeometry.h"

#include <QGuiApplication>

std::vector<ShownWindow> WindowsOf(pid_t pid) {
    std::vector<ShownWindow> shown;
    for (const desktop::TopLevelWindow& window : desktop::TopLevelWindows()) {
        // The process id is compared as an unsigned 32-bit value, and hidden windows are skipped.
        if (window.processId != static_cast<std::uint32_t>(pid) || !window.visible) {
            continue;
        }
        // A window whose geometry can't be read is left out.
        if (const auto rect = WindowGeometry(window.handle)) {
            shown.push_back({window.handle, QRect(rect->x, rect->y, rect->width, rect->height)});
        }
    }
    return shown;
}

std::optional<ShownWindow> MainWindowOf(pid_t pid) {
    std::optional<ShownWindow> widest;
    for (const ShownWindow& window : WindowsOf(pid)) {
        // The comparison is strict, so a window exactly 1000 pixels wide never counts, and of two
        // equally wide windows the first one listed is kept.
        if (window.rect.width() > 1000 && (!widest || window.rect.width() > widest->rect.width())) {
            widest = window;
        }
    }
    return widest;
}

std::string WhyTheBuiltProgramCannotShowHere() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return "needs Xvfb, to show the program's windows on an X server";
    }
    // The first reason found is returned; an empty string lets the test run.
    if (CurrentProcessTable() != ProcessTable::Own) {
        return kNeedsOwnProcessTable;
    }
    return {};
}
