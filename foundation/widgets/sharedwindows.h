#pragma once
// The shared windows: the main window, the hidden server link and the notice window. Start-up
// sets them; they empty themselves when their window goes. The widget-free state is in
// foundation/globals.h.
#include <QPointer>
#include <QWidget>

namespace Globals {

inline QPointer<QWidget> MainForm;
inline QPointer<QWidget> SocketForm;
inline QPointer<QWidget> IncomingForm;

} // namespace Globals
