#pragma once
// What held input (Module_Common::HeldInput, stationworker.h) needs of the windows: where a click
// or a pop-up request given during a wait lands once the wait is over. On a list it is the row
// under the pointer as it was given, by its key (a list view's item key or a model's
// Module_Common::ItemKeyRole, the record it was filled from, or the texts it shows): the one row
// of that key as the list holds it now, wherever it stands; it lands on that row's cell. A row
// that stands where the clicked one stood, or that the model kept in its place through a reload,
// is taken only while it still has that key. Anywhere else it is the widget it was given to (the
// button, the box), which must still be shown and usable. What is gone is not clicked at all: the
// click never falls on whatever stands at that place now. The pointer's moves with a button down
// while a press is held drag nothing: the press lands on its row once the wait is over.
#include "foundation/stationworker.h"

#include <QString>

#include <memory>

class QEvent;
class QObject;

namespace HeldPlaces {

// The place of a click, double-click, button release or pop-up request given to `to`; null for
// other input. Given to a control that was greyed or hidden then (a wheel turn too), a place that
// is never delivered and told nothing: the input did nothing there.
std::unique_ptr<Module_Common::HeldPlace> Of(QObject* to, const QEvent& event);
// The property of a window that takes no input (the wait note) naming the window it stands over: a
// click the window system gives it is the click of what lies under it there.
inline constexpr const char* kShownOver = "shownOver";
// The text a held key press typed ("" for a key that types nothing).
QString Typed(const QEvent& key);
// Whether the box hides what is typed into it (a password box).
bool Secret(QObject* box);
// The window that input given to `o` belongs to (a pop-up menu is a window of its own), and its
// title as the person reads it.
QObject* WindowOf(QObject* o);
QString Title(QObject* window);
// How the input takes part in a request for a pop-up menu (the Menu key or Shift+F10, the right
// button, the pop-up request the window system sends after them).
Module_Common::PopupGesture Gesture(const QEvent& event);
// A key that types nothing, or a shortcut, by name ("Down", "Alt+S"); "" for a modifier alone.
QString KeyName(const QEvent& key);

} // namespace HeldPlaces
