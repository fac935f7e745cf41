#include "platform/testing/WindowGeometry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// What `read` reads from the display; `none` when there is no display. A window that went away
// in the meantime is no error of the caller's: `read` sees its failed requests fail.
template <typename Result, typename Read> Result ReadDisplay(Result none, Read read) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return none;
    }
    const XErrorHandler previous = XSetErrorHandler(IgnoreError);
    const Result result = read(display);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return result;
}

} // namespace

std::optional<ScreenRect> WindowGeometry(std::uint64_t window) {
    return ReadDisplay(std::optional<ScreenRect>(), [window](Display* display) {
        std::optional<ScreenRect> rect;
        XWindowAttributes attributes{};
        Window child = 0;
        int x = 0;
        int y = 0;
        if (XGetWindowAttributes(display, window, &attributes) &&
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                  &child)) {
            rect = ScreenRect{x, y, attributes.width, attributes.height};
        }
        return rect;
    });
}

bool HasInputFocus(std::uint64_t window) {
    return ReadDisplay(false, [window](Display* display) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus == window;
    });
}

std::vector<std::uint32_t> ScreenPixels(const ScreenRect& area) {
    return ReadDisplay(std::vector<std::uint32_t>(), [&area](Display* display) {
        std::vector<std::uint32_t> pixels;
        XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                                  static_cast<unsigned>(area.width),
                                  static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return pixels;
        }
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
            }
        }
        XDestroyImage(image);
        return pixels;
    });
}
