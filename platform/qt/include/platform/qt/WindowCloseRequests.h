#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <cstdint>

// Records the desktop's requests to close one top-level window (the X11 message
// WM_DELETE_WINDOW, sent by its close box, its system menu or Alt+F4) as they reach the program,
// whatever window is modal at that moment. Qt drops a close request for a window that a modal
// message box blocks, so the program would never learn of it; a recorded request can be carried
// out once the box has been answered. Without an X11 display nothing is ever recorded.
class WindowCloseRequests : public QAbstractNativeEventFilter {
public:
    explicit WindowCloseRequests(QWidget& window);
    ~WindowCloseRequests() override;
    WindowCloseRequests(const WindowCloseRequests&) = delete;
    WindowCloseRequests& operator=(const WindowCloseRequests&) = delete;

    // A request has come since the last Clear.
    bool Pending() const { return pending_; }
    // Forgets the requests so far: the window has been closed, or the request carried out.
    void Clear() { pending_ = false; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
    bool pending_ = false;
};
