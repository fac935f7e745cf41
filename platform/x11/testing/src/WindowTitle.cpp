/*
 * Reads a window's _NET_WM_NAME title as UTF-8 over a display connection opened for this one call;
 * no display, a failed read, or a property that is not 8-bit UTF8_STRING data gives an empty
 * string.
 */
#include "platform/testing/WindowTitle.h"

#include <X11/Xlib.h>

namespace {

int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

std::string WindowTitle(std::uint64_t window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    // A window that went away in the meantime only makes the read fail.
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, static_cast<Window>(window), name, 0, 1024, False, utf8, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (type == utf8 && format == 8) {
            title.assign(reinterpret_cast<const char*>(data), count);
        }
        XFree(data);
    }
    // The round trip delivers any error from the read while IgnoreError is still installed, before
    // the earlier handler is put back.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return title;
}
