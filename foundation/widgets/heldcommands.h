#pragma once
// What held input (Module_Common::HeldInput, stationworker.h) needs of the windows to hold a
// command to what its window showed as it was given: which input is a command, and a watch of what
// a window shows. A command is a click on a button, a shortcut (a button's access key, a menu's or
// an action's keys) and Enter, or Space on a button; what a window shows is every list in it (its
// rows, every field's text, tick, icon, colour and font, its header, the rows it hides, the row
// chosen and the rows marked), every box (its text, its choice), every tick box, option and
// checkable group, the page of its tab boxes and every label it filled, its words or its picture (a
// status line's words are not what it shows). A list filled again with the very rows it showed, the
// same row chosen again, is no change. Weighing costs the same at any length of list: a long list
// is known by its model's own changes, never read. A window that shows more than that says so
// itself (HeldInput::ShownChanged).
#include <QString>

#include <functional>
#include <memory>

class QEvent;
class QObject;
namespace Module_Common {
class ShownWatch;
}

namespace HeldCommands {

// The command the input given to `to` gives, as the person is told it (Delete, Delete (Alt+D),
// Alt+S, Enter); "" for input that gives none (a typed key, a click on a row, a button's release).
QString Command(QObject* to, const QEvent& event);
// A watch of what the window shows: Settle calls changed when that changed since it was weighed.
std::shared_ptr<Module_Common::ShownWatch> WatchShown(QObject* window, std::function<void()> changed);
// The property (set in a window's form) of a command control that acts on nothing its window shows
// (it closes a window that shows no stored row, or shows what the program is): no wait can change
// what it was given on.
inline constexpr const char* kActsOnNothingShown = "actsOnNothingShown";
// The property (set in a window's form) of a window none of whose waits changes what it shows
// (what it shows is the person's own typing, a settings file, what the program is): no command
// given during one of its waits is given on content that has changed meanwhile.
inline constexpr const char* kShowsNothingAWaitChanges = "showsNothingAWaitChanges";

} // namespace HeldCommands
