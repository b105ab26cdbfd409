#pragma once
// What held input (Module_Common::HeldInput, stationworker.h) needs of the windows: where a click
// or a pop-up request given during a wait lands once the wait is over. On a list it is the row
// under the pointer as it was given, by its key: the row the list's reload kept (a list whose model
// keeps each row's key through its reloads), or else the one row of the same key (a list view's
// item key, the record it was filled from, or the texts it shows); it lands on that row's cell
// wherever the row stands now. Anywhere else it is the widget it was given to (the button, the
// box), which must still be shown and usable. What is gone is not clicked at all: the click never
// falls on whatever stands at that place now.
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
// The text a held key press typed ("" for a key that types nothing).
QString Typed(const QEvent& key);
// Whether the box hides what is typed into it (a password box).
bool Secret(QObject* box);

// The property a list's model sets (true) when its reloads keep each row's key on its row: a row
// that stays keeps its place in the model's books (its persistent index), whatever it shows now.
inline constexpr const char* kRowsKeepTheirKey = "olvRowsKeepTheirKey";

} // namespace HeldPlaces
