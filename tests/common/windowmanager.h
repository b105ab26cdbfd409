#pragma once
// What the window manager does to a window of the program in a widget test: its close (the title
// bar's close button, Alt+F4), as the window system hands it to the program: a close event marked
// as coming from the window system, given to the window's platform window, which passes it on to
// the widget. (The window system leaves out a window a modal dialog blocks: so does this.)
#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace WindowManager {

// True when the window took the close (it closed, or asked first and was told to).
inline bool Close(QWidget* window)
{
    QWindow* handle = window ? window->window()->windowHandle() : nullptr;
    if (!handle)
        return false;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window->window())
        return false;
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(handle, &close);
    return close.isAccepted();
}

} // namespace WindowManager
