#pragma once
// What held input (Module_Common::HeldInput, stationworker.h) needs of the windows to hold a
// command to what its window showed as it was given: which input is a command, and a watch of what
// a window shows. A command is a click on a button, a shortcut (a button's access key, a menu's or
// an action's keys) and Enter, or Space on a button; what a window shows is every list in it (its
// rows, their fields and ticks, the row chosen), every box (its text, its choice), every tick box
// and option, and the page of its tab boxes. A window that shows more than that (labels filled
// from a read) says so itself (HeldInput::ShownChanged).
#include <QString>

#include <functional>
#include <memory>

class QEvent;
class QObject;

namespace HeldCommands {

// The command the input given to `to` gives, as the person is told it (Delete, Delete (Alt+D),
// Alt+S, Enter); "" for input that gives none (a typed key, a click on a row, a button's release).
QString Command(QObject* to, const QEvent& event);
// Calls changed whenever what the window shows changes, for as long as the handle lives.
std::shared_ptr<void> WatchShown(QObject* window, std::function<void()> changed);
// The property (set in a window's form) of a command control that acts on nothing its window shows
// (it closes a window that shows no stored row, or shows what the program is): no wait can change
// what it was given on.
inline constexpr const char* kActsOnNothingShown = "actsOnNothingShown";

} // namespace HeldCommands
