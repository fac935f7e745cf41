/*
 * Watches for the desktop's close request for one window: the constructor asks Qt's X11 connection
 * for the WM_PROTOCOLS and WM_DELETE_WINDOW atoms and installs the object as the application's
 * native event filter only when both are found. The filter then marks a request pending for each
 * matching client message to that window, letting Qt handle every event as usual, and the
 * destructor removes the filter.
 */
#include "platform/qt/WindowCloseRequests.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Waits for the server's reply; only_if_exists 0 has the atom made when missing, and no reply
// gives 0. The reply is freed with free, as xcb allocates it.
std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return 0;
    }
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

WindowCloseRequests::WindowCloseRequests(QWidget& window) : window_(&window) {
    // No application yet, or a platform other than X11, leaves the atoms 0 and the filter
    // uninstalled.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    protocolsAtom_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
    deleteWindowAtom_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
    // Without both atoms no close request could be recognised, so Pending stays false.
    if (protocolsAtom_ != 0 && deleteWindowAtom_ != 0) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

WindowCloseRequests::~WindowCloseRequests() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
    }
}

bool WindowCloseRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || window_.isNull()) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event sent by another client, as the close request is;
    // masking it lets such events match.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // The window's own id, without making one for a window that has none yet.
    const WId id = window_->internalWinId();
    // Format 32 makes data32 hold atoms, and the protocol's atom comes first.
    if (id != 0 && client->window == id && client->format == 32 && client->type == protocolsAtom_ &&
        client->data.data32[0] == deleteWindowAtom_) {
        pending_ = true;
    }
    // Qt goes on to handle the message as ever.
    return false;
}
