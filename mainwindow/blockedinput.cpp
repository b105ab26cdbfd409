/*
 * Picks the window manager's close request for the main window out of the raw X events and, when
 * another modal window is active, calls ClosedWhileWaiting on the main window. Install creates one
 * Watch as the main window's child, and the Watch registers itself as a native event filter for
 * the whole application. The filter returns false on each path and queues its call, so Qt still
 * handles the event first.
 */
#include "mainwindow/blockedinput.h"

#include "mainwindow/frmmain.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace BlockedMainInput {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    // The reply is allocated by xcb and must be released with free; a failed request gives a null
    // reply and so XCB_ATOM_NONE.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

class Watch : public QObject, public QAbstractNativeEventFilter {
public:
    Watch(frmMain* main, xcb_connection_t* connection)
        : QObject(main), main_(main), protocols_(Atom(connection, "WM_PROTOCOLS")),
          deleteWindow_(Atom(connection, "WM_DELETE_WINDOW"))
    {
        qApp->installNativeEventFilter(this);
    }
    ~Watch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // windowHandle() is null until the main window has a native window, so its id is asked for
        // only after this check.
        if (eventType != "xcb_generic_event_t" || !main_ || !main_->windowHandle())
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, as a window manager's close request
        // is: 161 & 0x7f gives 33, XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m->window != static_cast<xcb_window_t>(main_->windowHandle()->winId()) || m->type != protocols_ ||
            m->format != 32 || m->data.data32[0] != deleteWindow_)
            return false;
        // Only a close the toolkit drops: the main window waits behind a window of its own.
        QWidget* waitingFor = QApplication::activeModalWidget();
        // With no modal window, or when the modal one is the main window itself, the close takes
        // its normal way.
        if (!waitingFor || waitingFor->window() == main_->window())
            return false;
        // Told from the event loop, once the window system's event has been let go.
        QTimer::singleShot(0, main_, [main = main_] {
            if (main)
                main->ClosedWhileWaiting();
        });
        return false;
    }

private:
    QPointer<frmMain> main_;
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
};

} // namespace

void Install(frmMain* main)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    new Watch(main, x11->connection());
}

} // namespace BlockedMainInput
